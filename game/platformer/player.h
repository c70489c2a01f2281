#pragma once
// oPlayer: the single-player robot. Its frame, in the engine's order of phases:
//   begin step  sense the ground and walls, take the zone's speed multiplier     (player.cpp)
//   timers      the cling's end, the machine gun's re-arming                     (player.cpp)
//   key release the self-destruct key; T teleports in a debug build              (player_keys.cpp)
//               (a slot with no keys here, a remote one, self-destructs at its step instead)
//   step        controls, speeds, cling, jumps, shots, dust, squash, statistics  (player_input.cpp)
//   contacts    deadly kinds kill, teleporters break the scarf                   (player_contacts.cpp)
//   end step    move pixel by pixel, vertical first; fall death; scarf           (player.cpp)
//   draw        scarf, then the pose                                             (player_draw.cpp)
// Speeds are px per frame; v is measured toward the gravity side (Gravedad), so a positive v
// falls whichever way gravity pulls. Every speed and gravity is the base value times the zone's
// multiplier m, recomputed each begin step. It is an avatar (avatar.h): the controls are its
// slot's (slot 1, the single player's keys and first gamepad, unless told otherwise); what kills
// on touch comes from the table of deadly kinds (deadly_kinds.h). Its running state (speeds, move
// state, ground and wall flags, gun, ammo) is declared as the kind's state fields, so the state
// hash and whatever samples a body read the same list.
#include <string>

#include "engine/core/world.h"
#include "game/platformer/avatar.h"
#include "game/platformer/death.h"
#include "game/platformer/guns.h"
#include "game/platformer/movement.h"
#include "game/platformer/trail.h"

namespace quorvel {

class oPlayer : public oParAvatar {
 public:
  // --- tuning at m = 1 (px, px per frame, frames) ---
  static constexpr double kGroundAccel = 1;
  static constexpr double kGroundFric = 2;
  static constexpr double kOilFric = 0.05;  // not scaled by m
  static constexpr double kAirAccel = 0.75;
  static constexpr double kAirFric = 0.1;
  static constexpr double kMaxH = 5.5;
  static constexpr double kMaxV = 9;
  static constexpr double kJumpHeight = 7;
  static constexpr double kGravRise = 0.5;
  static constexpr double kGravFall = 0.5;
  static constexpr double kGravSlide = 0.25;  // falling along a wall
  static constexpr double kClingTime = 4;     // never rescaled
  static constexpr double kSlowZone = 0.5;
  static constexpr double kBoostZone = 1.6;
  static constexpr double kFallMargin = 50;  // how far outside the room a fall kills
  static constexpr double kDepth = -83;

  // --- movement states (other kinds write these numbers), facings and timers ---
  enum MoveState : int { IDLE = 10, RUN = 11, JUMP = 12 };
  static constexpr int RIGHT = 1, LEFT = -1;
  enum Timer {
    kClingTimer = 0,    // the wall cling ends
    kGunRateTimer = 11  // the machine gun may fire again
  };

  // --- body ---
  double h = 0;  // horizontal speed, positive to the right
  double v = 0;  // vertical speed toward the gravity side
  GravitySide Gravedad = GravitySide::Down;  // Down or Up
  bool onGround = false;
  bool cLeft = false, cRight = false;  // a solid touches that side
  double m = 1;
  double groundAccel = kGroundAccel, groundFric = kGroundFric;
  double airAccel = kAirAccel, airFric = kAirFric;
  double maxH = kMaxH, maxV = kMaxV, jumpHeight = kJumpHeight;
  double gravRise = kGravRise, gravFall = kGravFall, gravSlide = kGravSlide;
  double clingTime = kClingTime;
  MoveState state = IDLE;
  int facing = RIGHT;
  double xscale = 1, yscale = 1;  // squash and stretch of the drawing
  bool canStick = true, sticking = false;
  engine::InstanceId platformTarget = engine::kNoone;  // the solid it landed on and stands on
  engine::InstanceId wallTarget = engine::kNoone;      // never changed by the robot
  double Distance = 0;         // 0.01 per pixel walked since creation
  double InitialDistance = 0;  // "Data_DistanceTravelled" at creation
  double TotalDistance = 0;

  // --- gun and the firing gate ---
  GunKind Gun = GunKind::None;
  double Bullets = 0;
  bool CanShoot = true;
  bool Jumping = false;  // from a jump until the jump key is released

  // --- the input flags, the slot's controls read at the start of every step ---
  bool kLeft = false, kRight = false, kJump = false, kJumpHold = false, kJumpRelease = false;

  // --- character (Scr_PlayerInitalizeSprites) ---
  std::string name;
  bool HasScarf = false;
  double IdleImageSpeed = 0, RunImageSpeed = 0;
  engine::SpriteId IdleSPR = engine::kNoSprite, RunSPR = engine::kNoSprite, MidJumpSPR = engine::kNoSprite,
                   UpJumpSPR = engine::kNoSprite, DownJumpSPR = engine::kNoSprite, SlideSPR = engine::kNoSprite;
  int ScarfLength = 0;
  int ScarfCol1 = 0, ScarfCol2 = 0;
  double ScarfX = 0, ScarfY = 0;

  // --- scarf ---
  int length = 0;
  double w1 = 0, w2 = 0;
  int c1 = 0, c2 = 0;
  double a1 = 0, a2 = 0;
  double xscatter = 0, yscatter = 0, xdrift = 0, ydrift = 0;
  Trail trail;  // empty without a scarf

  // --- events ---
  void onCreate() override;
  void onBeginStep() override;
  void onTimer(int n) override;
  void onKeyReleased(int key) override;
  void onStep() override;
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
  void onEndStep() override;
  void onDraw() override;
  void onAsync(const engine::AsyncEvent& e) override;

  // --- parts of the step and the drawing, public for the tests and the devices ---
  bool gravityUp() const { return Gravedad == GravitySide::Up; }
  // Reads the slot's controls of this frame into the input flags.
  void Scr_Inputs_GetKeys();
  // Fires the carried gun when the gate is open (airborne, off the walls, re-armed, not jumping,
  // rounds left, not on a jump booster).
  bool canFire();
  void fire();
  // The pose sprite for the present state, speed and surroundings; standing or running it also
  // takes that pose's animation speed (a jump keeps the speed it had).
  engine::SpriteId pose();
  // Where the body is drawn: the squash offset is added while standing.
  double drawY() const;
  // Destroys the robot by its own hand: a crush in the blood's own red.
  void selfDestruct();
  // The debug teleport: wakes everything, clears the checkpoints and asks for a position.
  void debugTeleport();

 private:
  void moveVertical();
  void moveHorizontal();
  void updateScarf();
  void jumpDust(double baseDirection);
  void playHop();
  int teleportXDialog_ = -1, teleportYDialog_ = -1;
  double teleportX_ = 0;
  bool teleportXOk_ = false;
};

// Advances the coloured-platform cycle: red, green, blue, red.
void advancePlatformCycle(engine::World& w);

// Registers the robot and the kinds round it (death marker, camera, respawn point and
// checkpoints, shots and gun pick-ups, devices, the companion). Needs the terrain, particles and
// hazards registered first.
void registerPlayerKinds(engine::World& w);

}  // namespace quorvel
