#pragma once
// The level's doors. Obj_Door is the exit: the robot touching it finishes the level, in this
// order: best time, fewest deaths (not in "Hardcore"), medal, completion, the rate timer parked
// when the rate question is on, one save of the file, then the way on (the rate prompt when it is
// due, the challenge selector after the last level play reaches, else the next level of the room
// order). Obj_DoorEnter marks where the level begins and only animates.
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

// The room the last level play reaches; its exit returns to the challenge selector.
inline constexpr std::string_view kLastLevelRoom = "Room_C8_Lvl8";
inline constexpr std::string_view kRateQuestionRoom = "Room_RateQuestion";
inline constexpr std::string_view kMenuRoom = "Room_Menu";

class Obj_Door : public engine::Instance {
 public:
  static constexpr double kImageSpeed = 0.55;  // sprite frames per frame
  void onCreate() override;
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
  // The exit as the robot's touch runs it; once per visit.
  void exitLevel();

 private:
  bool exited_ = false;
};

class Obj_DoorEnter : public engine::Instance {
 public:
  void onCreate() override;
};

// The last level exit of the run, as the exit recorded it: the level clock and the deaths of the
// frame the door was reached, the values the records and medals are judged on and the HUD shows
// last. Tools and the replay read it after the room has gone.
struct LevelExit {
  std::string room;   // the level room left; "" before any exit
  double clock = 0;   // s: the level clock (the countdown's value in "TimeTrial")
  int deaths = 0;
  long count = 0;     // exits so far this run, so a reader can tell a new one
};
const LevelExit& lastLevelExit(engine::World& w);

}  // namespace quorvel
