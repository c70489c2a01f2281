#pragma once
// Arrow shooters and their arrows, the missile launchers and their missiles.
//
// Rules:
// - Shooters and launchers take no room parameters: their placed rotation (0, 90, 180 or 270,
//   read at creation) gives their direction. Their bodies are harmless.
// - The arrow shooter fires 3 frames after its creation and then every 1.67 s, robot or not. An
//   arrow flies in an arc (gravity 1, speed at most 25) and kills through the robot's contact
//   rules while its CanDmg is 1; in a plain block it stops and is harmless for good, keeping the
//   place and the angle it struck at (it falls no further). From 90 frames after the shot it fades and is gone below alpha 0.25; an
//   arrow leaving the room is gone at once.
// - A launcher fires while ready and the box gap to the robot is below its range (160 px, the
//   alpha 120 px); then it reloads (3.67 s, the alpha 150 frames). While no robot exists it is
//   ready at once, its reload cancelled. Frozen by the culling it keeps its reload where it was.
// - A missile leaves with its launcher's kick (by rotation 0 up 3, 90 left 3, 180 down 1, 270
//   right 3), offline: it spins and its upward kick decays, harmless, for 1.17 s (the alpha 35
//   frames). Then it homes: it turns toward the robot by at most 4.4 degrees a frame at 7.2 px a
//   frame (the alpha 4.1 and 6.65) and crushes the robot on touch (40/25/10/0, the alpha
//   45/25/10/0).
// - The homing missile bursts (sound and red flash) on the solid terrain once online, and at any
//   time on saws, lava, static spikes, the reality spikes and flames; popping spikes it passes.
//   The alpha missile passes everything and bursts silently 200 frames after launch.
// - Whatever else happens, a missile finds at the end of its every step whether a robot exists
//   and is gone without a trace when none does: one that has just killed goes in that very step.
#include <vector>

#include "engine/core/world.h"
#include "engine/gfx/colour.h"
#include "game/hazards/conventions.h"

namespace quorvel {

class oPlayer;
class oParAvatar;

// The arrow's launch direction by the shooter's placed rotation (degrees): up at 0, down at 180,
// 20 degrees above the horizontal to the right at -90/270 and to the left at 90/-270.
double arrowLaunchDirection(double rotation);

// A missile's launch kick by its launcher's placed rotation, px per frame (right and down
// positive).
struct LaunchKick {
  double hspeed = 0, vspeed = 0;
};
LaunchKick missileLaunchKick(double rotation);

class Obj_ArrowShooter : public engine::Instance {
 public:
  enum Timer { kShotTimer = 0 };
  static constexpr double kFrameSpeed = 0.25;
  static constexpr double kFirstShotSeconds = 0.1;
  static constexpr double kReloadSeconds = 1.67;
  static constexpr double kArrowDepth = 1;

  void onCreate() override;
  void onTimer(int n) override;
};

class Obj_Arrow : public engine::Instance {
 public:
  enum Timer { kFadeTimer = 0 };
  static constexpr double kLaunchSpeed = 14;  // px per frame
  static constexpr double kMaxSpeed = 25;     // px per frame
  static constexpr double kGravity = 1;       // px per frame per frame, downward
  static constexpr double kLifeFrames = 90;   // from the shot to the start of its fade
  static constexpr double kFadeStep = 0.1;    // alpha a frame
  static constexpr double kGoneBelow = 0.25;  // alpha

  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
  void onOutsideRoom() override { destroySelf(); }

  double CanDmg = 1;  // 1 while flying and lethal; 0 once stuck in a plain block
  double fade = 0;    // 1 once its 90 frames have run out: it fades
};

// What both missiles share: the offline phase, the turn toward the robot and the crush on touch.
class MissileBase : public engine::Instance {
 public:
  enum Timer { kOnlineTimer = 0, kBurstTimer = 1 };
  static constexpr double kSpin = 8;            // degrees a frame while offline
  static constexpr double kKickDecay = 0.02;    // px per frame per frame while rising
  void onEndStep() override;

  double Offline = 1;      // 1 during the launch phase, before homing
  double tx = 0, ty = 0;   // the robot's position taken for this frame's turn

 protected:
  // The offline phase's step: spin, and the upward kick decays.
  void offlineStep();
  // Going online: the kick stops; it faces the nearest avatar when there is one.
  void goOnline();
  // One homing step: turn toward the nearest avatar by at most maxTurn at speed; answers
  // whether one was there to home on.
  bool home(double maxTurn, double speed);
  // Crushes the nearest avatar on touch with the given blood.
  void crushOnTouch(ParticleCounts blood);
  // The living avatar nearest the missile, or nullptr (the kind looked up once: missiles ask
  // several times a frame).
  oParAvatar* target();

 private:
  engine::KindId avatarKind_ = engine::kNoKind;
};

class Obj_Misil : public MissileBase {
 public:
  static constexpr double kOfflineSeconds = 1.17;
  static constexpr double kMaxTurn = 4.4;  // degrees a frame
  static constexpr double kSpeed = 7.2;    // px per frame
  static constexpr int kTrailColour = engine::gfx::rgb(128, 128, 128);
  static constexpr int kBurstColour = engine::gfx::rgb(255, 0, 0);

  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
  // The burst: its sound, a small red flash above it, and it is gone.
  void burst();

 private:
  std::vector<engine::KindId> bursters_;  // what bursts it at any time
  engine::KindId solid_ = engine::kNoKind;
};

class Obj_MisilAlpha : public MissileBase {
 public:
  static constexpr double kOfflineFrames = 35;
  static constexpr double kBurstFrames = 200;
  static constexpr double kFrameSpeed = 0.12;
  static constexpr double kMaxTurn = 4.1;   // degrees a frame
  static constexpr double kSpeed = 6.65;    // px per frame
  static constexpr int kColour = engine::gfx::rgb(0, 0, 255);  // the trail and the burst

  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
};

// What both launchers share: readiness, range and reload.
class LauncherBase : public engine::Instance {
 public:
  enum Timer { kReloadTimer = 0 };
  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;

  double CanCreate = 1;  // 1 while ready to launch

 protected:
  struct Settings {
    const char* sprite;
    double frameSpeed, range, reloadFrames, missileDepth;
    engine::KindId missile;
  };
  virtual Settings settings() const = 0;
};

class Obj_MisilLauncher : public LauncherBase {
 public:
  static constexpr double kFrameSpeed = 0.25;
  static constexpr double kRange = 160;  // px of box gap
  static constexpr double kReloadSeconds = 3.67;
  static constexpr double kMissileDepth = 0;

 protected:
  Settings settings() const override;
};

class Obj_MisilLauncherAlpha : public LauncherBase {
 public:
  static constexpr double kFrameSpeed = 0.18;
  static constexpr double kRange = 120;  // px of box gap
  static constexpr double kReloadFrames = 150;
  static constexpr double kMissileDepth = -2002;

 protected:
  Settings settings() const override;
};

// Registers the kinds above (parents first) and the deadly ones among the robot's contacts.
void registerArrowsAndMissiles(engine::World& world);

}  // namespace quorvel
