// Tells why a level recording fails: replays it headless from the room's start, goes on for a
// second with no key held, and at every death prints the frame, how the robot died, where it was
// and what stood within 400 px of it (the terrain left out); it names any second robot the room
// makes. For a level designer whose room the recorder could not finish (its furthest way is in
// <out>/stuck) or whose recording stopped reaching the door.
// Usage: level_probe [--content DIR] ROOM RECORDING_FILE
// Exits 0 when the run reached the door, 1 when it did not, 2 for bad options or files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/world.h"
#include "game/app/level_replay.h"
#include "game/app/level_run.h"
#include "game/platformer/death.h"
#include "game/platformer/player.h"

int main(int argc, char** argv) {
  std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
  std::string room, file;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) content = argv[++i];
    else if (room.empty()) room = a;
    else if (file.empty()) file = a;
    else room.clear(), i = argc;
  }
  if (room.empty() || file.empty()) {
    std::fprintf(stderr, "usage: level_probe [--content DIR] ROOM RECORDING_FILE\n");
    return 2;
  }
  const std::string saveDir =
      (std::filesystem::temp_directory_path() / ("level_probe_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(saveDir);
  int code = 2;
  {
    quorvel::LevelRun run(content, saveDir);
    const auto rec = quorvel::readRecording(file, run.world().log());
    if (!rec) {
      std::fprintf(stderr, "level_probe: %s is no recording\n", file.c_str());
    } else if (!run.enter(room)) {
      std::fprintf(stderr, "level_probe: %s does not load\n", room.c_str());
    } else {
      std::vector<quorvel::LevelKeys> frames = rec->frames();
      frames.resize(frames.size() + quorvel::kRecordingMarginFrames, 0);
      quorvel::LevelRun::Position last;
      bool wasDying = false;
      int lastRobots = 1;
      for (std::size_t f = 0; f < frames.size() && !run.left(); ++f) {
        if (auto p = run.robot()) last = *p;
        run.step(frames[f]);
        // More than one robot is a fault of the game: say where the new one stands.
        int robots = 0;
        for (engine::Instance* in : run.world().instances())
          if (auto* r = dynamic_cast<quorvel::oPlayer*>(in); r && ++robots > 1 && robots > lastRobots)
            std::printf("frame %zu: robot %d at x %.0f, y %.0f\n", f + 1, robots, static_cast<double>(r->x),
                        static_cast<double>(r->y));
        lastRobots = robots;
        const bool dying = run.dying();
        if (dying && !wasDying) {
          const auto* marker = run.world().first<quorvel::Obj_PlayerDie>();
          std::printf("frame %zu: death (%s) at x %.0f, y %.0f; near it:\n", f + 1,
                      marker ? marker->Type.c_str() : "the robot is gone", last.x, last.y);
          for (engine::Instance* in : run.world().instances()) {
            if (std::hypot(in->x - last.x, in->y - last.y) > 400) continue;
            if (in->kindName().rfind("oBlock", 0) == 0) continue;  // the terrain says nothing
            std::printf("  %s at %.0f, %.0f\n", in->kindName().c_str(), static_cast<double>(in->x), static_cast<double>(in->y));
          }
        }
        wasDying = dying;
      }
      std::printf("%s after %ld frames: %s, %d deaths, level time %.2f s\n", room.c_str(), run.frames(),
                  run.left() ? ("left for " + run.nextRoom()).c_str() : "still in the room", run.deaths(),
                  run.levelTime());
      code = run.left() ? 0 : 1;
    }
  }
  std::filesystem::remove_all(saveDir);
  return code;
}
