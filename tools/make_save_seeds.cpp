// Writes real save files, made by the game's own writer, as the seed corpus of the save-load
// fuzz target: new saves for each platform, ones with progress, short maps, and older-format files.
//   make_save_seeds <output folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/base/files.h"
#include "engine/collision/index.h"
#include "engine/core/world.h"
#include "engine/services/platform.h"
#include "engine/services/secure_map_store.h"
#include "game/core/globals.h"
#include "game/core/legacy_save.h"
#include "game/core/records.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"

namespace {

using engine::services::PlatformKind;

bool put(const std::string& dir, const std::string& name, const std::string& data) {
  std::string err;
  if (engine::files::writeWholeAtomic(engine::files::join(dir, name), data, &err)) return true;
  std::fprintf(stderr, "%s: %s\n", name.c_str(), err.c_str());
  return false;
}

// A save as the game writes it, taken from the save file itself.
std::string savedFile(engine::World& w) { return engine::files::readWhole(quorvel::saveFilePath(w)).data; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  std::filesystem::create_directories(out);
  std::string work = (std::filesystem::temp_directory_path() / "quorvel-seeds-XXXXXX").string();
  if (!::mkdtemp(work.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  bool ok = true;

  for (PlatformKind kind : {PlatformKind::Desktop, PlatformKind::Android}) {
    engine::World w;
    engine::collision::installIndex(w);
    w.log().setEcho(false);
    w.effectsRng().seed(kind == PlatformKind::Desktop ? 1 : 2);
    engine::services::platform(w).kind = kind;
    quorvel::globals(w).saveDir = work;
    quorvel::Scr_Saving_ResetAll(w);
    const std::string name(engine::services::platformName(kind));
    ok &= put(out, "new-" + name + ".hvn", savedFile(w));

    // Progress: records in a few levels and modes, statistics, a key outside the table.
    quorvel::Scr_HighScore_Time(w, "C1_Lvl1", "Story", 8.4);
    quorvel::Scr_HighScore_Deaths(w, "C1_Lvl1", "Story", 0);
    quorvel::Scr_MedalEvalutionSystem(w, "C1_Lvl1", "Story");
    quorvel::Scr_HighScore_Time(w, "C8_Lvl10", "TimeTrial", 12.25);
    quorvel::Scr_MedalEvalutionSystem(w, "C8_Lvl10", "TimeTrial");
    auto& m = quorvel::saveGame(w);
    m.set("SP_Story_Completed_C1_Lvl1", 1);
    m.set("Data_TotalJumps", 12345);
    m.set("Data_DistanceTravelled", 98765.4321);
    m.set("Sys_Lang", 3);
    m.set("Config_LANMultiplayer_ProfileName", "Jugador \xc3\x91 \"1\"");
    quorvel::Scr_SaveGame(w);
    ok &= put(out, "progress-" + name + ".hvn", savedFile(w));
  }

  // Short maps: a single key, and 100 keys (the fewest a save may hold).
  {
    engine::World w;
    engine::collision::installIndex(w);
    w.effectsRng().seed(3);
    engine::ValueMap one;
    one.set("Sys_Lang", 1);
    ok &= put(out, "one-key.hvn", quorvel::makeSaveText(one, w.effectsRng()));
    engine::ValueMap hundred;
    for (int i = 0; i < 100; ++i) hundred.set("SP_Story_BestTime_K" + std::to_string(i), i * 1.5);
    ok &= put(out, "hundred-keys.hvn", quorvel::makeSaveText(hundred, w.effectsRng()));
  }

  // The older format: a player's map with the short keys and records.
  {
    engine::ValueMap old;
    for (int i = 0; i < quorvel::kOldKeyCount; ++i) old.set(quorvel::Scr_OldKeyNames(i), i % 11);
    old.set("SP_Story_BestTime_C1_Lvl1", 9.0);
    old.set("SP_Story_Medals_C1_Lvl1", "Gold");
    old.set("SP_Hardcore_Completed_C2_Lvl5", 1);
    ok &= put(out, "older-format.hvn", engine::services::encodeSecureMap(old));
    ok &= put(out, "older-format-empty.hvn", engine::services::encodeSecureMap(engine::ValueMap{}));
  }

  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  return ok ? 0 : 1;
}
