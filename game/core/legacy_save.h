#pragma once
// The older save format: the save map kept by the platform's secure map store, with three-letter
// keys for the settings and statistics, upgraded once to the present keys and file.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/core/world.h"

namespace quorvel {

inline constexpr int kOldKeyCount = 22;

// The older key name of an index 0 to 21 ("aaa" to "aav"); "" for any other index.
std::string Scr_OldKeyNames(int index);

// The save file read as the older format: nullopt when it is missing, cannot be read or is not
// a secure map store file (a present-format save is never one).
std::optional<engine::ValueMap> readOlderSaveFile(engine::World& w);

// Fills the save map with every present key from the older map, writes the file in the present
// format and releases the older map. Values pass over unchanged, whatever their type; a value
// the older map lacks gives the key its default.
void Scr_UpdateSaveFile(engine::World& w, engine::ValueMap old);

// The older-style key list "aaa".."aaz", "aaA".."aaM" (39 names). Nothing in the game runs it.
void DELScr_Saving_SetKeys(engine::World& w);
struct LegacyKeyNames {
  std::vector<std::string> KeyNames;  // empty until DELScr_Saving_SetKeys runs
};
inline LegacyKeyNames& legacyKeyNames(engine::World& w) { return w.ext<LegacyKeyNames>(); }

}  // namespace quorvel
