#pragma once
// LevelRun: one level room played headless through the real game, for the recorder and the
// tests. The world is set up as the game sets itself up for a room started on its own
// (game/app/room_start.h): the sprite and sound manifests and the room files of a content
// folder, every kind, the widget and the game-wide controller, Story mode, the save's defaults
// held in memory (nothing is written), no rate prompt, no drawing and no sound. A level room is entered from a boot room with the play stream seeded from the
// room's name, as the real game seeds it under a recording.
//
//   LevelRun run(contentDir, tempDir);
//   run.enter("Room_C1_Lvl1");                 // the room has started; no frame ran in it yet
//   while (!run.left()) run.step(kKeyRight);   // frame 0, 1, ... of the level
//
// Rules:
// - Frame n stepped after enter() is frame n of a recording.
// - Once the room has changed (the door was reached, or anything else left the room) left()
//   holds, nextRoom() names where it went, and the time and deaths stay those of the level's
//   last frame: through the door, the clock and deaths the exit recorded in the frame the door
//   was reached (what the records, the medals and the HUD's last picture show).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "game/app/level_replay.h"

namespace quorvel {

class LevelRun {
 public:
  struct Position {
    double x = 0, y = 0;
  };

  // contentDir holds sprites/, sounds/ and rooms/; saveDir is where the game's save folder is
  // (nothing is written there: the save is held).
  LevelRun(const std::string& contentDir, const std::string& saveDir);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  // Enters the level room; false (and why in the log) when it does not load or is no level room.
  bool enter(const std::string& room);
  // Runs one frame with the keys held.
  void step(LevelKeys keys);

  // The robot's position, or nothing while there is none (between a death and the respawn).
  std::optional<Position> robot();
  // Whether the robot is dying: its death marker or death effect is in the room, or it is gone.
  bool dying();
  // Whether the level room has been left, and for which room.
  bool left() const { return left_; }
  const std::string& nextRoom() const { return nextRoom_; }
  const std::string& room() const { return room_; }
  // The level clock in seconds and the deaths, as the level controller counts them.
  double levelTime() const { return time_; }
  int deaths() const { return deaths_; }
  long frames() const { return frames_; }  // frames stepped since enter()

  engine::World& world() { return *world_; }

 private:
  void note();

  std::unique_ptr<engine::World> world_;
  HeldKeysInput input_;
  std::string room_, nextRoom_;
  bool left_ = false;
  double time_ = 0;
  int deaths_ = 0;
  long frames_ = 0;
  long exitsAtEntry_ = 0;  // the level exits counted before this room was entered
};

}  // namespace quorvel
