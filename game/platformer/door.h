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

}  // namespace quorvel
