#pragma once
// Obj_Mesg_RateQuestion: the rate-the-game prompt, the one instance of Room_RateQuestion, shown
// between two levels once enough level play has passed. Its three answers (NOT NOW, NEVER, YES)
// are widget buttons whose actions record the decision and go on to the next level.
//   create  the widget with the message style and the three answers; every sound stopped and
//           the level music forgotten, so the next level starts its music afresh
//   draw    the message, wrapped 40 px short of the room's width
#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

class Obj_Mesg_RateQuestion : public engine::Instance {
 public:
  static constexpr int kMessageTextId = -9;
  void onCreate() override;
  void onDraw() override;
};

void registerRateQuestion(engine::World& w);

}  // namespace quorvel
