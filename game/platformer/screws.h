#pragma once
// Screws, the game's currency: the single screw Obj_Coin (worth 1) and the screw chest Obj_Chest
// (worth 20). The robot touching one adds its worth to the purse ("Data_Screws") and to the
// lifetime count ("Data_TotalScrews") in memory, with sparkles and a sound, and the pickup goes.
// The file gets the counts at the next save (the level exit's at the latest).
#include "engine/core/world.h"

namespace quorvel {

// What both pickups share: the pickup itself, by worth.
class ScrewPickup : public engine::Instance {
 public:
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
  virtual double worth() const = 0;
};

class Obj_Coin : public ScrewPickup {
 public:
  static constexpr double kImageSpeed = 0.3;  // sprite frames per frame, either way
  static constexpr double kTurn = 3;          // degrees per frame, either way
  double worth() const override { return 1; }
  void onCreate() override;
  void onStep() override;
  double DirToRot = kTurn;  // degrees per frame: 3 or -3
};

class Obj_Chest : public ScrewPickup {
 public:
  double worth() const override { return 20; }
  void onCreate() override;
};

}  // namespace quorvel
