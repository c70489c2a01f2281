#include "game/core/legacy_save.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "engine/services/platform.h"
#include "engine/services/secure_map_store.h"
#include "game/core/globals.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"

namespace quorvel {

using engine::services::PlatformKind;

namespace {

// The present key each older index passes its value to; "" where nothing is taken over.
// Index 6 is the desktop systems' full-screen switch, index 7 the phones' power-save switch.
// Texts rather than typed keys: this is the older file's layout, read from saves already on
// players' machines, gaps included, and it must stay exactly as those files were written.
constexpr std::array<std::string_view, kOldKeyCount> kPresentKeys{
    "Sys_MusicVol",      "Sys_SFXVol",       "Sys_Particles",        "Sys_Decorations",
    "Sys_GamePadVibration", "Sys_GamePadSensibility", "Sys_FullScreen", "Sys_PowerSave",
    "Sys_ShowFPS",       "Sys_DebugOverlay", "Sys_Lang",             "",
    "",                  "",                 "Data_Screws",          "Data_TotalJumps",
    "Data_TotalScrews",  "Data_TotalDeaths", "Data_DistanceTravelled", "Data_EnemiesKilled",
    "LAN_Victories",     "LAN_Defeats"};

std::string oldKeyName(int index) {
  // Three letters: "aa" and then a to z, then A to Z, as the older format counted them.
  const char third = index < 26 ? static_cast<char>('a' + index) : static_cast<char>('A' + (index - 26));
  return std::string("aa") + third;
}

}  // namespace

std::string Scr_OldKeyNames(int index) {
  if (index < 0 || index >= kOldKeyCount) return "";
  return oldKeyName(index);
}

void DELScr_Saving_SetKeys(engine::World& w) {
  auto& names = legacyKeyNames(w).KeyNames;
  names.clear();
  for (int i = 0; i < 39; ++i) names.push_back(oldKeyName(i));
}

std::optional<engine::ValueMap> readOlderSaveFile(engine::World& w) {
  return engine::services::readSecureMap(saveFilePath(w));
}

void Scr_UpdateSaveFile(engine::World& w, engine::ValueMap old) {
  // Which older key feeds each present key on this platform.
  const PlatformKind platform = engine::services::platformKind(w);
  std::unordered_map<std::string_view, std::string> fromOld;
  for (int i = 0; i < kOldKeyCount; ++i) {
    std::string_view present = kPresentKeys[static_cast<std::size_t>(i)];
    if (present.empty()) continue;
    if (present == Key::Sys_FullScreen.name() && platform != PlatformKind::Desktop) continue;
    if (present == Key::Sys_PowerSave.name() && platform == PlatformKind::Desktop) continue;
    fromOld.emplace(present, Scr_OldKeyNames(i));
  }

  auto& m = saveGame(w);
  int defaulted = 0;
  for (auto& d : saveKeyDefaults(w)) {
    // Per-level records keep their names; the mapped settings and statistics come from their
    // older names; every other key (stamps, flags, character, LAN address) starts at its default.
    std::string source;
    if (d.key.rfind("SP_", 0) == 0)
      source = d.key;
    else if (auto it = fromOld.find(d.key); it != fromOld.end())
      source = it->second;
    if (!source.empty()) {
      // A value passes over as the older save holds it, whatever its type: the present save
      // keeps such values too, and its readers fall back on the default for them.
      if (const engine::Value* v = old.find(source)) {
        m.set(d.key, *v);
        continue;
      }
      ++defaulted;
    }
    m.set(std::move(d.key), std::move(d.value));
  }
  if (defaulted > 0)
    w.log().warning("save.older_values_missing", "SAVING SYSTEM: " + std::to_string(defaulted) +
                  " values were missing from the older save; they take their defaults.");

  Scr_Saving_AddNewVars(w);
  // The older file may go only once the upgrade is on disk: this one save waits for its write.
  const bool saved = Scr_SaveGame(w) && waitForSaveWrites(w);
  old.clear();
  if (saved)
    w.log().info("SAVING SYSTEM: El archivo de guardado fue atualizado con exito.");
  else
    w.log().error("save.upgrade_not_written", "SAVING SYSTEM: the upgraded save could not be written; the older file stays as it was.");
}

}  // namespace quorvel
