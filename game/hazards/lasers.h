#pragma once
// The laser turret, the thunder port and the hyper laser: three energy weapons that do all their
// work while drawn, after every step of the frame has moved the robot. Their bodies are harmless.
// The laser turret and the hyper laser aim at the nearest living avatar: "the robot" below.
//
// Rules:
// - Laser turret: every draw it keeps the aim it starts the frame with (LaserDirection), turns
//   toward its target by 3.8 x sin(target - aim) degrees (at most 3.8 a frame, slower as it
//   closes in, not at all with the target exactly behind) and, while the robot is nearer than
//   max_length, casts its ray along the aim of the start of the frame in 2-px steps. The ray ends
//   at the first point inside a solid's box not covered by a transparent block, or inside a
//   spike's box (a spark there), or inside the robot's box (a crush kill with the laser's blood);
//   otherwise at 268 px. Its target is the robot, or its rest angle StartDir while the robot is
//   absent or too far. The turret's sprite shows the aim of the start of the frame.
// - The rest angle is the room-given direction, read one frame after creation.
// - Thunder port: charges through its animation, then is Active for 50 frames, striking (a burn
//   kill and a 12-frame bolt) any robot within a box gap of 110 px; the window stays open after
//   a strike. Its glow brightens as it charges.
// - Hyper laser: its beam, out of the face its placed rotation turns to, is measured once at
//   creation up to the first beam-stopping kind (9999 px at most) and never changes. It cycles
//   60 frames idle, 50 charging (a warning band growing to the beam's width), 50 firing (the
//   beam burns a robot whose box meets it). It runs whether or not a robot exists. A hyper laser
//   turned off the right angles has no beam at all (rooms refuse such a rotation).
#include "engine/core/world.h"

namespace quorvel {

class oPlayer;
class oParAvatar;

class Obj_Laser : public engine::Instance {
 public:
  static constexpr double kTurnRate = 3.8;     // degrees a frame at most
  static constexpr double kRayStep = 2;        // px between the ray's sample points
  static constexpr double kSparkRadius = 4;    // px, where the ray meets a wall
  static constexpr double kEndRadius = 5;      // px, at the ray's end
  static constexpr double kBeamWidth = 3;      // px
  static constexpr double kBeamAlpha = 0.7;
  static constexpr double kSparkSpread = 1;    // px either side in x
  static constexpr double kSparkAngle = 45;    // degrees either side of 0

  enum Timer { kRestTimer = 0 };  // takes the room's direction as the rest angle

  void onCreate() override;
  void onTimer(int n) override;
  void onDraw() override;

  // Where the ray of this frame ended, and whether it reached anything (for tests and drawing).
  double rayEndX() const { return rayEndX_; }
  double rayEndY() const { return rayEndY_; }
  bool rayCast() const { return rayCast_; }

  double StartDir = 0;        // degrees: the rest angle
  double max_length = 270;    // px: reach of the ray and of the tracking
  double LaserDirection = 0;  // degrees: the aim of the start of this frame

 private:
  // Casts the ray along LaserDirection; answers how far it went (px from the turret). `robot`
  // is the living robot of this frame.
  double castRay(oParAvatar* robot);

  double rayEndX_ = 0, rayEndY_ = 0;
  // The kinds the ray meets, looked up once (every ray of every frame asks for them).
  engine::KindId solidKind_ = engine::kNoKind, clearKind_ = engine::kNoKind, spikeKind_ = engine::kNoKind;
  bool rayCast_ = false;
};

class Obj_ThunderPort : public engine::Instance {
 public:
  static constexpr double kChargeSpeed = 0.075;  // frames of animation a frame
  static constexpr double kChargedFrame = 12;    // shown while active
  static constexpr double kActiveFrames = 50;
  static constexpr double kReach = 110;          // px of box gap
  static constexpr double kGlowRadius = 126;     // px
  static constexpr int kGlowSegments = 32;
  static constexpr double kGlowAlphaLow = 0.1, kGlowAlphaSpan = 0.3;
  static constexpr double kBoltFrames = 12;
  static constexpr double kBoltRise = 10;        // px above the port where the bolt starts

  enum Timer { kActiveTimer = 1 };  // the end of the active window

  void onCreate() override;
  void onAnimationEnd() override;
  void onTimer(int n) override;
  void onDraw() override;

  double Active = 0;  // 1 during the 50 frames when it strikes
  double Attack = 0;  // set and consumed within one draw: a strike this frame
  double time = 0;    // frames left of the drawn bolt
  double PointX = 0, PointY = 0;  // where the last strike hit
};

class Obj_HyperLaser : public engine::Instance {
 public:
  static constexpr double kIdleFrames = 60;
  static constexpr double kEnergyStep = 2;    // a frame, up while charging and down while firing
  static constexpr double kFullEnergy = 100;
  static constexpr double kFadeEnergy = 20;   // the beam fades below this
  static constexpr double kHalfBand = 32;     // px: half the emitter and of the beam's band
  static constexpr int kMaxReach = 9999;      // px
  static constexpr int kBarFull = 0xFF00FF;   // magenta

  enum Timer { kIdleTimer = 0 };  // the idle wait before each charge; read as a countdown

  // The sides the emitter faces, by its placed rotation.
  enum class Side { Right, Up, Left, Down, None };

  void onCreate() override;
  void onDraw() override;
  Side side() const { return side_; }

  double Energy = 0;     // 0..100
  double Attacking = 0;  // 1 while firing
  double PointX = 0, PointY = 0;  // far corner of the beam, measured once at creation

 private:
  void measure();
  void drawWarning();
  void fire();
  void drawBar();

  Side side_ = Side::None;
};

// Registers the kinds above.
void registerLasers(engine::World& world);

}  // namespace quorvel
