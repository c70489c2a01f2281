// The start-up in the game's own first rooms: every way a cold start can find the save area,
// the platforms, and the re-entry from the settings.
#include "game/core/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <memory>
#include <vector>

#include "engine/base/files.h"
#include "engine/gfx/recording_renderer.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/rooms/rooms.h"
#include "engine/services/secure_map_store.h"
#include "engine/services/services.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/legacy_save.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/text.h"
#include "game/ui/button_actions.h"
#include "game/ui/button_sys.h"
#include "support/require.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using testing_support::requireFirst;

namespace svc = engine::services;
using engine::ValueMap;
using quorvel::Obj_God;
using quorvel::Obj_LanguagePick;
using quorvel::Obj_Mesg_GameFirstTime;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";

// The game as the executable sets it up, on a fresh save area, before its first room.
struct StartWorld : TestWorld {
  // The body only sets the world up and leaves start() to the test, so the save area can still be
  // laid out in between. The save folder points at this world's own temporary directory before
  // anything can be read or written there. The platform kind is likewise set ahead of the content.
  explicit StartWorld(svc::PlatformKind platform = svc::PlatformKind::Desktop) {
    quorvel::registerGame(*this);
    quorvel::globals(*this).saveDir = dir.path();
    svc::platform(*this).kind = platform;
    quorvel::loadGameContent(*this, kContent);
    setInputSource(&in);
  }
  // A key held for one frame and let go in the next, as a player taps it.
  void press(int key) {
    // Each tap runs two frames, one with the key down and one with it up. The release frame lets a
    // second tap of the same key count as a new press, as the double Down taps in the tests need.
    // Whatever the tap set off has also had one more frame to happen by the time this returns.
    in.hold(key);
    step();
    in.release(key);
    step();
  }
  quorvel::Obj_ButtonSys* widget() { return first<quorvel::Obj_ButtonSys>(); }
  // The labels of the widget's buttons, in table order.
  std::vector<std::string> labels() {
    // With no widget in the room the list is simply empty, so a comparison of labels fails with a
    // readable difference and not on a null pointer.
    std::vector<std::string> out;
    if (auto* b = widget())
      for (const auto& row : b->Array_Buttons) out.push_back(row.content.text);
    return out;
  }
  std::string savePath() const { return dir.file("quorvel.hvn"); }
  // The save file as the game would read it now (the saves made so far written).
  std::optional<ValueMap> saveOnDisk() {
    // Saves may still be on their way to the disk, so the read waits for them first. The result is
    // empty both when the file cannot be read and when its text is not taken as a save. Tests that
    // must tell the two apart read the raw file instead.
    quorvel::waitForSaveWrites(*this);
    auto r = engine::files::readWhole(savePath());
    if (!r.ok()) return std::nullopt;
    return quorvel::readSaveText(r.data);
  }
  // The text is made with the effects random stream, so writing a save moves that stream on, and
  // two writes of the same map need not give the same bytes.
  void writeCurrent(const ValueMap& m) { dir.write("quorvel.hvn", quorvel::makeSaveText(m, effectsRng())); }
  void writeOlder(const ValueMap& m) { dir.write("quorvel.hvn", svc::encodeSecureMap(m)); }
  engine::ValueMap& save() { return quorvel::saveGame(*this); }
  TempDir dir;
  engine::input::ScriptedInput in;
};

// A save of `n` keys: the player's language and welcome flag, then the first keys of the table
// at their defaults, as a file of an earlier build (or a damaged one) might hold them.
ValueMap firstKeys(svc::PlatformKind platform, std::size_t n, double lang, double welcome) {
  // The table of defaults is asked of a world, so a throwaway one is built for the platform.
  // Language and welcome flag go in first and count towards `n`. The loop then fills up from the
  // table until the map holds `n` keys; both keys are in the table too, and the callers rely on
  // add leaving a key that is already there at its value.
  StartWorld w(platform);
  ValueMap m;
  m.set("Sys_Lang", lang);
  m.set("Sys_WelcomeMessageFull", welcome);
  for (const auto& d : quorvel::saveKeyDefaults(w)) {
    if (m.size() >= n) break;
    m.add(d.key, d.value);
  }
  return m;
}

ValueMap fullSave(svc::PlatformKind platform, double lang, double welcome) {
  // The limit is far above the 1230 keys of the table, so the loop in firstKeys ends with the
  // table and the result holds each of its keys.
  return firstKeys(platform, 100000, lang, welcome);
}

// These texts are searched for in the log as they stand, so they have to match what the game
// writes letter for letter. A change of wording there has to be made here too.
constexpr const char* kFirstTimeLine = "SAVING SYSTEM: Primera vez que se ejecuta el juego. Creando archivo de 0.";
constexpr const char* kInvalidLine = "SAVING SYSTEM: El archivo de guardado NO fue atualizado con exito.";
constexpr const char* kOlderLine =
    "SAVING SYSTEM: El archivo puede es del antiguo sistema de guardado, necesita ser actualizado.";

// What the first room holds right after the start: one of the two screens, or neither of them
// because the controller object already exists and the game is on its way to the menu.
enum class Screen { Picker, Welcome, God };

struct StartCase {
  const char* name;
  svc::PlatformKind platform;
  std::function<void(StartWorld&)> prepare;  // lays out the save area (and the services)
  Screen screen;                              // what the first room shows
  const char* roomAfter;                      // where the game is one frame later
  double lang;                                // "Sys_Lang" in memory and on disk
  // Each entry need only be part of a log line, and other lines may stand between them. An empty
  // list therefore checks nothing about the log.
  std::vector<const char*> logs;              // lines the start writes, in this order
};

TEST(StartUp, EveryStartPath) {
  using P = svc::PlatformKind;
  // The cases fix the limits of what is taken. 99 keys are refused and the language falls back to
  // 0, though the file said 3. 100 keys are taken, the language 3 stands, and the log names 1230 -
  // 100 = 1130 keys filled in. A refused file logs the invalid line first and the first-time line
  // after it, because the start then goes on as if there had been no file.
  const std::vector<StartCase> cases = {
      {"no file", P::Desktop, [](StartWorld&) {}, Screen::Picker, "Room_LangPick", 0, {kFirstTimeLine}},
      {"99 keys", P::Desktop, [](StartWorld& w) { w.writeCurrent(firstKeys(P::Desktop, 99, 3, 0)); }, Screen::Picker,
       "Room_LangPick", 0, {kInvalidLine, kFirstTimeLine}},
      {"100 keys", P::Desktop, [](StartWorld& w) { w.writeCurrent(firstKeys(P::Desktop, 100, 3, 0)); }, Screen::God,
       "Room_Menu", 3, {"SAVING SYSTEM: the save file lacked 1130 keys of the table"}},
      {"not a save", P::Desktop, [](StartWorld& w) { w.dir.write("quorvel.hvn", "hello, this is no save"); },
       Screen::Picker, "Room_LangPick", 0, {kInvalidLine, kFirstTimeLine}},
      {"empty file", P::Desktop, [](StartWorld& w) { w.dir.write("quorvel.hvn", ""); }, Screen::Picker,
       "Room_LangPick", 0, {kInvalidLine, kFirstTimeLine}},
      {"older format", P::Desktop,
       [](StartWorld& w) {
         // Every older key is set to 1 first, and the language key is overwritten afterwards; the
         // other way round the loop would put it back to 1. The 2 has to come through the
         // conversion to "Sys_Lang", and the converted save shows the welcome message.
         ValueMap old;
         for (int i = 0; i < quorvel::kOldKeyCount; ++i) old.set(quorvel::Scr_OldKeyNames(i), 1.0);
         old.set(quorvel::Scr_OldKeyNames(10), 2.0);  // the older language key: Portuguese
         w.writeOlder(old);
       },
       Screen::Welcome, "Room_LangPick", 2, {kOlderLine}},
      {"welcome flag 1", P::Desktop, [](StartWorld& w) { w.writeCurrent(fullSave(P::Desktop, 1, 1)); }, Screen::Welcome,
       "Room_LangPick", 1, {}},
      {"welcome flag 0", P::Desktop, [](StartWorld& w) { w.writeCurrent(fullSave(P::Desktop, 1, 0)); }, Screen::God,
       "Room_Menu", 1, {}},
      {"welcome flag 0, iOS", P::IOS, [](StartWorld& w) { w.writeCurrent(fullSave(P::IOS, 3, 0)); }, Screen::God,
       "Room_Menu", 3, {}},
      {"welcome flag 0, Android without the services", P::Android,
       [](StartWorld& w) {
         // Only this flag differs from the next case. With the services off no dialog is opened,
         // so the game reaches the menu one frame later as on the other platforms; with the
         // default left in place the dialog keeps it in the first room.
         ValueMap m = fullSave(P::Android, 1, 0);
         m.set("Sys_GPCUseServices", 0.0);
         w.writeCurrent(m);
       },
       Screen::God, "Room_Menu", 1, {}},
      {"welcome flag 0, Android with the services: the dialog holds the first room", P::Android,
       [](StartWorld& w) { w.writeCurrent(fullSave(P::Android, 1, 0)); }, Screen::God, "Room_LangPick", 1, {}},
      {"no file, Android", P::Android, [](StartWorld&) {}, Screen::Picker, "Room_LangPick", 0, {kFirstTimeLine}},
      {"a language the game does not have", P::Desktop,
       [](StartWorld& w) { w.writeCurrent(fullSave(P::Desktop, 9, 0)); }, Screen::Picker, "Room_LangPick", 0,
       {"\"Sys_Lang\" held 9, none of the game's languages"}},
      {"a language held as text", P::Desktop,
       [](StartWorld& w) {
         // The welcome flag is 1 here, yet the picker is expected: a language that cannot be used
         // is settled before the welcome decision is made. The text is replaced by the number 0 in
         // memory and on disk.
         ValueMap m = fullSave(P::Desktop, 1, 1);
         m.set("Sys_Lang", "es");
         w.writeCurrent(m);
       },
       Screen::Picker, "Room_LangPick", 0, {"\"Sys_Lang\" held \"es\""}},
      {"Portuguese, which the picker does not offer, stands", P::Desktop,
       [](StartWorld& w) { w.writeCurrent(fullSave(P::Desktop, 2, 0)); }, Screen::God, "Room_Menu", 2, {}},
      {"older format, a language the game does not have", P::Desktop,
       [](StartWorld& w) {
         // A single older key is enough for the file to be taken as the older format. 1.5 lies
         // between two languages and is not rounded to either. It falls back to 0, and its log
         // line comes after the one about the older format, since the value is only checked once
         // converted.
         ValueMap old;
         old.set(quorvel::Scr_OldKeyNames(10), 1.5);
         w.writeOlder(old);
       },
       Screen::Picker, "Room_LangPick", 0, {kOlderLine, "\"Sys_Lang\" held 1.50"}},
  };
  // Each case gets its own world and directory, so no save or log line carries over. A failed
  // ASSERT leaves the whole test and the remaining cases do not run; a failed EXPECT lets them go
  // on.
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartWorld w(c.platform);
    c.prepare(w);
    w.start();
    // The room is still the first one even for a save that leads to the menu. The change of room
    // only takes effect in the next step, which is why `roomAfter` is checked further down.
    ASSERT_EQ(w.roomName(), "Room_LangPick");
    EXPECT_EQ(w.exists<Obj_LanguagePick>(), c.screen == Screen::Picker);
    EXPECT_EQ(w.exists<Obj_Mesg_GameFirstTime>(), c.screen == Screen::Welcome);
    EXPECT_EQ(w.exists<Obj_God>(), c.screen == Screen::God);
    EXPECT_EQ(w.count(w.kinds().find("Obj_GameInit")), 0) << "the start-up object removes itself";
    // The button widget is there on every path, also where no screen is shown. It is persistent
    // because the same object serves the later rooms; a second one would answer the same keys
    // twice.
    ASSERT_EQ(w.count<quorvel::Obj_ButtonSys>(), 1);
    EXPECT_EQ(w.widget()->depth, -200010);
    EXPECT_TRUE(w.widget()->persistent);
    const std::vector<std::string> picker{"ENGLISH", "ESPAÑOL", "FRANÇAIS"}, welcome{"   OK   "};
    if (c.screen == Screen::Picker) {
      EXPECT_EQ(w.labels(), picker);
    } else if (c.screen == Screen::Welcome) {
      EXPECT_EQ(w.labels(), welcome);
    }
    // Every start leaves a file that holds every key of the table.
    auto disk = w.saveOnDisk();
    ASSERT_TRUE(disk) << "a save file exists before any screen is shown";
    for (const auto& d : quorvel::saveKeyDefaults(w)) EXPECT_TRUE(disk->has(d.key)) << d.key;
    EXPECT_EQ(disk->numberOr("Sys_Lang", -1), c.lang);
    EXPECT_EQ(w.save().numberOr("Sys_Lang", -1), c.lang);
    // The position carries over from one expected line to the next, which is what checks the
    // order. The loop still moves on once after a match, so the next search begins behind the
    // matched line and one line cannot serve two entries. After a miss the position is at the end,
    // and the entries that follow are reported as missing too.
    std::size_t at = 0;
    for (const char* line : c.logs) {
      bool found = false;
      for (; at < w.log().lines().size() && !found; ++at) found = w.log().lines()[at].find(line) != std::string::npos;
      EXPECT_TRUE(found) << "missing, or out of order: " << line;
    }
    w.step();
    EXPECT_EQ(w.roomName(), c.roomAfter);
    EXPECT_EQ(w.count<Obj_God>(), c.screen == Screen::God ? 1 : 0);
  }
}

// Numbers outside a setting's range go to the nearest end, and ones between two steps go to the
// nearest step: 50 becomes 10, 0.1 becomes 0.3, 2.6 becomes 3. A value that is not a number has no
// nearest end and takes the default. The corrected value must be in memory and in the file
// straight after the start.
TEST(StartUp, SettingsFromTheSaveAreBroughtWithinTheirRanges) {
  struct Case {
    const char* key;
    double stored, taken;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"Sys_MusicVol", 50, 10},
      {"Sys_SFXVol", -3, 0},
      {"Sys_Particles", -4, 0},
      {"Sys_Decorations", 2.6, 3},   // between the steps: the nearest one
      {"Sys_GamePadSensibility", 5, 0.7},
      {"Sys_GamePadSensibility", 0.1, 0.3},
      {"Sys_GamePadVibration", nan, 10},  // the default
      {"Sys_FullScreen", 7, 1},
      {"Sys_ShowFPS", 0.3, 0},
      {"Sys_DebugOverlay", -inf, 0},
      // Kept: inside the range, or off it by no more than the steppers' own slack.
      {"Sys_MusicVol", 0, 0},
      {"Sys_GamePadSensibility", 0.30000000000000004, 0.30000000000000004},
      {"Sys_GamePadSensibility", 0.45, 0.45},
      {"Sys_Particles", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    StartWorld w;
    // The save is complete and valid apart from the one setting. Nothing else should need
    // correcting, and the start should reach the controller as it would with a good file.
    ValueMap m = fullSave(svc::PlatformKind::Desktop, 1, 0);
    m.set(c.key, c.stored);
    w.writeCurrent(m);
    w.start();
    EXPECT_TRUE(w.exists<Obj_God>()) << "the start goes on as it would";
    // The fallback of -99 is no value that a case expects, so a key that had gone missing would
    // fail the comparison. The values are compared exactly, which is how 0.30000000000000004 is
    // shown to be left alone and not tidied to 0.3.
    EXPECT_EQ(w.save().numberOr(c.key, -99), c.taken);
    EXPECT_EQ(w.saveOnDisk()->numberOr(c.key, -99), c.taken) << "written back at once";
    // The key is searched for with its quotes, so only lines that name exactly this setting are
    // counted and not those of a setting whose name merely contains it.
    int lines = 0;
    for (const std::string& line : w.log().lines())
      if (line.find(std::string("\"") + c.key + "\"") != std::string::npos) ++lines;
    // NaN is equal to nothing, so the vibration case counts as changed and one log line is
    // expected for it.
    const bool changed = !(c.taken == c.stored);
    EXPECT_EQ(lines, changed ? 1 : 0) << "one line for each setting changed";
  }
  // A setting held as text stays as it is: the readers take the default for it.
  StartWorld w;
  // The range check does not touch a value of the wrong type. The text stays in the save, while
  // reading it as a number gives the table's default, 3 for this setting.
  ValueMap m = fullSave(svc::PlatformKind::Desktop, 1, 0);
  m.set("Sys_Particles", "many");
  w.writeCurrent(m);
  w.start();
  EXPECT_EQ(w.save().stringOr("Sys_Particles", ""), "many");
  EXPECT_EQ(quorvel::saveNumber(w, "Sys_Particles"), 3);
}

TEST(StartUp, APickAfterAnUnknownLanguageGoesOnAsTheSaveSays) {
  for (double welcome : {0.0, 1.0}) {
    SCOPED_TRACE(welcome);
    StartWorld w;
    // Language 9 opens the picker, but unlike a refused file the rest of the save is kept. The
    // welcome flag then decides what follows the choice: 0 goes to the controller, 1 shows the
    // welcome message first.
    ValueMap m = fullSave(svc::PlatformKind::Desktop, 9, welcome);
    m.set("Data_TotalJumps", 4321.0);
    w.writeCurrent(m);
    w.start();
    ASSERT_TRUE(w.exists<Obj_LanguagePick>());
    // The first row, ENGLISH, starts selected, so one Down reaches ESPAÑOL, whose language number
    // is 1.
    w.press(engine::input::key::Down);
    w.press(engine::input::key::Enter);
    EXPECT_EQ(w.saveOnDisk()->numberOr("Sys_Lang", -1), 1);
    EXPECT_EQ(w.saveOnDisk()->numberOr("Data_TotalJumps", -1), 4321) << "the progress stays";
    EXPECT_EQ(w.exists<Obj_Mesg_GameFirstTime>(), welcome == 1);
    EXPECT_EQ(w.exists<Obj_God>(), welcome == 0);
  }
}

TEST(StartUp, ASaveOfAHundredKeysIsTakenAndCompletedAsItStands) {
  StartWorld w;
  // The first 99 keys already include "Data_TotalJumps" and "Sys_MusicVol", so setting those
  // replaces values and adds none. Only the foreign key is new, which makes 99 + 1 = 100, the
  // smallest size that is taken. The assertion on the size guards this should the order of the
  // table change.
  ValueMap m = firstKeys(svc::PlatformKind::Desktop, 99, 3, 0);
  m.set("Data_TotalJumps", 4321.0);
  m.set("Sys_MusicVol", "loud");   // of the wrong type: kept, readers take the default
  m.set("Zz_FromAModOrALaterBuild", "kept");
  ASSERT_EQ(m.size(), 100u);
  // This key must be absent beforehand, or finding its default later would not show that the start
  // had filled it in.
  ASSERT_FALSE(m.has("SP_Mirror_Medals_C8_Lvl10"));
  w.writeCurrent(m);
  w.start();
  // The same checks run on the map in memory and on the one read back from disk. The size is the
  // 1230 keys of the table plus the one foreign key, which is neither dropped nor counted as one
  // of the table's.
  for (const ValueMap& saved : {w.save(), *w.saveOnDisk()}) {
    EXPECT_EQ(saved.size(), 1230u + 1u);
    EXPECT_EQ(saved.numberOr("Data_TotalJumps", 0), 4321);
    EXPECT_EQ(saved.stringOr("Sys_MusicVol", ""), "loud");
    EXPECT_EQ(saved.stringOr("Zz_FromAModOrALaterBuild", ""), "kept");
    EXPECT_EQ(saved.stringOr("SP_Mirror_Medals_C8_Lvl10", ""), "No_Medal");
    EXPECT_EQ(saved.numberOr("SP_Story_BestTime_C8_Lvl10", 0), -1);
  }
  EXPECT_EQ(quorvel::Scr_Trans_Menu_Buttons(w, 7), "MODE HISTOIRE") << "the player's language stands";
  // A complete file is not touched again, nor logged.
  StartWorld again;
  again.writeCurrent(fullSave(svc::PlatformKind::Desktop, 1, 0));
  // The raw bytes are compared and not the maps: a rewrite would draw new filler and could hold
  // the same map in a different text. The wait before the second read makes sure that a write
  // still under way would be seen.
  const std::string before = engine::files::readWhole(again.savePath()).data;
  again.start();
  quorvel::waitForSaveWrites(again);
  EXPECT_EQ(engine::files::readWhole(again.savePath()).data, before);
  EXPECT_FALSE(again.log().contains("keys of the table"));
}

TEST(StartUp, ANewSaveIsWrittenBeforeThePickerAndAnInvalidOneIsReplaced) {
  StartWorld w;
  // The language 3 and the 777 jumps are marks of the refused file. Neither may turn up in the new
  // save, which holds the defaults alone and asks for the welcome message again.
  ValueMap short99 = firstKeys(svc::PlatformKind::Desktop, 99, 3, 0);
  short99.set("Data_TotalJumps", 777.0);
  ASSERT_EQ(short99.size(), 99u);
  w.writeCurrent(short99);
  w.start();
  auto disk = w.saveOnDisk();
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->size(), 1230u) << "the defaults, nothing of the invalid file";
  EXPECT_EQ(disk->numberOr("Data_TotalJumps", -1), 0);
  EXPECT_EQ(disk->numberOr("Sys_WelcomeMessageFull", -1), 1);
  EXPECT_EQ(w.save(), *disk);
}

// A whole save whose key "Zz_Odd" holds `json` as the map text has it: one value that is no
// number or string is enough for the file not to be taken.
std::string saveTextWith(StartWorld& w, const std::string& json) {
  // The map is written as text with a placeholder, and the pair "Zz_Odd":"x" is then swapped for,
  // say, "Zz_Odd":null. This has to happen before the filler goes in, because afterwards the pair
  // cannot be counted on to stand in one piece.
  ValueMap m = fullSave(svc::PlatformKind::Desktop, 3, 0);
  m.set("Data_TotalJumps", 4321.0);
  m.set("Zz_Odd", "x");
  std::string text = m.toText();
  const std::string plain = "\"Zz_Odd\":\"x\"";
  const std::size_t at = text.find(plain);
  // An EXPECT and not an ASSERT, since the fatal kind returns without a value and cannot be used
  // in a function that returns a string. The replacement is guarded by its own check for that
  // reason.
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) text.replace(at, plain.size(), "\"Zz_Odd\":" + json);
  return quorvel::insertFiller(text, w.effectsRng());
}

TEST(StartUp, ASaveThatIsNotTakenIsMovedAsideNotDeleted) {
  struct Case {
    const char* name;
    std::function<std::string(StartWorld&)> file;
  };
  const std::vector<Case> cases = {
      {"a null value", [](StartWorld& w) { return saveTextWith(w, "null"); }},
      {"a boolean value", [](StartWorld& w) { return saveTextWith(w, "true"); }},
      {"a list value", [](StartWorld& w) { return saveTextWith(w, "[1,2]"); }},
      {"99 keys",
       [](StartWorld& w) { return quorvel::makeSaveText(firstKeys(svc::PlatformKind::Desktop, 99, 3, 0), w.effectsRng()); }},
      {"no map text", [](StartWorld&) { return std::string("hello, this is no save"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWorld w;
    // The text is kept as it was written, because it contains random filler and making it a second
    // time would not give the same bytes to compare the backup with.
    const std::string original = c.file(w);
    w.dir.write("quorvel.hvn", original);
    w.start();
    EXPECT_TRUE(w.exists<Obj_LanguagePick>()) << "as on a first start";
    const std::string backup = w.dir.file("quorvel.hvn.bak");
    EXPECT_EQ(engine::files::readWhole(backup).data, original) << "the player's file, byte for byte";
    ASSERT_TRUE(w.saveOnDisk());
    // The files built by saveTextWith held 4321 jumps, so the 0 shows that nothing of a refused
    // file is carried into the new save, not even its readable part.
    EXPECT_EQ(w.saveOnDisk()->numberOr("Data_TotalJumps", -1), 0) << "the save itself starts anew";
    EXPECT_TRUE(w.log().contains(kInvalidLine));
    EXPECT_TRUE(w.log().contains(backup)) << "the log says where the file went";
  }
  // One backup is kept, the newest.
  StartWorld w;
  // An older backup is already in place, and the newly refused file has to take its place rather
  // than fail to move or be given another name.
  w.dir.write("quorvel.hvn.bak", "an earlier file that was not taken");
  w.dir.write("quorvel.hvn", "the latest one");
  w.start();
  EXPECT_EQ(engine::files::readWhole(w.dir.file("quorvel.hvn.bak")).data, "the latest one");
}

TEST(StartUp, ASaveThatIsNotTakenAndCannotBeMovedIsKept) {
  StartWorld w;
  w.dir.write("quorvel.hvn.bak/in the way", "");  // a folder at the backup name
  w.dir.write("quorvel.hvn", "hello, this is no save");
  w.start();
  EXPECT_TRUE(w.exists<Obj_LanguagePick>());
  EXPECT_EQ(w.save().size(), 1230u) << "the run plays on the defaults";
  // The change gives the game something to save, and the save must then be refused. Writing would
  // destroy the player's file, of which no copy could be made, so the whole run stays off the
  // disk.
  quorvel::saveGame(w).set("Sys_Lang", 1);
  EXPECT_FALSE(quorvel::Scr_SaveGame(w));
  EXPECT_EQ(engine::files::readWhole(w.savePath()).data, "hello, this is no save");
  EXPECT_TRUE(w.log().contains("could not be moved aside"));
}

TEST(StartUp, AFileThatCannotBeReadIsKeptAndTheRunPlaysOnTheDefaults) {
  // Something that is there but cannot be read as a file: the player's save stays for the next start.
  StartWorld w;
  // A folder at the save's own path exists but cannot be read as a file. This is kept apart from
  // an invalid save: the content was never seen, so the invalid line is not logged and nothing is
  // moved aside.
  std::filesystem::create_directories(w.savePath());
  w.dir.write("quorvel.hvn/inside", "the player's things");
  w.start();
  EXPECT_TRUE(w.exists<Obj_LanguagePick>());
  EXPECT_EQ(w.save().size(), 1230u);
  EXPECT_FALSE(w.log().contains(kInvalidLine));
  quorvel::saveGame(w).set("Sys_Lang", 1);
  EXPECT_FALSE(quorvel::Scr_SaveGame(w));
  EXPECT_TRUE(std::filesystem::is_directory(w.savePath()));
  EXPECT_EQ(engine::files::readWhole(w.dir.file("quorvel.hvn/inside")).data, "the player's things");
}

TEST(StartUp, ReEntryFromTheSettingsOnlyOpensThePicker) {
  StartWorld w;
  w.writeCurrent(fullSave(svc::PlatformKind::Desktop, 1, 0));
  w.start();
  w.step();
  ASSERT_EQ(w.roomName(), "Room_Menu");
  // The pointer is kept to show later that the very same controller lives through the change of
  // room. A count of one alone would also be met by an object destroyed and made anew, which would
  // lose the session's menu section.
  Obj_God* god = w.first<Obj_God>();
  ASSERT_NE(god, nullptr);
  god->session().MenuSection = 1;
  w.save().set("Data_TotalJumps", 55.0);  // in memory only: a second load would lose it
  // Writes from the start are finished before the file, the fonts and the number of log lines are
  // noted. These are compared after the re-entry to show that loading, font building and logging
  // belong to the cold start and are not repeated.
  quorvel::waitForSaveWrites(w);
  const std::string file = engine::files::readWhole(w.savePath()).data;
  const int fontDefault = quorvel::globals(w).Font_Default, fontMenu = quorvel::globals(w).Font_MainMenu;
  const std::size_t lines = w.log().lines().size();

  w.gotoRoom("Room_LangPick");
  w.step();
  ASSERT_EQ(w.roomName(), "Room_LangPick");
  EXPECT_TRUE(w.exists<Obj_LanguagePick>());
  EXPECT_FALSE(w.exists<Obj_Mesg_GameFirstTime>());
  EXPECT_EQ(w.count<Obj_God>(), 1);
  EXPECT_EQ(w.first<Obj_God>(), god);
  EXPECT_EQ(w.save().numberOr("Data_TotalJumps", 0), 55);
  quorvel::waitForSaveWrites(w);
  EXPECT_EQ(engine::files::readWhole(w.savePath()).data, file);
  EXPECT_EQ(quorvel::globals(w).Font_Default, fontDefault);
  EXPECT_EQ(quorvel::globals(w).Font_MainMenu, fontMenu);
  EXPECT_EQ(w.log().lines().size(), lines) << "no debug line";
  EXPECT_EQ(w.count<quorvel::Obj_ButtonSys>(), 1);
  EXPECT_EQ(w.labels(), (std::vector<std::string>{"ENGLISH", "ESPAÑOL", "FRANÇAIS"}));
  // A choice here goes back to the menu (the settings), with no welcome message.
  w.press(engine::input::key::Down);
  // Two Downs reach the third row, FRANÇAIS, which carries the language 3 and not its row index 2.
  w.press(engine::input::key::Down);
  w.press(engine::input::key::Enter);
  EXPECT_EQ(w.roomName(), "Room_Menu");
  EXPECT_EQ(w.saveOnDisk()->numberOr("Sys_Lang", -1), 3);
  EXPECT_EQ(requireFirst<Obj_God>(w)->session().MenuSection, 1);
  EXPECT_FALSE(w.exists<Obj_Mesg_GameFirstTime>());
}

TEST(StartUp, TheWelcomeDecisionByPlatform) {
  for (svc::PlatformKind p : {svc::PlatformKind::Desktop, svc::PlatformKind::IOS, svc::PlatformKind::Android}) {
    SCOPED_TRACE(std::string(svc::platformName(p)));
    StartWorld w(p);
    w.start();
    // The first two flags are what makes the controller open its dialog on Android. They are set
    // on each platform to show that the others take no notice of them.
    w.save().set("Sys_GPCUseServices", 1);
    w.save().set("Sys_GPCFirstTime", 1);
    w.save().set("Sys_WelcomeMessageFull", 1);
    quorvel::Scr_WelcomeDecision(w);
    EXPECT_TRUE(w.exists<Obj_Mesg_GameFirstTime>());
    EXPECT_FALSE(w.exists<Obj_God>());
    w.save().set("Sys_WelcomeMessageFull", 0);
    // The decision is made a second time in the same world, with the first call's message still
    // there. That the controller appears only now shows that the flag alone made the difference.
    quorvel::Scr_WelcomeDecision(w);
    ASSERT_TRUE(w.exists<Obj_God>());
    EXPECT_EQ(requireFirst<Obj_God>(w)->depth, Obj_God::kDepth);
    w.step();
    // On Android the controller's dialog keeps the game in the first room.
    EXPECT_EQ(w.roomName(), p == svc::PlatformKind::Android ? "Room_LangPick" : "Room_Menu");
  }
}

TEST(StartUp, AGameRestartStartsColdAgain) {
  StartWorld w;
  w.writeCurrent(fullSave(svc::PlatformKind::Desktop, 1, 0));
  w.start();
  w.step();
  ASSERT_EQ(w.roomName(), "Room_Menu");
  // Deleting the save removes the file and restarts the game.
  ASSERT_TRUE(quorvel::deleteSaveFile(w));
  // The restart takes effect in the step that follows. The language 0 and the picker show that
  // nothing of the earlier run's save in memory, which held the language 1, is left over.
  w.restartGame();
  w.step();
  EXPECT_EQ(w.roomName(), "Room_LangPick");
  EXPECT_TRUE(w.exists<Obj_LanguagePick>());
  EXPECT_FALSE(w.exists<Obj_God>());
  EXPECT_EQ(w.save().numberOr("Sys_Lang", -1), 0);
  EXPECT_TRUE(w.saveOnDisk().has_value());
}

// Worlds seeded alike part at the cold start, in play and in the effects alike.
TEST(StartUp, EveryColdStartSeedsBothStreamsAfresh) {
  StartWorld a, b;
  // Both worlds must begin with equal streams, or their difference after the start would prove
  // nothing. No save is laid out here for the same reason: writing one would already move the
  // effects stream.
  ASSERT_TRUE(a.playRng().state() == b.playRng().state());
  ASSERT_TRUE(a.effectsRng().state() == b.effectsRng().state());
  a.start();
  b.start();
  EXPECT_FALSE(a.playRng().state() == b.playRng().state());
  EXPECT_FALSE(a.effectsRng().state() == b.effectsRng().state());
  EXPECT_FALSE(a.playRng().state() == a.effectsRng().state());
}

TEST(StartUp, TheTwoFontsFromTheirGlyphSprites) {
  StartWorld w;
  w.start();
  const auto* def = w.gfx().fontData(quorvel::globals(w).Font_Default);
  const auto* menu = w.gfx().fontData(quorvel::globals(w).Font_MainMenu);
  ASSERT_NE(def, nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(quorvel::globals(w).Font_Default, quorvel::globals(w).Font_MainMenu);
  // No glyph may point at a frame that the sprite lacks. The frame numbers below then tie single
  // characters to their places in the glyph string: 'Ñ' at frame 14 is the fifteenth character,
  // ')' at 87 the eighty-eighth. A character added or dropped in the middle of the string shifts
  // all that follow it.
  EXPECT_EQ(def->missingFrames(), 0);
  EXPECT_EQ(menu->missingFrames(), 0);
  EXPECT_EQ(def->gap(), 1);
  // The n-th character of the glyph string is frame n - 1 of the font's sprite.
  ASSERT_NE(def->glyph(U'Ñ'), nullptr);
  EXPECT_EQ(def->glyph(U'Ñ')->frame, 14);
  EXPECT_EQ(def->glyph(U'a')->frame, 37);
  EXPECT_EQ(def->glyph(U')')->frame, 87);
  ASSERT_NE(menu->glyph(U'\\'), nullptr);
  EXPECT_EQ(menu->glyph(U'\\')->frame, 68);
  EXPECT_EQ(menu->glyph(U'+')->frame, 72);
  EXPECT_EQ(menu->glyph(U'a'), nullptr) << "upper case only";
  EXPECT_FALSE(w.log().contains("GFX: font"));
}

TEST(StartUp, TheStartAndEveryEntryIntoTheMenuStopThePads) {
  StartWorld w;
  w.writeCurrent(fullSave(svc::PlatformKind::Desktop, 1, 0));
  // Both motors of each pad are given a value other than zero, so that a pad left out or a motor
  // forgotten shows up in the check that follows.
  auto shake = [&] {
    for (int pad = 0; pad < 4; ++pad) w.input().setVibration(pad, 0.5, 1);
  };
  auto still = [&] {
    for (const auto& p : w.input().pads)
      if (p.motorLeft != 0 || p.motorRight != 0) return false;
    return true;
  };
  shake();
  w.start();
  EXPECT_TRUE(still()) << "the cold start";
  // The pads are set going again because the start has already stopped them. Without this the
  // menu's check would pass on the start's work.
  shake();
  w.step();
  ASSERT_EQ(w.roomName(), "Room_Menu");
  EXPECT_TRUE(still()) << "the menu's creation code";
  // Coming back from anywhere else (a level, the pause menu) stops them again.
  testing_support::RoomBuilder("Room_Elsewhere").addTo(w);
  w.gotoRoom("Room_Elsewhere");
  w.step();
  // The shaking begins only after the other room has been entered, so that nothing but the entry
  // into the menu can be what stops it.
  shake();
  w.gotoRoom("Room_Menu");
  w.step();
  EXPECT_TRUE(still());
}

TEST(StartUp, TheScreensButtonsAndStyles) {
  StartWorld w;
  w.start();
  quorvel::Obj_ButtonSys* b = w.widget();
  ASSERT_NE(b, nullptr);
  const int font = quorvel::globals(w).Font_MainMenu;
  // The style is read anew at each call through the same pointer. The picker and the welcome
  // message share the one persistent widget, so each screen has to set the style itself. Between
  // the two, only the mouse margin (25, then 10) and the grow effect (1, then 0) differ.
  auto style = [&] {
    return std::vector<double>{double(b->HAlign), double(b->VAlign), b->MouseMargin, double(b->GrowEffect),
                               double(b->ButtonsDrawRectangles), double(b->ButtonsJustOutline),
                               double(b->ButtonsSameSize), double(b->ButtonsTextNotSetCol),
                               double(b->ButtonsTextSetCol), double(b->ButtonsRectNotSetCol),
                               double(b->ButtonsRectSetCol), double(b->Font)};
  };
  EXPECT_EQ(style(), (std::vector<double>{1, 1, 25, 1, 1, 1, 1, 65280, 65280, 65280, 255, double(font)}));
  ASSERT_EQ(b->Array_Buttons.size(), 3u);
  // The third row carries 3 and not 2, since Portuguese has the number 2 and is not offered. The
  // choice is therefore saved from the button's parameter and cannot be taken from its row.
  const double ys[] = {260, 360, 460}, params[] = {0, 1, 3};
  for (int i = 0; i < 3; ++i) {
    const quorvel::ButtonRow& r = b->Array_Buttons[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.x, 640);
    EXPECT_EQ(r.y, ys[i]);
    EXPECT_EQ(r.xscale, 3);
    EXPECT_EQ(r.yscale, 3);
    EXPECT_EQ(r.column, 0);
    EXPECT_EQ(r.row, i);
    EXPECT_EQ(r.kind, quorvel::kButtonText);
    EXPECT_EQ(r.action, quorvel::Action_PickLanguage);
    EXPECT_EQ(r.param, engine::Value(params[i]));
  }
  w.press(engine::input::key::Enter);  // English
  ASSERT_TRUE(w.exists<Obj_Mesg_GameFirstTime>());
  EXPECT_FALSE(w.exists<Obj_LanguagePick>());
  EXPECT_EQ(style(), (std::vector<double>{1, 1, 10, 0, 1, 1, 1, 65280, 65280, 65280, 255, double(font)}));
  ASSERT_EQ(b->Array_Buttons.size(), 1u);
  const quorvel::ButtonRow& ok = b->Array_Buttons[0];
  EXPECT_EQ(ok.content.text, "   OK   ");
  EXPECT_EQ(ok.x, 640);
  EXPECT_EQ(ok.y, 620);
  EXPECT_EQ(ok.xscale, 3);
  EXPECT_EQ(ok.action, quorvel::Action_WelcomeOK);
  EXPECT_EQ(ok.param, engine::Value(-1.0));
}

TEST(StartUp, TheWelcomeTextInTheChosenLanguage) {
  StartWorld w;
  auto rec = std::make_unique<engine::gfx::RecordingRenderer>();
  // The world takes ownership of the renderer, so a plain pointer is kept to read the recorded
  // calls. The renderer is put in place before the start, so that the fonts are built in it.
  engine::gfx::RecordingRenderer* gfx = rec.get();
  w.setRenderer(std::move(rec));
  w.start();
  w.press(engine::input::key::Down);
  w.press(engine::input::key::Enter);  // ESPAÑOL
  ASSERT_TRUE(w.exists<Obj_Mesg_GameFirstTime>());
  EXPECT_EQ(w.saveOnDisk()->numberOr("Sys_Lang", -1), 1) << "the choice is saved at once";
  w.step();
  const std::string text = quorvel::Scr_Trans_Menu_Descriptions(w, -6);
  // Searching backwards from position 0 can only match at the very beginning, so this asks whether
  // the text starts with the Spanish greeting.
  ASSERT_EQ(text.rfind("HOLA", 0), 0u) << text;
  // Drawn in room space, white, from the top-left corner at (20, 20), wrapped 40 px short of the
  // room's right edge, at 1.3 times the menu font with one extra pixel between lines.
  std::vector<const engine::gfx::DrawCall*> drawn;
  // Only texts of the room pass are kept. Texts recorded in any other pass do not count towards
  // the single call expected here.
  for (const auto* t : gfx->find("text"))
    if (t->pass == engine::gfx::Pass::Room) drawn.push_back(t);
  ASSERT_EQ(drawn.size(), 1u);
  const engine::gfx::DrawCall& t = *drawn[0];
  EXPECT_EQ(t.text, text);
  EXPECT_EQ(t.x, 20);
  EXPECT_EQ(t.y, 20);
  EXPECT_EQ(t.colour, 16777215);
  EXPECT_EQ(t.font, quorvel::globals(w).Font_MainMenu);
  EXPECT_EQ(t.halign, engine::gfx::HAlign::Left);
  EXPECT_EQ(t.valign, engine::gfx::VAlign::Top);
  // The line step and the wrap width are given before scaling: 600 / 1.3 is about 461.5, which
  // comes to 600 px once drawn at 1.3.
  EXPECT_EQ(t.args, (std::vector<double>{10 + 1, (640 - 40) / 1.3, 1.3, 1.3, 0}));  // the start room is 640 wide
}

// The start room is drawn as the menus are: 640 x 360 seen whole through a view on the full port,
// so the welcome text, drawn in room space, stands at twice its room size on the screen, and its
// longest translation still ends above the OK button.
TEST(StartUp, TheWelcomeTextFillsTheScreenAboveItsButton) {
  for (int lang : {0, 1, 3}) {
    SCOPED_TRACE("language " + std::to_string(lang));
    StartWorld w;
    w.start();
    // Language 3 stands in the third row, so it takes two Downs; for 0 and 1 the number of presses
    // equals the language.
    for (int k = 0; k < (lang == 3 ? 2 : lang); ++k) w.press(engine::input::key::Down);
    w.press(engine::input::key::Enter);
    ASSERT_TRUE(w.exists<Obj_Mesg_GameFirstTime>());
    w.step();  // the widget builds the OK button's frame
    const engine::View& v = w.view();
    ASSERT_TRUE(v.enabled);
    EXPECT_EQ(v.portW / v.w, 2);
    EXPECT_EQ(v.portH / v.h, 2);
    EXPECT_EQ(v.portW, engine::gfx::kPortWidth);
    EXPECT_EQ(v.portH, engine::gfx::kPortHeight);
    // Where the block's last line ends on the screen, against the top of the OK button's frame.
    const auto* font = w.gfx().fontData(quorvel::globals(w).Font_MainMenu);
    ASSERT_NE(font, nullptr);
    const auto lines = font->lines(quorvel::Scr_Trans_Menu_Descriptions(w, -6), (w.roomWidth() - 40) / 1.3);
    const double step = (font->height("W") + 1) * 1.3;
    // The last line adds its own height and not a full step, hence the count less one. Ten lines
    // of a font 10 high, for example, have a step of 11 * 1.3 = 14.3 and end at 20 + 9 * 14.3 + 13
    // = 161.7 in the room, which is 323.4 on the screen. The button's frame is in screen pixels,
    // so the room value has to be scaled before the two are compared.
    const double bottomOnScreen = (20 + (lines.size() - 1) * step + font->height() * 1.3) * v.portH / v.h;
    const auto& ok = w.widget()->MouseCordsChecks;
    ASSERT_FALSE(ok.empty());
    EXPECT_LT(bottomOnScreen, ok[0].top) << lines.size() << " lines";
  }
}

TEST(StartUp, AFirstStartThroughTheKeys) {
  struct Case {
    svc::PlatformKind platform;
    const char* roomAfterOK;
  };
  for (const Case& c : {Case{svc::PlatformKind::Desktop, "Room_Menu"}, Case{svc::PlatformKind::IOS, "Room_Menu"},
                        Case{svc::PlatformKind::Android, "Room_LangPick"}}) {
    SCOPED_TRACE(std::string(svc::platformName(c.platform)));
    StartWorld w(c.platform);
    w.start();
    w.press(engine::input::key::Down);
    w.press(engine::input::key::Down);
    w.press(engine::input::key::Enter);  // FRANÇAIS
    EXPECT_EQ(w.roomName(), "Room_LangPick");
    EXPECT_EQ(w.labels(), std::vector<std::string>{"   OK   "});
    // The flag is still 1 while the message is on the screen and only OK clears it. A player who
    // quits at this point is shown the message again at the next start.
    EXPECT_EQ(w.saveOnDisk()->numberOr("Sys_WelcomeMessageFull", -1), 1);
    w.press(engine::input::key::Enter);
    EXPECT_EQ(w.roomName(), c.roomAfterOK);
    ASSERT_EQ(w.count<Obj_God>(), 1);
    auto disk = w.saveOnDisk();
    EXPECT_EQ(disk->numberOr("Sys_Lang", -1), 3);
    EXPECT_EQ(disk->numberOr("Sys_WelcomeMessageFull", -1), 0);
    if (c.platform == svc::PlatformKind::Android) {
      // The phone services' offer, in French; NO goes on to the menu and leaves the first-time
      // flag, so turning the services on later offers them again.
      EXPECT_EQ(requireFirst<Obj_God>(w)->cloud_message, quorvel::Scr_Trans_GooglePlayMessaged(w, -1));
      // NO comes first in the table, so column 0 is NO and a plain Enter declines the offer.
      EXPECT_EQ(w.labels(), (std::vector<std::string>{quorvel::Scr_Trans_GooglePlayMessaged(w, 8),
                                                      quorvel::Scr_Trans_GooglePlayMessaged(w, 7)}));
      EXPECT_EQ(w.widget()->horz, 0) << "NO starts selected";
      w.press(engine::input::key::Enter);
      EXPECT_EQ(w.roomName(), "Room_Menu");
      EXPECT_EQ(w.saveOnDisk()->numberOr("Sys_GPCUseServices", -1), 0);
      EXPECT_EQ(w.saveOnDisk()->numberOr("Sys_GPCFirstTime", -1), 1);
    }
    // The next start goes straight to the menu.
    StartWorld next(c.platform);
    // The first world's writes must have finished before its file is copied. The second world has
    // not started yet, so its directory holds no save; copy_file would throw if the target were
    // already there.
    quorvel::waitForSaveWrites(w);
    std::filesystem::copy_file(w.savePath(), next.savePath());
    next.start();
    next.step();
    // This holds on Android as well, because NO has stored the services as switched off and the
    // dialog no longer keeps the game in the first room.
    EXPECT_EQ(next.roomName(), "Room_Menu");
    EXPECT_FALSE(next.exists<Obj_LanguagePick>());
    EXPECT_FALSE(next.exists<Obj_Mesg_GameFirstTime>());
  }
}

}  // namespace
