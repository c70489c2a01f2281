/*
 * Builds one table of save keys and defaults per platform and serves the save map from it: reads
 * that fall back to a default, writes of the defaults, names of level records, and repair of a map
 * after loading. The tables are shared and constant; the state that changes is the map reached
 * through saveGame(w). Two defaults, the date stamp and the rate timer, are worked out at each
 * request instead of being taken from the table. Changes stay in memory until a save, which
 * Scr_Saving_ResetAll and Scr_Saving_AddNewVars ask for themselves.
 */
#include "game/core/save_keys.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_map>

#include "engine/base/mathutil.h"
#include "game/core/globals.h"
#include "game/core/save_file.h"

namespace quorvel {

using engine::Value;
using engine::services::PlatformKind;

namespace {

// In seconds; the stored timer is this times the room speed, so at a speed of 60 the default is
// 300 * 60 = 18000.
constexpr double kRateQuestionSeconds = 300;

// The order of defs is the order in which the defaults are handed out. The index holds positions,
// not pointers, so it stays right while defs grows.
struct KeyTable {
  std::vector<SaveKeyDefault> defs;
  std::unordered_map<std::string, std::size_t> index;
};

// The table for one platform. Values that depend on the moment (the date stamp) or on the running
// room (the rate timer) are filled in by saveKeyDefaults; here they hold a placeholder.
KeyTable buildTable(PlatformKind platform) {
  KeyTable t;
  auto addKey = [&](std::string key, SaveKeyType type, Value v) {
    // This must come before the push: size() is then the position the new entry will get, and the
    // key is still there to copy. A key added twice would keep its first position here but stand
    // twice in defs, so add each key once.
    t.index.emplace(key, t.defs.size());
    t.defs.push_back({std::move(key), type, std::move(v)});
  };
  auto add = [&](SaveKey key, SaveKeyType type, Value v) { addKey(std::string(key.name()), type, std::move(v)); };
  auto addRecord = [&](const LevelRecordKey& key, SaveKeyType type, Value v) { addKey(key.name(), type, std::move(v)); };
  using T = SaveKeyType;
  const bool android = platform == PlatformKind::Android;
  const bool desktop = platform == PlatformKind::Desktop;

  add(Key::Sys_CurrentDate, T::Number, 0.0);
  add(Key::Sys_CurrentBuildDate, T::String, timeOfDayText(kBuildDateTime));
  add(Key::Sys_CurrentVersion, T::String, std::string(kGameVersion));
  add(Key::Sys_WelcomeMessageFull, T::Flag, 1);
  add(Key::Sys_FirstTime, T::Flag, 1);
  if (android) {
    add(Key::Sys_GPCFirstTime, T::Flag, 1);
    add(Key::Sys_GPCUseServices, T::Flag, 1);
  }
  add(Key::Sys_RateQuestion, T::Flag, 1);
  add(Key::Sys_RateQuestionTime, T::Number, kRateQuestionSeconds * 30);
  add(Key::Sys_MusicVol, T::Number, 10);
  add(Key::Sys_SFXVol, T::Number, 10);
  add(Key::Sys_Particles, T::Number, 3);
  add(Key::Sys_Decorations, T::Number, 3);
  add(Key::Sys_GamePadVibration, T::Number, 10);
  add(Key::Sys_GamePadSensibility, T::Number, 0.5);
  // iOS takes the second branch too. The setting a platform lacks here is also passed over by
  // Scr_Saving_ClampSettings, which looks each one up in this table.
  if (desktop)
    add(Key::Sys_FullScreen, T::Flag, 0);
  else
    add(Key::Sys_PowerSave, T::Flag, 0);
  add(Key::Sys_ShowFPS, T::Flag, 0);
  add(Key::Sys_DebugOverlay, T::Flag, 0);
  add(Key::Sys_Lang, T::Number, 0);
  add(Key::Data_CurrentChar, T::Number, 0);
  add(Key::Data_CurrentCompanion, T::Number, 0);
  add(Key::Data_Screws, T::Number, 0);
  add(Key::Data_TotalJumps, T::Number, 0);
  add(Key::Data_TotalScrews, T::Number, 0);
  add(Key::Data_TotalDeaths, T::Number, 0);
  add(Key::Data_DistanceTravelled, T::Number, 0);
  add(Key::Data_EnemiesKilled, T::Number, 0);
  add(Key::LAN_Victories, T::Number, 0);
  add(Key::LAN_Defeats, T::Number, 0);
  add(Key::LAN_Server_LastPort, T::Number, 5000);
  add(Key::LAN_Client_LastIP, T::String, "127.0.0.1");
  add(Key::LAN_Client_LastPort, T::Number, 5000);

  // 8 chapters of 10 levels make 80 levels, each with 4 records in three modes and 3 in Hardcore:
  // 80 * 15 = 1200 keys.
  for (int c = 1; c <= kChapters; ++c)
    for (int l = 1; l <= kLevelsPerChapter; ++l) {
      const std::string lk = levelKey(c, l);
      for (std::string_view mode : kGameModes) {
        addRecord(levelRecord(mode, LevelField::Completed, lk), T::Flag, 0);
        addRecord(levelRecord(mode, LevelField::BestTime, lk), T::Number, -1);
        // A BestDeaths key composed for Hardcore is outside the table, so with nothing stored
        // under it saveNumber reads 0, not -1.
        if (mode != "Hardcore") addRecord(levelRecord(mode, LevelField::BestDeaths, lk), T::Number, -1);
        addRecord(levelRecord(mode, LevelField::Medals, lk), T::String, std::string(kMedalNone));
      }
    }
  return t;
}

// The settings and the ranges their controls allow: the steppers' ends and steps (the settings
// actions step within these), the switches, and the languages of the text tables.
constexpr SettingRange kSettingRanges[] = {
    {Key::Sys_MusicVol.name(), 0, 10, 1},
    {Key::Sys_SFXVol.name(), 0, 10, 1},
    {Key::Sys_Particles.name(), 0, 3, 1},
    {Key::Sys_Decorations.name(), 0, 3, 1},
    {Key::Sys_GamePadSensibility.name(), 0.3, 0.7, 0.1},
    {Key::Sys_GamePadVibration.name(), 0, 10, 1},
    {Key::Sys_FullScreen.name(), 0, 1, 1},
    {Key::Sys_PowerSave.name(), 0, 1, 1},
    {Key::Sys_ShowFPS.name(), 0, 1, 1},
    {Key::Sys_DebugOverlay.name(), 0, 1, 1},
    {Key::Sys_Lang.name(), 0, 3, 1},
};

const KeyTable& table(PlatformKind platform) {
  // All three tables are built on the first call, whichever platform is asked for, and the
  // language runs each initialisation once even if threads race. Being constant afterwards, they
  // keep the pointers handed out by findKey valid.
  static const KeyTable desktop = buildTable(PlatformKind::Desktop);
  static const KeyTable android = buildTable(PlatformKind::Android);
  static const KeyTable ios = buildTable(PlatformKind::IOS);
  switch (platform) {
    case PlatformKind::Android: return android;
    case PlatformKind::IOS: return ios;
    case PlatformKind::Desktop: break;
  }
  return desktop;
}

const SaveKeyDefault* findKey(PlatformKind platform, std::string_view key) {
  const KeyTable& t = table(platform);
  auto it = t.index.find(std::string(key));
  return it == t.index.end() ? nullptr : &t.defs[it->second];
}

// The default as it is written now: the moment and the room fill the placeholders.
Value liveDefault(engine::World& w, const SaveKeyDefault& d) {
  // These keys are picked out by name, so a further default that depends on the moment or the room
  // needs its own line here; without one its fixed table value is handed out.
  if (d.key == Key::Sys_CurrentDate.name()) return currentDateTime();
  if (d.key == Key::Sys_RateQuestionTime.name()) return kRateQuestionSeconds * w.roomSpeed;
  return d.value;
}

}  // namespace

std::string levelKey(int chapter, int level) { return "C" + std::to_string(chapter) + "_Lvl" + std::to_string(level); }

std::string levelRoomName(int chapter, int level) {
  if (chapter < 1 || chapter > kChapters || level < 1 || level > kLevelsPerChapter) return "";
  return "Room_" + levelKey(chapter, level);
}

std::optional<LevelNumbers> parseLevelRoomName(std::string_view name) {
  // "Room_C" one digit "_Lvl" one or two digits; whatever reads back to the same name is one.
  constexpr std::string_view head = "Room_C", middle = "_Lvl";
  // The shortest level room name, "Room_C1_Lvl1", has 6 + 1 + 4 + 1 = 12 characters.
  if (name.size() < head.size() + 1 + middle.size() + 1 || name.substr(0, head.size()) != head) return std::nullopt;
  auto number = [](std::string_view digits, int& out) {
    // The cap of two digits keeps the result at 99 or below, so a long run of digits cannot
    // overflow the int.
    if (digits.empty() || digits.size() > 2) return false;
    out = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  const std::string_view rest = name.substr(head.size());
  const std::size_t mid = rest.find(middle);
  LevelNumbers n;
  // The npos test must stand first, as the other operands use mid as a position. For
  // "Room_C3_Lvl10" rest is "3_Lvl10" and mid is 1, which gives chapter 3 and level 10.
  if (mid == std::string_view::npos || !number(rest.substr(0, mid), n.chapter) ||
      !number(rest.substr(mid + middle.size()), n.level))
    return std::nullopt;
  // "Room_C01_Lvl1" scans as 1 and 1 but is written back as "Room_C1_Lvl1"; chapter 12 is written
  // back as an empty text. Neither equals the name given.
  if (levelRoomName(n.chapter, n.level) != name) return std::nullopt;  // out of range or a leading zero
  return n;
}

std::string levelRecordKey(std::string_view mode, std::string_view field, std::string_view lk) {
  std::string k = "SP_";
  k.append(mode).append("_").append(field).append("_").append(lk);
  return k;
}

std::string_view levelFieldName(LevelField field) {
  switch (field) {
    case LevelField::Completed: return "Completed";
    case LevelField::BestTime: return "BestTime";
    case LevelField::BestDeaths: return "BestDeaths";
    case LevelField::Medals: return "Medals";
  }
  return "";
}

LevelRecordKey levelRecord(std::string_view mode, LevelField field, std::string_view lk) {
  return LevelRecordKey(levelRecordKey(mode, levelFieldName(field), lk));
}

// Goes through the text overload because only that one is a friend of LevelRecordKey. The numbers
// are not checked: chapter 9 composes a key that the table does not hold.
LevelRecordKey levelRecord(std::string_view mode, LevelField field, int chapter, int level) {
  return levelRecord(mode, field, levelKey(chapter, level));
}

// The value is not checked against the key's type. A text stored under a number key stays in the
// map, but saveNumber then reads the default.
void setSave(engine::World& w, SaveKey key, Value value) { saveGame(w).set(std::string(key.name()), std::move(value)); }

void setSave(engine::World& w, const LevelRecordKey& key, Value value) { saveGame(w).set(key.name(), std::move(value)); }

std::vector<SaveKeyDefault> saveKeyDefaults(engine::World& w) {
  std::vector<SaveKeyDefault> out = table(engine::services::platformKind(w)).defs;
  // Works on the copy made above, so the shared table keeps its placeholders.
  for (auto& d : out) d.value = liveDefault(w, d);
  return out;
}

bool isSaveKey(PlatformKind platform, std::string_view key) { return findKey(platform, key) != nullptr; }

double saveNumber(engine::World& w, std::string_view key) {
  if (auto v = saveGame(w).number(key)) return *v;
  const SaveKeyDefault* d = findKey(engine::services::platformKind(w), key);
  // The type is tested before the default is read as a number, so a text key asked for here gives
  // 0.
  if (!d || d->type == SaveKeyType::String) return 0;
  return liveDefault(w, *d).num();
}

std::string saveString(engine::World& w, std::string_view key) {
  if (auto v = saveGame(w).string(key)) return *v;
  const SaveKeyDefault* d = findKey(engine::services::platformKind(w), key);
  if (!d || d->type != SaveKeyType::String) return "";
  return liveDefault(w, *d).str();
}

// Takes a map rather than the world, so a save that is not the world's current one can be judged
// by the same rule.
bool levelCompletedIn(const engine::ValueMap& save, std::string_view mode, int chapter, int level) {
  const std::optional<double> v = save.number(levelRecord(mode, LevelField::Completed, chapter, level).name());
  return v && engine::realEq(*v, 1);
}

double currentDateTime() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // UTC seconds with their fraction; adding tm_gmtoff, the local offset east of UTC at this
  // moment, gives local time. At an offset of 3600, Unix time 0 becomes 3600 / 86400 + 25569,
  // about 25569.0417.
  const double unixSeconds = duration<double>(now.time_since_epoch()).count();
  // 25569 days lie between 30 December 1899 and 1 January 1970.
  return (unixSeconds + static_cast<double>(local.tm_gmtoff)) / 86400.0 + 25569.0;
}

std::string timeOfDayText(double dateTime) {
  double frac = dateTime - std::floor(dateTime);
  // Rounding can reach 86400 just before midnight, and the remainder turns that into 00:00:00
  // instead of 24:00:00. For kBuildDateTime the fraction gives about 39980.12 seconds, so 39980,
  // which is "11:06:20".
  long long secs = std::llround(frac * 86400.0) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", secs / 3600, secs / 60 % 60, secs % 60);
  return buf;
}

void setSaveStamps(engine::World& w) {
  auto& m = saveGame(w);
  m.set(std::string(Key::Sys_CurrentDate.name()), currentDateTime());
  m.set(std::string(Key::Sys_CurrentBuildDate.name()), timeOfDayText(kBuildDateTime));
  m.set(std::string(Key::Sys_CurrentVersion.name()), std::string(kGameVersion));
}

void setSaveDefaults(engine::World& w) {
  auto& m = saveGame(w);
  for (auto& d : saveKeyDefaults(w)) m.set(std::move(d.key), std::move(d.value));
}

// The player's progress goes back too, since the level records are table keys: completion to 0,
// best times to -1, medals to kMedalNone. While saves are held the map is still reset, but no text
// goes to the save writer.
void Scr_Saving_ResetAll(engine::World& w) {
  setSaveDefaults(w);
  Scr_Saving_AddNewVars(w);
  Scr_SaveGame(w);
}

void Scr_Saving_AddNewVars(engine::World& w) { Scr_SaveGame(w); }

// Knows the settings of all platforms: "Sys_FullScreen" has a range on Android as well. Ask
// isSaveKey where the platform matters.
const SettingRange* settingRange(std::string_view key) {
  for (const SettingRange& r : kSettingRanges)
    if (r.key == key) return &r;
  return nullptr;
}

namespace {

// The quotes let the log tell the text "2" from the number 2.
std::string shownValue(const Value& v) { return v.isString() ? "\"" + v.str() + "\"" : engine::numToText(v.num()); }

// The value a setting's number is brought to: the nearer end of its range, the nearest whole
// number for a whole-number setting, the default for NaN. Values within the engine's tolerance of
// the range or of a whole number are kept as they are (the steppers compute with that slack).
double withinRange(const SettingRange& r, double v, double fallback) {
  // Must come first: each comparison below is false for NaN, which would then be returned
  // unchanged.
  if (std::isnan(v)) return fallback;
  if (v < r.lower - engine::kRealTolerance) return r.lower;
  if (v > r.upper + engine::kRealTolerance) return r.upper;
  // The ends of the whole-number ranges are whole, so rounding cannot leave the range: a volume of
  // 7.4 becomes 7. Sensibility has a step of 0.1 and skips this, so 0.45 stays 0.45.
  if (r.step == 1 && std::fabs(v - std::round(v)) > engine::kRealTolerance) return std::round(v);
  return v;
}

// One of the four languages, exactly as the text lookup takes it.
bool knownLanguage(const Value& v, const SettingRange& r) {
  // Stricter than withinRange, with no tolerance: 1.0000001 is refused. NaN is refused too, as it
  // does not equal its own floor, and a text stops at the first test.
  return v.isNumber() && v.num() == std::floor(v.num()) && v.num() >= r.lower && v.num() <= r.upper;
}

}  // namespace

SettingsCheck Scr_Saving_ClampSettings(engine::World& w, std::string_view what) {
  SettingsCheck out;
  auto& m = saveGame(w);
  const PlatformKind platform = engine::services::platformKind(w);
  auto logLine = [&](std::string_view code, const std::string& text) {
    w.log().warning(code, "SAVING SYSTEM: " + std::string(what) + ": " + text);
  };
  for (const SettingRange& r : kSettingRanges) {
    const SaveKeyDefault* d = findKey(platform, r.key);
    const Value* v = m.find(r.key);
    if (!d || !v) continue;  // not a setting of this platform, or absent: the readers take the default
    if (r.key == Key::Sys_Lang.name()) {
      if (knownLanguage(*v, r)) continue;
      // Logged before the map is written, because v points at the stored value and the message has
      // to show the old one.
      logLine("save.language_unknown", "\"Sys_Lang\" held " + shownValue(*v) + ", none of the game's languages; the language is asked again.");
      m.set(std::string(r.key), d->value);
      out.languageUnknown = true;
      continue;
    }
    if (!v->isNumber()) continue;
    // The fixed table value serves as the fallback, since neither of the two defaults worked out
    // at request time is a setting.
    const double was = v->num(), now = withinRange(r, was, d->value.num());
    // An exact comparison is enough, as withinRange returns an accepted number untouched. NaN
    // differs from everything, so its replacement is logged and counted.
    if (now == was) continue;
    logLine("save.setting_out_of_range", "\"" + std::string(r.key) + "\" held " + shownValue(*v) + ", outside " + engine::numToText(r.lower) +
            " to " + engine::numToText(r.upper) + (r.step == 1 ? " in whole steps" : "") + "; it is now " +
            engine::numToText(now) + ".");
    m.set(std::string(r.key), now);
    ++out.clamped;
  }
  return out;
}

// Changes the map only, so the caller has to save if the added keys are to reach the file.
int Scr_Saving_FillMissingKeys(engine::World& w) {
  auto& m = saveGame(w);
  int added = 0;
  for (auto& d : saveKeyDefaults(w))
    if (m.add(std::move(d.key), std::move(d.value))) ++added;
  return added;
}

}  // namespace quorvel
