#pragma once
// The five simplest enemies: the walker (the one enemy the robot can stomp), the patroller, the
// mortar with its lobbed bullets, the crawler that runs round the edges of blocks, and the star
// turret with its eight-bullet stars.
//
// Rules:
// - Walker, patroller, mortar, crawler and both bullets test for the robot themselves in their
//   step and end it with the crush kill (standard blood). The star turret's body is harmless.
// - The walker's only ground and wall is the plain block oBlock (and oBlockNoDeactivation, the
//   plain block that never sleeps, for walkers far from the view); it turns at blocks, at other
//   enemies (Obj_EnemyParent), at ledges and at push blocks beside it. A push block more than
//   32 px above its feet crushes it (blood, sound, not counted); a robot whose y is at most 3 px
//   below its box's top stomps it (the robot bounces as from a jump, blood, sound, and
//   "Data_EnemiesKilled" + 1); any other touch kills the robot.
// - The crawler keeps the surface it clings to on its right-hand side (its heading - 90), so it
//   goes clockwise round the outside of a block: it wraps round outer corners and climbs inner
//   ones. A push block more than 32 px above it, or an eye bullet, kills it with blood and sound.
// - The walker stands on its feet (its origin at the bottom of its box), the crawler and the
//   bullets on their centres, the mortar on its top-left corner.
// - Room parameters: the walker's `dir`, read at every step; the crawler's built-in direction,
//   which replaces the heading it picks at creation. The star turret's placed rotation is the
//   bearing of its first bullet.
// - None of them reacts to the robot's absence: they walk, pace, crawl and fire on, and their
//   bullets fly on. The bullets end on the solid terrain, saws and static spikes, and off the
//   view or the room.
// - Looks-only draws (blood and dust offsets) come from the effects stream; nothing here draws
//   from the play stream.
#include <string>

#include "engine/core/world.h"
#include "game/hazards/conventions.h"

namespace quorvel {

// Blood of a stomped or crushed walker.
inline constexpr ParticleCounts kWalkerBlood{15, 11, 7, 0};
// Dust of a mortar or star bullet that hits the terrain.
inline constexpr ParticleCounts kEnemyBulletDust{15, 7, 4, 0};

// The parent of the enemies: walkers turn at its instances and push blocks stop at them. Its
// creation sets nothing.
class Obj_EnemyParent : public engine::Instance {};

// The walker.
class Obj_Enemy0 : public Obj_EnemyParent {
 public:
  static constexpr double kImageSpeed = 0.32;   // frames per frame
  static constexpr double kLedgeLook = 6;       // px ahead where it still needs ground
  static constexpr double kStompReach = 3;      // px below its box's top a stomping robot's y may be
  static constexpr double kCrushHeight = 32;    // px above its y a push block's y must be to crush it
  static constexpr double kBloodSpread = 12;    // px either side of its previous position
  static constexpr double kBloodDepth = 10;

  double dir = -1;        // walking sense, -1 left, 1 right; room parameter read at every step
  double movespeed = 3;   // walking speed, px per frame
  double grav = 0.2;      // fall acceleration, px per frame per frame
  double hsp = 0;         // horizontal speed of this step, px per frame
  double vsp = 0;         // vertical speed, px per frame, down positive

  void onCreate() override;
  void onStep() override;
  void onOutsideRoom() override { destroySelf(); }

 private:
  void turnRound();
  // Red blood at its position of the start of the frame and the enemy death sound, then gone.
  void dieBleeding();
};

// The patroller: paces 160 px to the left of where it stands and back, through walls.
class Obj_Enemy1 : public engine::Instance {
 public:
  static constexpr double kImageSpeed = 0.4;
  static constexpr double kStep = 2;  // px a frame

  std::string Move = "L";     // "L" walking left, "R" walking right
  double Displacement = 0;    // px walked since the last turn
  double EndX = 160;          // length of one leg, px

  void onCreate() override;
  void onStep() override;

 private:
  // One pace of kStep px in the sense `s` (-1 or 1); the turn when the leg is done.
  void pace(double s, const char* next);
};

// The mortar: every 130 frames (the first after 30) lobs two bullets, one each way; it shows its
// warning frame over the 20 frames before each volley.
class Obj_Enemy2 : public engine::Instance {
 public:
  enum Timer { kVolleyTimer = 0 };
  static constexpr double kFirstVolley = 30;   // frames after creation
  static constexpr double kReload = 130;       // frames between volleys
  static constexpr double kWarning = 20;       // frames before a volley that show frame 1
  static constexpr double kMuzzleX = 8;        // px right of its x where the bullets start
  static constexpr double kBulletH = 2;        // px per frame, each way
  static constexpr double kBulletV = -4;       // px per frame, upward
  static constexpr double kBulletDepth = 9;

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
};

// The mortar's bullet: falls in an arc.
class Obj_Enemy2_Bullet : public engine::Instance {
 public:
  static constexpr double kGravity = 0.2;  // px per frame per frame

  void onCreate() override;
  void onStep() override;
  void onOutsideRoom() override { destroySelf(); }
  void onOutsideView() override { destroySelf(); }
};

// The crawler: runs at 3 px a frame round the edges of the solids it clings to.
class Obj_Enemy3 : public Obj_EnemyParent {
 public:
  static constexpr double kImageSpeed = 0.2;
  static constexpr double kSpeed = 3;         // px per frame, the built-in speed
  static constexpr double kCrushHeight = 32;  // px above its y a push block's y must be to crush it
  static constexpr double kBloodSpread = 12;
  static constexpr double kBloodDepth = 10;

  void onCreate() override;
  void onStep() override;

 private:
  // The corner rules: turns the heading (and moves it) where its surface ends or a wall stands
  // ahead; the built-in motion then carries it one speed along the heading.
  void followSurface();
  void dieBleeding();
};

// The star turret: every 90 frames (the first after 60) eight bullets in a star, each star
// turned 22.5 degrees from the one before.
class Obj_Enemy4 : public engine::Instance {
 public:
  enum Timer { kVolleyTimer = 0 };
  static constexpr double kFirstVolley = 60;
  static constexpr double kReload = 90;
  static constexpr int kBullets = 8;
  static constexpr double kGap = 45;       // degrees between bullets of one star
  static constexpr double kTurn = 22.5;    // degrees each star turns from the last
  static constexpr double kBulletSpeed = 4;
  static constexpr double kBulletDepth = 16;

  void onCreate() override;
  void onTimer(int n) override;
};

// The star turret's bullet: flies straight.
class Obj_Enemy4_Bullet : public engine::Instance {
 public:
  static constexpr double kImageSpeed = 0.2;

  void onCreate() override;
  void onStep() override;
  void onOutsideRoom() override { destroySelf(); }
  void onOutsideView() override { destroySelf(); }
};

// Registers the kinds above (the parent first) and the walker's room field `dir`.
void registerWalkersAndShooters(engine::World& world);

}  // namespace quorvel
