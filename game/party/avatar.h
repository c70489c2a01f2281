#pragma once
// Obj_Multiplayer_Minigames_Player: the body of one player slot in a minigame room. The round
// (round.h) makes one per occupied slot; it runs, jumps, clings to and jumps off walls with the
// robot's feel (the shared rules of running.h), but has no guns, no gravity side and no
// statistics. Its frame:
//   begin step  sense the ground and walls, take the frame's speed factor and scale the tuning
//   timers      the cling's end (0), the character's look one frame after creation (11);
//               timer 10 (210 at creation) is the name label's counter and has no handler
//   step        the slot's controls; while it may move: cling, gravity, run, wall and ground
//               jumps, the jump cut, facing; running dust and the squash's relaxing always
//   contacts    another avatar: the touch rules of the carried thing (the bomb, the jar)
//   end step    move pixel by pixel, vertical then horizontal with slopes; the fall out; scarf
//   draw        halo in the slot's colour, scarf, pose, the slot name for its first seconds
//
// Rules:
// - It steers through its slot's controls (controlsOf): a local key group and pad, or what a
//   LAN host writes for a remote player. A slot without a source stands.
// - It stands still (neither moves nor falls) until the round sets CanMove.
// - Avatars pass through one another.
// - The speed factor m: in the carried games the carrier's own factor (the bomb's 1.5, the jar's
//   0.6) and 1 for the others, zones ignored; elsewhere 0.5 in a slow zone, 1.6 in a fast one
//   (fast wins), 1 outside. Oil (outside the carried games) brakes by 0.05 unscaled and ends the
//   jump pose at once.
// - Falling more than 50 px below the room it dies by a fall through the death protocol: the
//   room's rule (a round's) hears of it before the body goes, cameras shake, the marker plays
//   the fall sound. Hazards kill it with the party kill effect (round.h).
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "game/platformer/avatar.h"
#include "game/platformer/trail.h"

namespace quorvel {

class Obj_Multiplayer_Minigames_Player;

// The thing an avatar may carry in the games that have one (the bomb, the jar). The avatar asks
// the room's carried things whether it carries one (its speed factor) and tells them when its
// carrier touches another avatar.
class oParPartyCarried : public engine::Instance {
 public:
  // Whether `a` carries it.
  virtual bool carriedBy(const Obj_Multiplayer_Minigames_Player& a) const = 0;
  // The carrier's speed factor.
  virtual double carrierFactor() const = 0;
  // The carrier touches another avatar (each of the two touching runs this for itself).
  virtual void carrierTouches(Obj_Multiplayer_Minigames_Player& carrier, Obj_Multiplayer_Minigames_Player& other) = 0;

 protected:
  oParPartyCarried() = default;
};

// The touch rules of the carried things, for the bomb and the jar.
// The bomb passes from its victim `self` to `other` when it may pass: victim = other, no passing
// again until its timer (20 frames) lets it. Answers whether it passed.
inline constexpr double kBombPassFrames = 20;
bool passBomb(std::string& Victim, bool& CanPass, double& passTimer, std::string_view self, std::string_view other);
// The jar is dropped by its picker `self` at any touch: nobody picks it, and it may not be
// picked until it is home. Answers whether it was dropped.
bool dropJar(std::string& Picker, bool& CanPick, std::string_view self);

class Obj_Multiplayer_Minigames_Player : public oParAvatar {
 public:
  // --- tuning at m = 1 (px, px per frame, frames) ---
  static constexpr double kGroundAccel = 1, kGroundFric = 2, kAirAccel = 0.75, kAirFric = 0.1;
  static constexpr double kMaxH = 5.5, kMaxV = 9, kJumpHeight = 7;
  static constexpr double kGravRise = 0.5, kGravFall = 0.5, kGravSlide = 0.25;
  static constexpr double kClingTime = 4;  // never scaled
  static constexpr double kOilFric = 0.05;  // never scaled
  static constexpr double kSlowZone = 0.5, kFastZone = 1.6;
  static constexpr double kFallMargin = 50;     // px below the room a fall kills
  static constexpr double kCreationDrop = 100;  // px it may drop onto a floor at creation
  static constexpr double kLabelFrames = 210;
  static constexpr double kHaloRadius = 24, kHaloAlpha = 0.2;
  static constexpr double kLabelRise = 40;  // px above the avatar
  static constexpr double kDepth = -83;

  enum MoveState : int { IDLE = 10, RUN = 11, JUMP = 12 };
  static constexpr int RIGHT = 1, LEFT = -1;
  enum Timer { kClingTimer = 0, kLabelTimer = 10, kLookTimer = 11 };

  // --- set by the round right after creation ---
  std::string Player = "Player1";  // its slot's text (slot mirrors it)
  int CPU = 0;                     // the slot's CPU flag (always 0)
  int LAN = 0;                     // 1 for a remote player on a LAN host
  int ID = -1;                     // a LAN host's connection of the slot's client

  // --- body ---
  bool CanMove = false;  // set when the round's countdown ends
  double h = 0, v = 0;   // px per frame, v > 0 down
  bool onGround = false, cLeft = false, cRight = false;
  double m = 1;  // the frame's speed factor
  double groundAccel = kGroundAccel, groundFric = kGroundFric, airAccel = kAirAccel, airFric = kAirFric;
  double maxH = kMaxH, maxV = kMaxV, jumpHeight = kJumpHeight;
  double gravRise = kGravRise, gravFall = kGravFall, gravSlide = kGravSlide;
  double clingTime = kClingTime;
  MoveState state = IDLE;
  int facing = RIGHT;
  double xscale = 1, yscale = 1;  // squash and stretch of the drawing
  bool canStick = true, sticking = false;
  bool kLeft = false, kRight = false, kJump = false, kJumpHold = false, kJumpRelease = false;

  // --- look (character 0's until the look set-up one frame after creation) ---
  std::string name;
  engine::SpriteId IdleSPR = engine::kNoSprite, RunSPR = engine::kNoSprite, MidJumpSPR = engine::kNoSprite,
                   UpJumpSPR = engine::kNoSprite, DownJumpSPR = engine::kNoSprite, SlideSPR = engine::kNoSprite;
  bool HasScarf = false;
  int ScarfCol = 0xFFFFFF;
  double IdleImageSpeed = 0;
  Trail trail;  // empty without a scarf
  double w1 = 0, w2 = 0;
  int c1 = 0xFFFFFF, c2 = 0xFFFFFF;
  double xscatter = 0, yscatter = 0, xdrift = 0, ydrift = 0;

  // Sets the slot from a "PlayerN" text (the slot keeps 1 for any other text).
  void setPlayer(std::string_view player);
  // Takes the look of the slot's character (partyLook).
  void setUpLook();
  // The pose sprite for the present state (taking the idle and run frame speeds).
  engine::SpriteId pose();

  void onCreate() override;
  void onBeginStep() override;
  void onTimer(int n) override;
  void onStep() override;
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
  void onEndStep() override;
  void onDraw() override;
  // The minigames' hazards and the table's deadly kinds kill it with the party kill effect.
  void killBy(DeathKind kind) override;

 protected:
  // Whether this room is a game of carried things (the bomb's, the jar's): there the carrier's
  // factor stands in for the zones, and oil does nothing.
  virtual bool inCarriedGame();
  // The hop sound of a ground or wall jump.
  virtual void playHop();

 private:
  double speedFactor();
  void jumpDust(double baseDirection);
  void moveVertical();
  void updateScarf();
};

// The character a slot's body looks like: its character in the party state; character 0 with no
// party state, for a slot that plays no character there, or a number off the roster.
int partyLook(engine::World& w, int slot);

// Registers the avatar and the carried things' parent.
void registerPartyAvatar(engine::World& w);

}  // namespace quorvel
