#pragma once
// The alternate reality and the coloured platforms.
//
// Rules:
// - The alternate reality is on while an Obj_RealityChange_Controller exists. The reality button
//   toggles it in its end step; every respawn ends it (the death destroys the marker), so each
//   life starts in the normal reality.
// - The button acts only when placed unturned (rotation 0). A robot landing on it is thrown up at
//   his jump speed (nothing else of him changes: no sound, jump count or colour change); a push
//   block landing on it is thrown up at 14 px per frame and its rider lifted 14 px at once.
//   Otherwise its frame shows the state: 0 off, 1 on. A touch of the robot that lasts over
//   several frames (he walked into the button from the side) toggles once.
// - The reality floors and spikes take their shape in their step, so a toggle shows in the
//   drawing of the same frame and reaches the collisions from the next step.
// - A coloured platform is solid exactly while the colour cycle (PlatformActive: 0 red, 1 green,
//   2 blue) names its colour; each ground or wall jump of the robot advances the cycle, a death
//   leaves it alone. All three take the red sprite's outline as their shape.
#include "engine/core/world.h"
#include "game/platformer/terrain.h"

namespace quorvel {

// The marker: while one exists the alternate reality is on. It follows the robot and darkens
// everything drawn below its depth over the whole room.
class Obj_RealityChange_Controller : public engine::Instance {
 public:
  static constexpr double kDepth = -110;
  static constexpr int kShade = 0x404040;  // grey 64
  static constexpr double kShadeAlpha = 0.3;

  void onCreate() override;
  void onStep() override;
  void onDraw() override;
};

// Whether the alternate reality is on.
bool realityOn(engine::World& w);
// Turns the alternate reality on (a marker at (x, y)) or, when on, off.
void toggleReality(engine::World& w, double x, double y);

// The reality button.
class Obj_RealityChange : public engine::Instance {
 public:
  static constexpr double kBlockThrow = 14;  // px per frame up, and the rider's lift in px

  void onCreate() override;
  void onEndStep() override;

 private:
  bool robotTouching_ = false;  // the robot touched it in the last end step
};

// Floor of the alternate reality: a plain block's shape while the reality is on, nothing else.
class Obj_Floor_RealityChange : public oParSolid {
 public:
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

 private:
  void follow();
};

// Spikes of the alternate reality: the crush death while they have their shape.
class Obj_Spike_RealityChange : public engine::Instance {
 public:
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

 private:
  void follow();
};

// A coloured platform; its colour number is fixed by its kind.
class PlatformColorBase : public oParSolid {
 public:
  explicit PlatformColorBase(int colour, const char* sprite) : colour_(colour), sprite_(sprite) {}
  void onCreate() override;
  void onStep() override;
  void onDraw() override;
  bool solid() const { return mask_index != engine::kNoSprite; }

 private:
  void follow();
  int colour_;
  const char* sprite_;
};

class Obj_PlatformColor_Red : public PlatformColorBase {
 public:
  Obj_PlatformColor_Red() : PlatformColorBase(0, "Spr_PlatformColor_Red") {}
};
class Obj_PlatformColor_Green : public PlatformColorBase {
 public:
  Obj_PlatformColor_Green() : PlatformColorBase(1, "Spr_PlatformColor_Green") {}
};
class Obj_PlatformColor_Blue : public PlatformColorBase {
 public:
  Obj_PlatformColor_Blue() : PlatformColorBase(2, "Spr_PlatformColor_Blue") {}
};

// Registers the reality kinds and the coloured platforms (after the terrain and the push block).
void registerRealityKinds(engine::World& w);

}  // namespace quorvel
