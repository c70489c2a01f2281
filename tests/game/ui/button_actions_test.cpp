/*
 * Drives the button actions from key press to result: a test puts a lone button with one code on
 * the screen, lets the widget settle, taps Enter and steps one frame. What the code did is then
 * read from the save map in memory, the save file on disk, the controller's session, the room
 * name, the log and the recorded sounds. The map and the file are checked apart, because many
 * codes change the map without writing the file. The order of button, settle and confirm matters,
 * and records such as the sounds are cleared after settling so that they cover the press alone.
 */
#include "game/ui/button_actions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/mathutil.h"
#include "engine/input/keys.h"
#include "engine/services/services.h"
#include "game/core/build_settings.h"
#include "game/core/god.h"
#include "game/core/save_file.h"
#include "game/core/startup.h"
#include "game/ui/menu_selector.h"
#include "game/ui/shop_buttons.h"
#include "support/require.h"
#include "widget_fixture.h"

using engine::services::PlatformKind;
using quorvel::Obj_God;
using quorvel::saveGame;
using testing_support::WidgetWorld;
using testing_support::requireFirst;
namespace key = engine::input::key;

namespace {

// A world with the one button of a screen carrying `code`, ready to be confirmed with Enter.
struct ActionWorld : WidgetWorld {
  explicit ActionWorld(PlatformKind p = PlatformKind::Desktop) : WidgetWorld(p) {}
  // menuStyle empties the widget first, so a test can call this again for its next screen, as the
  // link test does. The button takes table index 0 and cell (0, 0), the cell selected after a
  // clear, so Enter finds it without a move.
  void button(int code, engine::Value param = -1.0, std::string label = " LABEL ") {
    menuStyle(0);
    text(0, 640, 360, 0, 0, std::move(label), code, std::move(param));
  }
  // Confirms the selected button with Enter; the frame ends (and a room change happens).
  void confirm() {
    // The key goes down and up before the step, so one frame is enough to confirm, and a room
    // change asked for by the action has happened when step returns.
    in.tap(key::Enter);
    w.step();
  }
  Obj_God* addGod() { return w.create<Obj_God>(0, 0); }
  // A missing key gives -12345, which no test stores or expects, so an absent entry cannot pass
  // for a stored 0 or -1.
  double saved(const std::string& k) { return saveGame(w).numberOr(k, -12345); }
  // The save file's map, or nothing when there is no file (the saves made so far written).
  std::optional<engine::ValueMap> file() {
    // The wait comes before the read: a save asked for in the last step may still be on its way to
    // the disk, and reading at once could report no file.
    quorvel::waitForSaveWrites(w);
    auto r = engine::files::readWhole(dir.file("quorvel.hvn"));
    // A file that is absent or cannot be read gives nothing, so the ASSERT_TRUE(t.file()) in the
    // tests covers both.
    if (!r.ok()) return std::nullopt;
    return quorvel::readSaveText(r.data);
  }
  bool fileExists() {
    // Waits for the same reason as file(). The check is for presence alone: exists() is also true
    // for a folder of that name.
    quorvel::waitForSaveWrites(w);
    return std::filesystem::exists(dir.file("quorvel.hvn"));
  }
};

// What LateReader saw; kept outside it, since the restart removes the reader.
struct LateReading {
  // One entry for each frame drawn while the reader has its notes: the number of keys in the save
  // map.
  std::vector<std::size_t> keys;
  // The effect volume in the same frames, with -1 where the map lacks the key.
  std::vector<double> sfx;
};

// Draws on the interface layer after the widget and notes what the save map holds then.
struct LateReader : engine::Instance {
  // Null until the test hands over its reading. The frames of settling therefore leave no entries,
  // and the one step after the press leaves exactly one.
  LateReading* notes = nullptr;
  void onDrawGui() override {
    if (!notes) return;
    notes->keys.push_back(saveGame(world()).size());
    notes->sfx.push_back(saveGame(world()).numberOr("Sys_SFXVol", -1));
  }
};

}  // namespace

// Each row starts a setting at one value and lists what it holds after the first, second and third
// confirmation. The starts lie at or near an end of the range, so that every row also passes the
// wrap: music volume down from 0 gives 10, then 9, then 8.
TEST(SettingsActions, SteppersRunThroughTheirRangeAndWrap) {
  struct Case {
    int code;
    const char* key;
    double start;
    // Expected values after successive presses, each reached from the one before it and not from
    // the start.
    std::vector<double> values;
    // True where the action also rewrites its label with the new level; the other rows keep the
    // text they were given.
    bool levelLabel = false;
  };
  const Case cases[] = {
      {quorvel::Action_MusicVolumeDown, "Sys_MusicVol", 0, {10, 9, 8}},
      {quorvel::Action_MusicVolumeUp, "Sys_MusicVol", 9, {10, 0, 1}},
      {quorvel::Action_SFXVolumeDown, "Sys_SFXVol", 1, {0, 10, 9}},
      {quorvel::Action_SFXVolumeUp, "Sys_SFXVol", 10, {0, 1, 2}},
      {quorvel::Action_Particles, "Sys_Particles", 0, {3, 2, 1}, true},
      {quorvel::Action_Decorations, "Sys_Decorations", 1, {0, 3, 2}, true},
      {quorvel::Action_PadSensibilityDown, "Sys_GamePadSensibility", 0.5, {0.4, 0.3, 0.7}},
      {quorvel::Action_PadSensibilityUp, "Sys_GamePadSensibility", 0.5, {0.6, 0.7, 0.3}},
      {quorvel::Action_PadVibrationDown, "Sys_GamePadVibration", 0, {10, 9, 8}},
      {quorvel::Action_PadVibrationUp, "Sys_GamePadVibration", 10, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::string(" code ") + std::to_string(c.code));
    ActionWorld t;
    // Set before the button is confirmed, since the action steps from the value in the map.
    saveGame(t.w).set(c.key, c.start);
    t.button(c.code, -1.0, " 0 / 3 ");
    t.settle();
    for (double expected : c.values) {
      t.confirm();
      // Compared with a tolerance because steps of 0.1 are not exact in binary: 0.5 less 0.1 twice
      // need not equal the literal 0.3.
      EXPECT_NEAR(t.saved(c.key), expected, 1e-9);
      const std::string label = t.widget->Array_Buttons.at(0).content.text;
      // With a level label and the value 3 this is " 3 / 3 ". The volume and pad rows must still
      // show " 0 / 3 ", the text the button was made with.
      const std::string expectedLabel = c.levelLabel ? " " + engine::numToText(expected) + " / 3 " : " 0 / 3 ";
      EXPECT_EQ(label, expectedLabel);
    }
    EXPECT_FALSE(t.fileExists());  // none of them saves
  }
}

// Calls the stepping functions directly, with the step, the low end and the high end after the
// value. From 0.5 downwards the values run 0.4, 0.3, 0.7, 0.6, 0.5, so 200 steps go round the
// range 40 times and rounding errors have time to build up. The result is fed back on each turn
// and carried from the first loop into the second; the 1e-9 allows for rounding at the ends but
// not for a whole step too many.
TEST(SettingsActions, SensitivityNeverLeavesItsRangeOverManyPresses) {
  ActionWorld t;
  saveGame(t.w).set("Sys_GamePadSensibility", 0.5);
  double v = 0.5;
  for (int i = 0; i < 200; ++i) {
    v = quorvel::stepDown(v, 0.1, 0.3, 0.7);
    ASSERT_GE(v, 0.3 - 1e-9);
    ASSERT_LE(v, 0.7 + 1e-9);
  }
  for (int i = 0; i < 200; ++i) {
    v = quorvel::stepUp(v, 0.1, 0.3, 0.7);
    ASSERT_GE(v, 0.3 - 1e-9);
    ASSERT_LE(v, 0.7 + 1e-9);
  }
}

// A toggle treats any stored value other than 0 as on: a stored 2 goes to 0 and not to 1. The
// full-screen code works on Sys_PowerSave on Android and iOS, so the same button has a different
// key there.
TEST(SettingsActions, TogglesFlipTheirKeyAndRelabelTheButton) {
  struct Case {
    int code;
    PlatformKind platform;
    const char* key;
    double stored, expected;
    const char* label;
  };
  const Case cases[] = {
      {quorvel::Action_ToggleFullScreen, PlatformKind::Desktop, "Sys_FullScreen", 0, 1, "YES"},
      {quorvel::Action_ToggleFullScreen, PlatformKind::Desktop, "Sys_FullScreen", 2, 0, "NO"},
      {quorvel::Action_ToggleFullScreen, PlatformKind::Android, "Sys_PowerSave", 1, 0, "NO"},
      {quorvel::Action_ToggleFullScreen, PlatformKind::IOS, "Sys_PowerSave", 0, 1, "YES"},
      {quorvel::Action_ToggleShowFPS, PlatformKind::Desktop, "Sys_ShowFPS", 2, 0, "NO"},
      {quorvel::Action_ToggleDebugOverlay, PlatformKind::Android, "Sys_DebugOverlay", 0, 1, "YES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::string(" from ") + engine::numToText(c.stored));
    ActionWorld t(c.platform);
    // Comes before the case's own value. The other way round, the row that stores 2 in
    // Sys_FullScreen would start from 0 and end at 1 instead of 0.
    saveGame(t.w).set("Sys_FullScreen", 0);
    saveGame(t.w).set(c.key, c.stored);
    t.button(c.code, -1.0, "  NO  ");
    t.settle();
    // A copy, taken before the press, to compare with the box the widget holds afterwards.
    const quorvel::HitBox box = t.widget->MouseCordsChecks.at(0);
    t.confirm();
    EXPECT_DOUBLE_EQ(t.saved(c.key), c.expected);
    // The rows about another key also show that Sys_FullScreen was left alone. The conversion to
    // std::string makes this a comparison of text; two const char* would compare addresses.
    if (std::string(c.key) != "Sys_FullScreen") {
      EXPECT_DOUBLE_EQ(t.saved("Sys_FullScreen"), 0);
    }
    EXPECT_EQ(t.widget->Array_Buttons.at(0).content.text, c.label);
    EXPECT_DOUBLE_EQ(t.widget->MouseCordsChecks.at(0).right, box.right);  // the frame of its first label
    EXPECT_FALSE(t.fileExists());
  }
}

// Each row gives the session after one press: the screen, the game mode and the chapter. A press
// here changes the session and plays one select sound, but neither leaves the room nor writes the
// file.
TEST(MenuActions, NavigationSetsTheScreenAndTheChoices) {
  struct Case {
    int code;
    // Of these codes PickChapter takes something from its parameter: 6 becomes the current
    // chapter. The other rows pass -1 and stay in chapter 1.
    engine::Value param;
    int section;
    const char* mode;
    int chapter;
  };
  const Case cases[] = {
      {quorvel::Action_SinglePlayer, -1.0, 2, "Story", 1},
      {quorvel::Action_Settings, -1.0, 1, "Story", 1},
      {quorvel::Action_Credits, -1.0, 6, "Story", 1},
      {quorvel::Action_StoryMode, -1.0, 3, "Story", 1},
      {quorvel::Action_TimeTrialMode, -1.0, 3, "TimeTrial", 1},
      {quorvel::Action_HardcoreMode, -1.0, 3, "Hardcore", 1},
      {quorvel::Action_MirrorMode, -1.0, 3, "Mirror", 1},
      {quorvel::Action_BackToMainMenu, -1.0, 0, "Story", 1},
      {quorvel::Action_PickChapter, 6, 4, "Story", 6},
      {quorvel::Action_BackToModes, -1.0, 2, "Story", 1},
      {quorvel::Action_BackToChapters, -1.0, 3, "Story", 1},
      {quorvel::Action_GameServices, -1.0, 5, "Story", 1},
      {quorvel::Action_Statistics, -1.0, 7, "Story", 1},
      {quorvel::Action_DeleteSaveGame, -1.0, 8, "Story", 1},
      {quorvel::Action_SocialMedia, -1.0, 9, "Story", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    ActionWorld t;
    Obj_God* god = t.addGod();
    // Starts from screen 2 and not from the settings, screen 1: BackToMainMenu writes the file
    // when it leaves the settings, which would break the check below that no file exists.
    god->session().MenuSection = 2;
    t.w.create<quorvel::Obj_MenuSelector>(0, 0);
    t.button(c.code, c.param);
    t.settle();
    t.sounds->clear();
    t.confirm();
    EXPECT_EQ(god->session().MenuSection, c.section);
    EXPECT_EQ(god->session().OnePlayer_GameMode, c.mode);
    EXPECT_EQ(god->session().CurrentChapter, c.chapter);
    EXPECT_EQ(t.w.roomName(), "Room_Test");
    EXPECT_FALSE(t.fileExists());
    EXPECT_EQ(t.sounds->count("S_MenuSelect"), 1);
  }
}

// Screen 1 is the settings. The back button writes the changes made there to disk, while the
// language button goes to another room without writing and leaves the screen number alone.
TEST(MenuActions, LeavingTheSettingsByTheirBackButtonSavesAndTheLanguageButtonDoesNot) {
  {
    ActionWorld t;
    t.addGod()->session().MenuSection = 1;
    // Changes the map alone. Finding 3 in the file afterwards therefore proves that the back
    // button wrote it.
    saveGame(t.w).set("Sys_MusicVol", 3);
    t.button(quorvel::Action_BackToMainMenu);
    t.settle();
    t.confirm();
    ASSERT_TRUE(t.file());
    EXPECT_DOUBLE_EQ(t.file()->numberOr("Sys_MusicVol", -1), 3);
    EXPECT_EQ(requireFirst<Obj_God>(t.w)->session().MenuSection, 0);
  }
  {
    ActionWorld t;
    t.addGod()->session().MenuSection = 1;
    t.button(quorvel::Action_ChangeLanguage);
    t.settle();
    t.confirm();
    EXPECT_EQ(t.w.roomName(), "Room_LangPick");
    EXPECT_FALSE(t.fileExists());
    EXPECT_EQ(requireFirst<Obj_God>(t.w)->session().MenuSection, 1);  // the settings show again after the pick
  }
}

TEST(MenuActions, AChallengeGoesToItsLevelRoomAtTheEndOfTheFrame) {
  ActionWorld t;
  // The room name is put together from the session's chapter and the button's parameter: chapter 3
  // and level 7 give Room_C3_Lvl7. The room must be known to the world before the press.
  testing_support::RoomBuilder("Room_C3_Lvl7").addTo(t.w);
  t.addGod()->session().CurrentChapter = 3;
  t.button(quorvel::Action_PickChallenge, 7);
  t.settle();
  t.in.tap(key::Enter);
  t.w.step();
  EXPECT_EQ(t.w.roomName(), "Room_C3_Lvl7");
  EXPECT_FALSE(t.widget->hasTable());  // the room change empties it
}

// A challenge whose chapter and level name no level room stays on the menu with a warning,
// even where a room of that name exists.
TEST(MenuActions, AChallengeOutsideTheLevelsStaysWithAWarning) {
  // One case for each way to miss: a chapter too high, a level too high, a level of 0 and a level
  // that is not whole.
  const struct {
    int chapter;
    double level;
  } cases[] = {{9, 1}, {1, 11}, {1, 0}, {1, 2.5}};
  for (const auto& c : cases) {
    ActionWorld t;
    // All four names exist as rooms, so a refusal has to come from the range check and not from a
    // failed lookup. Room_C1_Lvl2 is there for level 2.5: cutting off the fraction would land in
    // it.
    for (const char* room : {"Room_C9_Lvl1", "Room_C1_Lvl11", "Room_C1_Lvl0", "Room_C1_Lvl2"})
      testing_support::RoomBuilder(room).addTo(t.w);
    t.addGod()->session().CurrentChapter = c.chapter;
    const std::string before = t.w.roomName();
    t.button(quorvel::Action_PickChallenge, c.level);
    t.settle();
    t.in.tap(key::Enter);
    t.w.step();
    EXPECT_EQ(t.w.roomName(), before) << c.chapter << ", " << c.level;
    EXPECT_TRUE(t.w.log().contains("names no level room")) << c.chapter << ", " << c.level;
  }
}

// One world serves all the links. Since button() empties the widget each time, the presses are
// independent, but the list of opened pages grows from one to the next.
TEST(MenuActions, LinksOpenTheirPagesAndExitEndsTheGame) {
  const std::pair<int, std::string_view> links[] = {
      {quorvel::Action_LinkWebPage, quorvel::build::kUrlWebPage},
      {quorvel::Action_LinkSteam, quorvel::build::kUrlDeveloperSteam},
      {quorvel::Action_LinkGooglePlay, quorvel::build::kUrlDeveloperGooglePlay},
      {quorvel::Action_LinkTwitter, quorvel::build::kUrlTwitter},
      {quorvel::Action_LinkYouTube, quorvel::build::kUrlYouTube},
      {quorvel::Action_LinkGameJolt, quorvel::build::kUrlGameJolt},
      {quorvel::Action_LinkSoundCloud, quorvel::build::kUrlSoundCloud},
  };
  ActionWorld t;
  // Records the addresses it is asked to open, in order, so the newest one is at the back.
  auto& urls = engine::services::of(t.w).urlStandIn();
  for (const auto& [code, url] : links) {
    t.button(code);
    t.settle();
    t.confirm();
    // Must stop the test when nothing was opened, since back() on an empty vector is undefined.
    ASSERT_FALSE(urls.opened.empty());
    EXPECT_EQ(urls.opened.back(), url);
  }
  // Seven presses and seven pages: no link opened its page twice.
  EXPECT_EQ(urls.opened.size(), 7u);
  EXPECT_TRUE(t.w.running());
  t.button(quorvel::Action_ExitGame);
  t.settle();
  t.confirm();
  EXPECT_FALSE(t.w.running());
}

// Covers codes that have no effect of their own as well as numbers such as 3000 and -77 that stand
// for no action. All of them leave the table, the session, the save map and the room as they were.
TEST(MenuActions, InertCodesAndCodesWithoutAnEntryOnlyPlayTheSelectSound) {
  for (int code : std::initializer_list<int>{quorvel::Action_None, quorvel::Action_Multiplayer,
                                             quorvel::Action_LevelEditor, 3000, -77}) {
    SCOPED_TRACE(code);
    ActionWorld t;
    Obj_God* god = t.addGod();
    t.button(code);
    t.settle();
    // auto drops the reference, so this is a copy of the whole map. A reference would compare the
    // map with itself below and could not fail.
    const auto before = saveGame(t.w);
    t.sounds->clear();
    t.confirm();
    // Compares the whole list, so a second or different sound fails too.
    EXPECT_EQ(t.sounds->played, (std::vector<std::string>{"S_MenuSelect"}));
    EXPECT_TRUE(t.widget->hasTable());
    EXPECT_EQ(god->session().MenuSection, 0);
    EXPECT_EQ(saveGame(t.w), before);
    EXPECT_EQ(t.w.roomName(), "Room_Test");
  }
}

// No controller is created here, so there is no session to hold the screen number. The press costs
// one warning, the widget keeps its buttons and the select sound still plays.
TEST(MenuActions, ShowingAScreenWithoutTheControllerOnlyWarns) {
  ActionWorld t;
  t.button(quorvel::Action_Credits);
  t.settle();
  t.confirm();
  EXPECT_TRUE(t.w.log().has("buttons.no_god"));
  EXPECT_EQ(t.w.log().countSeverity(engine::Severity::Warning), 1u);
  EXPECT_TRUE(t.widget->hasTable());  // the screen it was on stays
  EXPECT_EQ(t.sounds->count("S_MenuSelect"), 1);
}

TEST(MenuActions, OtherPartsAddTheirCodesToTheSameTable) {
  ActionWorld t;
  int resumed = 0;
  // The handler empties the widget while its own button is being confirmed. The select sound still
  // follows, because the returned value asks for it and not the button that is gone.
  quorvel::addButtonAction(t.w, quorvel::Action_Resume, [&](const quorvel::ButtonPress& p) {
    ++resumed;
    quorvel::Scr_ButtonSys_Clear(p.world);
    return quorvel::AfterAction::SelectSound;
  });
  EXPECT_TRUE(quorvel::hasButtonAction(t.w, quorvel::Action_Resume));
  // The code registered in the test joins the existing ones and does not replace the table.
  EXPECT_TRUE(quorvel::hasButtonAction(t.w, quorvel::Action_DeleteSaveConfirm));
  t.button(quorvel::Action_Resume);
  t.settle();
  t.confirm();
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(t.widget->hasTable());
  EXPECT_EQ(t.sounds->count("S_MenuSelect"), 1);
}

// The selector and the gallery exclude each other: Shop removes the first and creates one of the
// second, and ShopBack does the reverse. The counts of exactly 1 rule out a leftover or a
// duplicate.
TEST(ShopActions, TheGalleryTakesThePlaceOfTheSelectorAndGivesItBack) {
  ActionWorld t;
  t.addGod();
  t.w.create<quorvel::Obj_MenuSelector>(0, 0);
  t.button(quorvel::Action_Shop);
  t.settle();
  t.confirm();
  EXPECT_FALSE(t.w.exists<quorvel::Obj_MenuSelector>());
  ASSERT_EQ(t.w.count<quorvel::Obj_ShopButtons>(), 1);
  EXPECT_EQ(requireFirst<quorvel::Obj_ShopButtons>(t.w)->depth, 0);
  t.button(quorvel::Action_ShopBack);
  t.settle();
  t.confirm();
  EXPECT_FALSE(t.w.exists<quorvel::Obj_ShopButtons>());
  EXPECT_EQ(t.w.count<quorvel::Obj_MenuSelector>(), 1);
}

// ---------------------------------------------------------------- start-up codes

TEST(StartupActions, PickingALanguageSavesItAndFromTheSettingsReturnsToTheMenu) {
  ActionWorld t;
  // A controller that shows the settings is what sets this case apart from the first start tested
  // next.
  t.addGod()->session().MenuSection = 1;
  t.w.create<quorvel::Obj_LanguagePick>(0, 0);
  t.button(quorvel::Action_PickLanguage, 3, "FRANÇAIS");
  t.settle();
  t.confirm();
  ASSERT_TRUE(t.file());
  EXPECT_DOUBLE_EQ(t.file()->numberOr("Sys_Lang", -1), 3);
  EXPECT_FALSE(t.w.exists<quorvel::Obj_LanguagePick>());
  EXPECT_FALSE(t.widget->hasTable());
  EXPECT_EQ(t.w.roomName(), "Room_Menu");
  // The existing controller goes along to the menu and no second one is made. Its session still
  // names the settings, so the player comes back to the screen the pick was opened from.
  EXPECT_EQ(t.w.count<Obj_God>(), 1);
  EXPECT_EQ(requireFirst<Obj_God>(t.w)->session().MenuSection, 1);
}

// With no controller in the world the same code saves the language and removes the picker, but
// does not go to the menu.
TEST(StartupActions, PickingALanguageAtTheFirstStartStaysForTheWelcomeDecision) {
  ActionWorld t;
  t.w.create<quorvel::Obj_LanguagePick>(0, 0);
  t.button(quorvel::Action_PickLanguage, 1, "ESPAÑOL");
  t.settle();
  t.confirm();
  ASSERT_TRUE(t.file());
  EXPECT_DOUBLE_EQ(t.file()->numberOr("Sys_Lang", -1), 1);
  EXPECT_FALSE(t.w.exists<quorvel::Obj_LanguagePick>());
  EXPECT_NE(t.w.roomName(), "Room_Menu");  // the decision, not the pick, leaves the room
}

// On each platform the answer is written as 0, the message goes and one controller appears at its
// fixed depth. On Android the room stays the same, and the answers tested below lead on to the
// menu.
TEST(StartupActions, WelcomeOKCreatesTheControllerAndGoesToTheMenuExceptOnAndroid) {
  for (PlatformKind p : {PlatformKind::Desktop, PlatformKind::IOS, PlatformKind::Android}) {
    SCOPED_TRACE(std::string(engine::services::platformName(p)));
    ActionWorld t(p);
    t.w.create<quorvel::Obj_Mesg_GameFirstTime>(0, 0);
    t.button(quorvel::Action_WelcomeOK, -1.0, "   OK   ");
    t.settle();
    t.confirm();
    ASSERT_TRUE(t.file());
    EXPECT_DOUBLE_EQ(t.file()->numberOr("Sys_WelcomeMessageFull", -1), 0);
    EXPECT_FALSE(t.w.exists<quorvel::Obj_Mesg_GameFirstTime>());
    ASSERT_EQ(t.w.count<Obj_God>(), 1);
    EXPECT_EQ(requireFirst<Obj_God>(t.w)->depth, Obj_God::kDepth);
    EXPECT_EQ(t.w.roomName(), p == PlatformKind::Android ? "Room_Test" : "Room_Menu");
  }
}

// Declining the services and ignoring the cloud each write their own key as 0 and go to the menu.
// The parameter chooses the meaning of CloudRetryOrIgnore: 0 retries, 1 ignores, and another value
// such as 2 does nothing, so the widget keeps its buttons.
TEST(StartupActions, PhoneServicesAnswersOfTheStartUpDialog) {
  {
    ActionWorld t(PlatformKind::Android);
    t.button(quorvel::Action_DontUseGooglePlay);
    t.settle();
    t.confirm();
    ASSERT_TRUE(t.file());
    EXPECT_DOUBLE_EQ(t.file()->numberOr("Sys_GPCUseServices", -1), 0);
    EXPECT_EQ(t.w.roomName(), "Room_Menu");
  }
  {
    ActionWorld t(PlatformKind::Android);
    t.button(quorvel::Action_CloudRetryOrIgnore, 1);
    t.settle();
    t.confirm();
    ASSERT_TRUE(t.file());
    EXPECT_DOUBLE_EQ(t.file()->numberOr("Sys_GPCFirstTime", -1), 0);
    EXPECT_EQ(t.w.roomName(), "Room_Menu");
  }
  for (int code : {quorvel::Action_UseGooglePlay, quorvel::Action_CloudRetryOrIgnore}) {
    // Retrying (parameter 0) and using the services only empty the widget for the dialog.
    ActionWorld t(PlatformKind::Android);
    t.button(code, 0);
    t.settle();
    t.confirm();
    EXPECT_FALSE(t.widget->hasTable());
    EXPECT_FALSE(t.fileExists());
    EXPECT_EQ(t.w.roomName(), "Room_Test");
  }
  {
    ActionWorld t(PlatformKind::Android);
    t.button(quorvel::Action_CloudRetryOrIgnore, 2);
    t.settle();
    t.confirm();
    EXPECT_TRUE(t.widget->hasTable());
    EXPECT_FALSE(t.fileExists());
    EXPECT_EQ(t.w.roomName(), "Room_Test");
  }
}

// The limit counts all keys of the copy, known or not. 98 table keys and Data_TotalJumps make 99,
// which is refused; one foreign key more makes 100, which is accepted. Whether the copy is taken
// or not, the press goes to the menu and the file gets Sys_GPCFirstTime as 0.
TEST(StartupActions, CloudRestoreTakesACopyOfAHundredKeysOrMoreAndFillsWhatItLacks) {
  struct Case {
    const char* what;
    int tableKeys;  // keys of the table the copy holds besides Data_TotalJumps (-1: all but two)
    bool foreign;   // and one key the table does not know
    bool garbage;   // the text is no save at all
    bool restored;
  };
  const Case cases[] = {
      {"99 keys", 98, false, false, false},
      {"100 keys with one foreign", 98, true, false, true},
      {"a whole copy", -1, false, false, true},
      {"no map text", 0, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionWorld t(PlatformKind::Android);
    // 7 tells the two outcomes apart: it survives a refused copy, and gives way to the default 0
    // after a restore.
    saveGame(t.w).set("Data_Screws", 7);  // local progress
    engine::ValueMap copy;
    int n = 0;
    for (const auto& d : quorvel::saveKeyDefaults(t.w)) {
      if (c.tableKeys >= 0 && n >= c.tableKeys) break;
      // Data_Screws and Sys_Lang are left out so that the restore has something to fill in.
      // Data_TotalJumps is added after the loop with a value of its own. Skipped keys do not raise
      // n, so a limit of 98 means 98 keys really copied.
      if (d.key == "Data_Screws" || d.key == "Sys_Lang" || d.key == "Data_TotalJumps") continue;
      copy.set(d.key, d.value);
      ++n;
    }
    copy.set("Data_TotalJumps", 4242);
    if (c.foreign) copy.set("Zz_Foreign", "kept");
    const std::string text = c.garbage ? std::string("not a save at all") : quorvel::makeSaveText(copy, t.w.effectsRng());
    t.button(quorvel::Action_CloudRestore, text);
    t.settle();
    t.confirm();
    EXPECT_EQ(t.w.roomName(), "Room_Menu");
    ASSERT_TRUE(t.file());
    EXPECT_DOUBLE_EQ(t.file()->numberOr("Sys_GPCFirstTime", -1), 0);
    if (c.restored) {
      EXPECT_DOUBLE_EQ(t.saved("Data_TotalJumps"), 4242);
      EXPECT_DOUBLE_EQ(t.saved("Data_Screws"), 0);  // missing from the copy: its default
      EXPECT_TRUE(saveGame(t.w).has("Sys_Lang"));
      // A key the table does not know is kept by the restore and not filtered out.
      EXPECT_EQ(saveGame(t.w).has("Zz_Foreign"), c.foreign);
      EXPECT_TRUE(t.w.log().contains("SAVING SYSTEM: the restored copy lacked"));
    } else {
      EXPECT_DOUBLE_EQ(t.saved("Data_Screws"), 7);
      EXPECT_NE(t.saved("Data_TotalJumps"), 4242);
      EXPECT_TRUE(t.w.log().contains("SAVING SYSTEM: the cloud copy was not restored"));
    }
  }
}

// ---------------------------------------------------------------- deleting the save

TEST(DeleteSave, TheMapStaysWholeForTheRestOfTheFrameAndTheGameRestarts) {
  for (bool fileThere : {true, false}) {
    SCOPED_TRACE(fileThere ? "with the file" : "file already gone");
    ActionWorld t;
    t.addGod();
    // The three values are chosen to show a reset: the first has the default 0, the second is not
    // in the table at all and the third has the default 10.
    saveGame(t.w).set("Data_Screws", 300);
    saveGame(t.w).set("Zz_Foreign", 1);
    saveGame(t.w).set("Sys_SFXVol", 3);
    if (fileThere) {
      ASSERT_TRUE(quorvel::Scr_SaveGame(t.w));
    }
    ASSERT_EQ(t.fileExists(), fileThere);
    // The kind has to be registered before create can make an instance of it.
    t.w.kinds().add<LateReader>("LateReader");
    LateReader* reader = t.w.create<LateReader>(0, 0);
    reader->depth = Obj_God::kDepth - 1;  // draws after the widget and the controller
    LateReading seen;
    t.button(quorvel::Action_DeleteSaveConfirm, -1.0, "   YES   ");
    t.settle();
    t.sounds->clear();
    // Set after settling, so the press's frame is the first one noted.
    reader->notes = &seen;
    const std::size_t defaults = quorvel::saveKeyDefaults(t.w).size();

    t.in.tap(key::Enter);
    t.w.step();

    // In the frame of the press the map was cleared and refilled, never gone.
    ASSERT_EQ(seen.keys.size(), 1u);
    // Equal to the number of defaults: the foreign key is gone and no table key is missing.
    EXPECT_EQ(seen.keys[0], defaults);
    // 10 is the default. 3 would mean the old map was still there, and -1 a map without the key.
    EXPECT_DOUBLE_EQ(seen.sfx[0], 10);
    // Deleting is an exception among the buttons: its confirmation plays no select sound.
    EXPECT_EQ(t.sounds->count("S_MenuSelect"), 0);
    // Then the game started again from its first room, without any of the old instances.
    EXPECT_FALSE(t.fileExists());
    EXPECT_EQ(t.w.roomName(), "Room_LangPick");
    EXPECT_FALSE(t.w.exists<Obj_God>());
    EXPECT_FALSE(t.w.exists<quorvel::Obj_ButtonSys>());
    EXPECT_FALSE(saveGame(t.w).has("Zz_Foreign"));
    EXPECT_DOUBLE_EQ(t.saved("Data_Screws"), 0);
  }
}

// The cloud copy is deleted on Android when the services are both available and signed in. In the
// other rows one condition fails and the copy stays, while the local file goes and the game
// restarts all the same.
TEST(DeleteSave, WhileSignedInThePhoneServicesTheCloudCopyGoesToo) {
  struct Case {
    const char* what;
    PlatformKind platform;
    bool available, signedIn;
    bool deletes;
  };
  const Case cases[] = {
      {"signed in on Android", PlatformKind::Android, true, true, true},
      {"signed out on Android", PlatformKind::Android, true, false, false},
      {"services gone on Android", PlatformKind::Android, false, true, false},
      {"desktop", PlatformKind::Desktop, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActionWorld t(c.platform);
    auto& gs = engine::services::of(t.w).gameServicesStandIn();
    gs.isAvailable = c.available;
    gs.isSignedIn = c.signedIn;
    gs.cloudCopy = "an old copy";
    ASSERT_TRUE(quorvel::Scr_SaveGame(t.w));
    // Set again after the save, so the delete starts from a known copy whatever the save did to
    // it.
    gs.cloudCopy = "an old copy";
    t.button(quorvel::Action_DeleteSaveConfirm);
    t.settle();
    t.confirm();
    EXPECT_EQ(gs.calls.count("cloudDelete"), c.deletes ? 1 : 0);
    EXPECT_EQ(gs.cloudCopy.has_value(), !c.deletes);
    EXPECT_FALSE(t.fileExists());
    EXPECT_EQ(t.w.roomName(), "Room_LangPick");
  }
}

TEST(DeleteSave, AFileThatCannotBeDeletedLeavesEverythingAsItWas) {
  ActionWorld t(PlatformKind::Android);
  auto& gs = engine::services::of(t.w).gameServicesStandIn();
  // With both true the cloud copy would be due for deletion, so the count of 0 below shows that a
  // failed local delete stops the cloud delete as well.
  gs.isAvailable = gs.isSignedIn = true;
  t.addGod();
  saveGame(t.w).set("Data_Screws", 300);
  // A folder in the save file's place, with something in it: it cannot be removed as a file.
  t.dir.write("quorvel.hvn/inside", "x");
  t.button(quorvel::Action_DeleteSaveConfirm);
  t.settle();
  t.confirm();
  EXPECT_TRUE(t.w.log().has("save.delete_failed"));
  EXPECT_EQ(t.w.log().countSeverity(engine::Severity::Error), 1u);
  EXPECT_EQ(gs.calls.count("cloudDelete"), 0);
  EXPECT_DOUBLE_EQ(t.saved("Data_Screws"), 300);
  EXPECT_EQ(t.w.roomName(), "Room_Test");
  EXPECT_TRUE(t.w.exists<Obj_God>());
  // One more frame, to show that no restart is still waiting after the failed delete.
  t.w.step();
  EXPECT_EQ(t.w.roomName(), "Room_Test");
}
