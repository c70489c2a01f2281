#pragma once
// The one table of save keys: every key of the save map with its type and default, by platform,
// and the operations that write the defaults.
#include <array>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"
#include "engine/core/world.h"
#include "engine/services/platform.h"

namespace quorvel {

// The single-player modes, in the order their per-level keys are written.
inline constexpr std::array<std::string_view, 4> kGameModes{"Story", "TimeTrial", "Hardcore", "Mirror"};
inline constexpr int kChapters = 8;
inline constexpr int kLevelsPerChapter = 10;

inline constexpr std::string_view kGameVersion = "1.7.2";
// The build's date-time stamp, days since 30 December 1899 with the time of day as the fraction.
inline constexpr double kBuildDateTime = 43785.4627329155;

inline constexpr std::string_view kMedalNone = "No_Medal";

// "C" + chapter + "_Lvl" + level, no leading zeros.
std::string levelKey(int chapter, int level);

// Chapter and level of a level room.
struct LevelNumbers {
  int chapter = 0;  // 1..kChapters
  int level = 0;    // 1..kLevelsPerChapter
  bool operator==(const LevelNumbers&) const = default;
};
// The level room's name, "Room_" + levelKey: levelRoomName(3, 7) is "Room_C3_Lvl7"; "" for a
// chapter outside 1..8 or a level outside 1..10.
std::string levelRoomName(int chapter, int level);
// The chapter and level of a name exactly as levelRoomName writes it; nothing for any other
// name ("Room_C9_Lvl1", "Room_C1_Lvl0", "Room_C1_Lvl11", "Room_C01_Lvl1", "Room_Menu").
std::optional<LevelNumbers> parseLevelRoomName(std::string_view name);
// "SP_" + mode + "_" + field + "_" + levelKey: "SP_Story_BestTime_C1_Lvl1".
std::string levelRecordKey(std::string_view mode, std::string_view field, std::string_view levelKey);

// --- typed keys ---
// Every key of the table below that is not a per-level record, by its name in the save. The
// table is built from these constants, and a test checks that every such key of the table has
// one. Code names a key as Key::Sys_MusicVol: a misspelt typed key fails to compile, where a
// misspelt text only reads the default. The text API (saveNumber(w, "Sys_MusicVol")) still works.
#define QUORVEL_SAVE_KEYS(X)                                                                                  \
  X(Sys_CurrentDate) X(Sys_CurrentBuildDate) X(Sys_CurrentVersion) X(Sys_WelcomeMessageFull) X(Sys_FirstTime) \
  X(Sys_GPCFirstTime) X(Sys_GPCUseServices) X(Sys_RateQuestion) X(Sys_RateQuestionTime) X(Sys_MusicVol)       \
  X(Sys_SFXVol) X(Sys_Particles) X(Sys_Decorations) X(Sys_GamePadVibration) X(Sys_GamePadSensibility)         \
  X(Sys_FullScreen) X(Sys_PowerSave) X(Sys_ShowFPS) X(Sys_DebugOverlay) X(Sys_Lang) X(Data_CurrentChar)       \
  X(Data_CurrentCompanion) X(Data_Screws) X(Data_TotalJumps) X(Data_TotalScrews) X(Data_TotalDeaths)          \
  X(Data_DistanceTravelled) X(Data_EnemiesKilled) X(LAN_Victories) X(LAN_Defeats) X(LAN_Server_LastPort)      \
  X(LAN_Client_LastIP) X(LAN_Client_LastPort)

// A key of the table, by name. Only Key's constants make one.
class SaveKey {
 public:
  constexpr std::string_view name() const { return name_; }
  constexpr bool operator==(const SaveKey&) const = default;

 private:
  friend struct Key;
  constexpr explicit SaveKey(std::string_view name) : name_(name) {}
  std::string_view name_;
};

struct Key {
#define QUORVEL_SAVE_KEY_CONSTANT(name) static constexpr SaveKey name{#name};
  QUORVEL_SAVE_KEYS(QUORVEL_SAVE_KEY_CONSTANT)
#undef QUORVEL_SAVE_KEY_CONSTANT
};

// Every constant of Key, in the table's order.
inline constexpr SaveKey kAllSaveKeys[] = {
#define QUORVEL_SAVE_KEY_ENTRY(name) Key::name,
    QUORVEL_SAVE_KEYS(QUORVEL_SAVE_KEY_ENTRY)
#undef QUORVEL_SAVE_KEY_ENTRY
};

// The records kept per mode and level.
enum class LevelField { Completed, BestTime, BestDeaths, Medals };
// The field's name in its keys ("BestTime").
std::string_view levelFieldName(LevelField field);

// A per-level record key, composed by levelRecord only.
class LevelRecordKey {
 public:
  const std::string& name() const { return name_; }

 private:
  friend LevelRecordKey levelRecord(std::string_view mode, LevelField field, std::string_view levelKey);
  explicit LevelRecordKey(std::string name) : name_(std::move(name)) {}
  std::string name_;
};
// The key of a record of level `level` of `chapter` in a mode ("Story", ...; the session's mode
// text as it stands): levelRecord("Story", LevelField::BestTime, 1, 1) is "SP_Story_BestTime_C1_Lvl1".
LevelRecordKey levelRecord(std::string_view mode, LevelField field, int chapter, int level);
// The same for a level key given as text ("C1_Lvl1", as a level room's name spells it).
LevelRecordKey levelRecord(std::string_view mode, LevelField field, std::string_view levelKey);

enum class SaveKeyType { Number, String, Flag };

struct SaveKeyDefault {
  std::string key;
  SaveKeyType type = SaveKeyType::Number;
  engine::Value value;
};

// Whether a value is of the key type (flags are numbers).
inline bool holdsType(const engine::Value& v, SaveKeyType type) {
  return type == SaveKeyType::String ? v.isString() : v.isNumber();
}

// Every key of the table for the world's platform, in the order the defaults are written, with
// the stamps as of now and the rate timer from the running room's speed. 1230 keys on the desktop
// systems and iOS, 1232 on Android.
std::vector<SaveKeyDefault> saveKeyDefaults(engine::World& w);
// Whether `key` is in the table for that platform.
bool isSaveKey(engine::services::PlatformKind platform, std::string_view key);

// Reads of table keys that never fail: a key that is absent or holds the other type reads as the
// key's default; a key outside the table reads as 0 or "".
double saveNumber(engine::World& w, std::string_view key);
std::string saveString(engine::World& w, std::string_view key);
inline double saveNumber(engine::World& w, SaveKey key) { return saveNumber(w, key.name()); }
inline std::string saveString(engine::World& w, SaveKey key) { return saveString(w, key.name()); }
inline double saveNumber(engine::World& w, const LevelRecordKey& key) { return saveNumber(w, key.name()); }
inline std::string saveString(engine::World& w, const LevelRecordKey& key) { return saveString(w, key.name()); }
// Writes a key of the save map (the file is written by Scr_SaveGame).
void setSave(engine::World& w, SaveKey key, engine::Value value);
void setSave(engine::World& w, const LevelRecordKey& key, engine::Value value);

// Whether the save marks level `level` of `chapter` as completed in `mode`: its completion key
// holds the number 1 (within the engine's tolerance). Anything else, absent or text included,
// is not completed. The one rule for the menus and the achievements.
bool levelCompletedIn(const engine::ValueMap& save, std::string_view mode, int chapter, int level);

// The stamps every save writes: the date and time now, the build's time text, the version.
void setSaveStamps(engine::World& w);
// The current date and time in the same day-number form as kBuildDateTime (local time).
double currentDateTime();
// "HH:MM:SS" of the time of day of a day-number date-time.
std::string timeOfDayText(double dateTime);

// Writes every key of the table at its default in the map (keys outside the table are left as
// they are); nothing is saved.
void setSaveDefaults(engine::World& w);
// setSaveDefaults, then Scr_Saving_AddNewVars, and saves.
void Scr_Saving_ResetAll(engine::World& w);
// Where keys added after the present defaults get their values; there are none yet. Saves.
void Scr_Saving_AddNewVars(engine::World& w);

// The range of each setting as the settings screen lets the player set it: a stepper's ends and
// step, 0 and 1 for a switch, and for "Sys_Lang" the four languages of the text tables (0 to 3).
struct SettingRange {
  std::string_view key;
  double lower, upper, step;
};
// The range of `key`, or nullptr for a key that is no setting.
const SettingRange* settingRange(std::string_view key);

// What bringing the settings within their ranges changed.
struct SettingsCheck {
  int clamped = 0;               // settings moved into their range
  bool languageUnknown = false;  // "Sys_Lang" held none of the languages; it now holds the default
  bool changed() const { return clamped > 0 || languageUnknown; }
};
// Brings every setting of the save map that holds a number within its range, for a save read
// from a file or a cloud copy (`what` names it in the log, one line per key changed). A number
// outside the range goes to the nearer end; one between the steps of a whole-number setting (a
// switch, a volume) to the nearest whole number; one that is not a number at all (NaN) to the
// default. A text stays as it is (the readers take the default), except in "Sys_Lang": a language
// that is not one of the four, text included, is replaced by the default and reported, and the
// caller asks the player for the language as on a first start.
SettingsCheck Scr_Saving_ClampSettings(engine::World& w, std::string_view what);

// Gives every key of the table that the save map lacks its default, leaving the keys it holds
// (whatever their values) and keys outside the table as they are. Answers how many were added.
// For a save of an older build or a damaged one that still holds enough keys to be taken.
int Scr_Saving_FillMissingKeys(engine::World& w);

}  // namespace quorvel
