/*
 * Runs a party avatar frame by frame. The begin step senses floor and walls and rebuilds the
 * tuning, the step turns controls into the speeds h and v, and only the end step changes the
 * position. The ground and wall flags therefore hold one answer from the begin step through to the
 * drawing. Carried things are looked up in the world whenever needed; the avatar keeps no pointer
 * to one.
 */
#include "game/party/avatar.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/gfx/renderer.h"
#include "game/party/party_buttons.h"
#include "game/party/party_rooms.h"
#include "game/party/party_sound.h"
#include "game/party/party_state.h"
#include "game/party/roster.h"
#include "game/party/round.h"
#include "game/platformer/camera.h"
#include "game/platformer/deadly_kinds.h"
#include "game/platformer/devices.h"
#include "game/platformer/movement.h"
#include "game/platformer/particles.h"
#include "game/platformer/running.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;
namespace gfx = engine::gfx;

namespace {
constexpr const char* kMaskSprite = "sPlayerMask";  // the robot's box, whatever the pose
constexpr double kStretchX = 0.66, kStretchY = 1.33;
constexpr double kSquashRelax = 0.05;
constexpr double kDustSpread = 8, kDustAngle = 45;
constexpr double kRunFrameSpeed = 0.5;
constexpr double kSquashOffset = 4;  // px the squashed standing body is drawn lower, times 1 - yscale
constexpr double kCameraDepth = -2;
constexpr double kScarfPoints = 4;
}  // namespace

// CanPass also stops an instant return. If Player1 hands the bomb to Player2, Player2's own side
// of the same touch finds itself the victim, but CanPass is already false. The timer is only
// loaded here; setting CanPass again is left to its owner.
bool passBomb(std::string& Victim, bool& CanPass, double& passTimer, std::string_view self, std::string_view other) {
  if (Victim != self || !CanPass) return false;
  Victim = std::string(other);
  CanPass = false;
  passTimer = kBombPassFrames;
  return true;
}

bool dropJar(std::string& Picker, bool& CanPick, std::string_view self) {
  if (Picker != self) return false;
  CanPick = false;
  Picker = "None";
  return true;
}

void Obj_Multiplayer_Minigames_Player::setPlayer(std::string_view player) {
  Player = std::string(player);
  // A text that names no slot leaves slot unchanged, although Player already holds the new text.
  if (auto n = slotOfName(player)) slot = *n;
}

int partyLook(engine::World& w, int slot) {
  const PartyState* s = partyState(w);
  if (!s || !s->occupied(slot)) return 0;
  const int c = s->slot(slot).character;
  return isPartyCharacter(c) ? c : 0;
}

// Runs at creation and again from kLookTimer, when the slot has been set. If the second look has
// no scarf, the trail of the first stays in memory unused, since updating and drawing both ask
// HasScarf.
void Obj_Multiplayer_Minigames_Player::setUpLook() {
  engine::World& w = world();
  const int id = partyLook(w, slot);
  const PartyCharacter& c = partyCharacter(id);
  name = c.name;
  const engine::Assets& a = w.assets();
  IdleSPR = a.sprite(poseSprite(Pose::Idle, id));
  RunSPR = a.sprite(poseSprite(Pose::Run, id));
  MidJumpSPR = a.sprite(poseSprite(Pose::MidJump, id));
  UpJumpSPR = a.sprite(poseSprite(Pose::UpJump, id));
  DownJumpSPR = a.sprite(poseSprite(Pose::DownJump, id));
  SlideSPR = a.sprite(poseSprite(Pose::Slide, id));
  IdleImageSpeed = c.idleSpeed;
  HasScarf = c.scarf.has_value();
  ScarfCol = c.scarf.value_or(0xFFFFFF);
  if (HasScarf) {
    trail = TrailCreate(static_cast<int>(kScarfPoints), x, y);
    w1 = 3;
    w2 = 2;
    c1 = c2 = ScarfCol;
    xscatter = 2;
    yscatter = 5;
    xdrift = 0;
    ydrift = 3;
  }
  sprite_index = IdleSPR;
  image_speed = IdleImageSpeed;
}

void Obj_Multiplayer_Minigames_Player::onCreate() {
  engine::World& w = world();
  depth = kDepth;
  // Set before the drop, whose floor test needs a body shape; sprite_index is not chosen until
  // setUpLook at the end.
  mask_index = w.assets().sprite(kMaskSprite);
  timer[kLookTimer] = 1;
  timer[kLabelTimer] = kLabelFrames;
  // Dropped onto the floor below, by at most 100 px.
  for (int i = 0; i < kCreationDrop && !col::placeMeeting<oParSolid>(w, *this, x, y + 1); ++i) y += 1;
  if (!w.exists<oCamera>()) {
    if (auto* cam = w.create<oCamera>(x, y)) cam->depth = kCameraDepth;
  }
  // The view centred on the avatar within the room (the last avatar made decides).
  engine::View& view = w.view();
  // The outer max wins where the room is smaller than the view: a 640 px room under an 800 px view
  // gives an upper bound of -160, and the result is 0.
  view.x = std::max(0.0, std::min(x - view.portW / 2, w.roomWidth() - view.portW));
  view.y = std::max(0.0, std::min(y - view.portH / 2 - 16, w.roomHeight() - view.portH));
  // The look of character 0 until the slot is known.
  setUpLook();
}

bool Obj_Multiplayer_Minigames_Player::inCarriedGame() {
  const std::string& room = world().roomName();
  return room == minigameRoom("SuicideSquad") || room == minigameRoom("GiveMeMyJelly");
}

void Obj_Multiplayer_Minigames_Player::playHop() { playPartySound(world(), "S_Hop"); }

double Obj_Multiplayer_Minigames_Player::speedFactor() {
  engine::World& w = world();
  if (inCarriedGame()) {
    double f = 1;
    // With no carried thing on this avatar the factor stays 1; with several, the last one visited
    // decides.
    w.with<oParPartyCarried>([&](oParPartyCarried& c) {
      if (c.carriedBy(*this)) f = c.carrierFactor();
    });
    return f;
  }
  double f = 1;
  if (col::placeMeeting<Obj_Ralentizador>(w, *this, x, y)) f = kSlowZone;
  if (col::placeMeeting<Obj_Potenciador>(w, *this, x, y)) f = kFastZone;
  return f;
}

void Obj_Multiplayer_Minigames_Player::onBeginStep() {
  engine::World& w = world();
  const bool wasOnGround = onGround;
  onGround = OnGround(w, *this);
  // The test includes v = 0 because moveVertical has usually cleared v on the floor in the
  // previous end step. onGround starts false, so an avatar created standing gets this squash too.
  if (!wasOnGround && onGround && v >= 0) {
    yscale = 0.66;
    xscale = 1.33;
  }
  cLeft = col::placeMeeting<oParSolid>(w, *this, x - 1, y);
  cRight = col::placeMeeting<oParSolid>(w, *this, x + 1, y);

  m = speedFactor();
  // Everything is scaled from the constants, never from last frame's values, so factors do not
  // pile up and leaving a zone restores the tuning. Jump speed and gravity scale together: a full
  // jump loses its rise in 14 steps at factor 1 (7 / 0.5) and at 0.5 (3.5 / 0.25).
  groundAccel = kGroundAccel * m;
  groundFric = kGroundFric * m;
  airAccel = kAirAccel * m;
  airFric = kAirFric * m;
  maxH = kMaxH * m;
  maxV = kMaxV * m;
  jumpHeight = kJumpHeight * m;
  gravRise = kGravRise * m;
  gravFall = kGravFall * m;
  gravSlide = kGravSlide * m;
  // Must follow the scaling, which would overwrite the oil's friction. The pose is reset because
  // onStep ends JUMP on the ground only when a key runs the avatar or h reaches 0, and a long
  // glide on oil does neither.
  if (!inCarriedGame() && col::placeMeeting<Obj_Oil>(w, *this, x, y)) {
    groundFric = kOilFric;
    if (state == JUMP) state = IDLE;
  }
}

void Obj_Multiplayer_Minigames_Player::onTimer(int n) {
  if (n == kClingTimer) sticking = false;
  else if (n == kLookTimer) setUpLook();
}

void Obj_Multiplayer_Minigames_Player::onStep() {
  engine::World& w = world();
  readSlotControls();
  kLeft = controls.left;
  kRight = controls.right;
  kJump = controls.jump;
  kJumpHold = controls.jumpHold;
  kJumpRelease = controls.jumpRelease;

  // Until this is set, h and v are still 0, and that is what holds the avatar in place: onEndStep
  // applies both without asking CanMove.
  if (CanMove) {
    const double accel = onGround ? groundAccel : airAccel;
    const double fric = onGround ? groundFric : airFric;
    if (wallCling(onGround, cLeft, cRight, kLeft, kRight, canStick, sticking)) timer[kClingTimer] = clingTime;
    if (!onGround) {
      state = JUMP;
      // The slower slide gravity needs a wall and v >= 0, so brushing a wall while rising does not
      // lengthen the jump.
      const double g = ((cLeft || cRight) && v >= 0) ? gravSlide : v < 0 ? gravRise : gravFall;
      v = Approach(v, maxV, g);
    }
    if (const int took = runOnControls(h, kLeft, kRight, sticking, accel, fric, maxH)) {
      facing = took;
      if (onGround) state = RUN;
    }
    // Placed after the run, so RUN falls back to IDLE when h is still 0.
    if (onGround && h == 0) state = IDLE;

    // The direction blows the dust away from the surface pushed off: 0 is right from a left wall,
    // 180 left from a right wall, 90 up from the floor.
    auto hop = [&](double dustDirection) {
      xscale = kStretchX;
      yscale = kStretchY;
      playHop();
      jumpDust(dustDirection);
    };
    if (kJump && cLeft && !onGround) {
      hop(0);
      v = -jumpHeight * kWallJumpRise;
      // Set after runOnControls, so the push replaces the running speed. With walls on both sides
      // the next block runs as well and its h stands.
      h = wallJumpPush(-1, kLeft, jumpHeight, maxH);
    }
    if (kJump && cRight && !onGround) {
      hop(180);
      v = -jumpHeight * kWallJumpRise;
      h = wallJumpPush(1, kRight, jumpHeight, maxH);
    }
    if (kJump && onGround) {
      hop(90);
      v = -jumpHeight;
      // onGround still holds the begin step's answer, so the jump pose has to be set by hand for
      // this frame.
      state = JUMP;
    } else if (kJumpRelease) {
      // Skipped in the step a ground jump begins, so a press and release within one frame is not
      // cut at once.
      jumpCut(v, jumpHeight);
    }
    if (!onGround) {
      // Comes after the run, so in the air the wall overrules the held key and the avatar faces
      // away from it.
      if (cLeft) facing = RIGHT;
      if (cRight) facing = LEFT;
    }
  }

  auto& fx = w.effectsRng();
  // A threshold of 80 gives dust in about one step in five; 110 can never be exceeded and gives
  // none. Using the effects stream keeps dust from shifting the play stream's draws.
  if (state == RUN && fx.random(100) > Scr_Settings_NumbParticles(w, 80, 90, 95, 110)) {
    if (auto* d = w.create<oParticle>(x + fx.randomRange(-kDustSpread, kDustSpread), w.bbox(*this).bottom)) {
      d->depth = 0;
      d->setDirection(90 + fx.randomRange(-kDustAngle, kDustAngle));
    }
  }
  // A hop or landing relaxes once before it is first drawn, so 0.66 by 1.33 appears as 0.71 by
  // 1.28 and is back to 1 after seven steps.
  xscale = Approach(xscale, 1, kSquashRelax);
  yscale = Approach(yscale, 1, kSquashRelax);
}

void Obj_Multiplayer_Minigames_Player::jumpDust(double baseDirection) {
  engine::World& w = world();
  auto& rng = w.effectsRng();
  const int n = static_cast<int>(Scr_Settings_NumbParticles(w, 4, 3, 2, 0));
  const double bottom = w.bbox(*this).bottom;
  for (int i = 0; i < n; ++i) {
    auto* d = w.create<oParticle>(x + rng.randomRange(-kDustSpread, kDustSpread), bottom);
    if (!d) break;
    d->depth = 0;
    d->setDirection(baseDirection + rng.randomRange(-kDustAngle, kDustAngle));
  }
}

void Obj_Multiplayer_Minigames_Player::onContact(engine::KindId handledKind, engine::Instance& other) {
  engine::World& w = world();
  if (auto* them = dynamic_cast<Obj_Multiplayer_Minigames_Player*>(&other)) {
    // Either avatar may have died earlier in the same frame, and a dead one must neither give nor
    // receive the carried thing.
    if (them == this || !alive() || !them->alive()) return;
    w.with<oParPartyCarried>([&](oParPartyCarried& c) {
      if (c.carriedBy(*this)) c.carrierTouches(*this, *them);
    });
    return;
  }
  oParAvatar::onContact(handledKind, other);
}

void Obj_Multiplayer_Minigames_Player::killBy(DeathKind) { partyKill(world(), *this); }

// One whole pixel per step, ceil(|v|) steps; a solid in the way stops the fall or the rise.
void Obj_Multiplayer_Minigames_Player::moveVertical() {
  engine::World& w = world();
  // No fraction is carried over: v = 0.25 moves a whole pixel and 3.5 moves four. Testing every
  // pixel keeps a fast fall from jumping over a thin floor.
  for (int i = 0; i < std::fabs(v); ++i) {
    const double d = engine::sign(v);
    if (col::placeMeeting<oParSolid>(w, *this, x, y + d)) {
      v = 0;
      break;
    }
    y += d;
  }
}

void Obj_Multiplayer_Minigames_Player::onEndStep() {
  engine::World& w = world();
  moveVertical();
  moveAlongGround(w, *this, h);
  if (y > w.roomHeight() + kFallMargin) {
    // The room's rule (the round's elimination test) hears of it before the body goes.
    Scr_PlayerKill(w, *this, DeathKind::Fall);
    return;
  }
  if (HasScarf) updateScarf();
}

void Obj_Multiplayer_Minigames_Player::updateScarf() {
  // Runs after the movement, so a fall stopped this frame blows the scarf with v = 0.
  const ScarfWind wind = scarfWind(h, v, facing, jumpHeight);
  xdrift = wind.xdrift;
  ydrift = wind.ydrift;
  xscatter = wind.xscatter;
  yscatter = wind.yscatter;
  TrailBlow(world(), trail, x + facing, y, wind);
}

engine::SpriteId Obj_Multiplayer_Minigames_Player::pose() {
  switch (state) {
    case IDLE:
      image_speed = IdleImageSpeed;
      return IdleSPR;
    case RUN:
      image_speed = kRunFrameSpeed;
      return RunSPR;
    case JUMP: {
      // Close to a floor the mid-air pose is withheld: v = 0.5 with a solid 2 px below gives
      // DownJumpSPR, v = -0.5 gives UpJumpSPR. Exactly 0 keeps MidJumpSPR.
      const bool landing = v != 0 && col::placeMeeting<oParSolid>(world(), *this, x, y + 2);
      engine::SpriteId s = (v >= -1 && v <= 1 && !landing) ? MidJumpSPR : v <= 0 ? UpJumpSPR : DownJumpSPR;
      // Wall contact outranks the choice above, even while rising.
      if (cLeft || cRight) s = SlideSPR;
      return s;
    }
  }
  return sprite_index;
}

void Obj_Multiplayer_Minigames_Player::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  g.setColour(PlayerSlotColor(slot));
  g.setAlpha(kHaloAlpha);
  g.drawCircle(x, y, kHaloRadius, false);
  // Alpha, colour and later the text alignment are renderer state, so each is put back for
  // whatever draws next.
  g.setAlpha(1);
  g.setColour(gfx::kWhite);
  if (HasScarf) TrailDraw(w, trail, w1, w2, c1, c2, image_alpha, image_alpha);
  sprite_index = pose();
  // On the ground a yscale of 0.71 lowers the body by 1.16 px and 1.28 raises it by 1.12; in the
  // air there is no shift.
  const double drawY = onGround ? y + kSquashOffset * (1 - yscale) : y;
  g.drawSprite(sprite_index, image_index, x, drawY, facing * xscale, yscale, 0, gfx::kWhite, image_alpha);
  if (timer[kLabelTimer] > 1) {
    usePartyFont(w);
    g.setHAlign(gfx::HAlign::Centre);
    g.setVAlign(gfx::VAlign::Middle);
    g.drawText(x, y - kLabelRise, Player);
    g.setHAlign(gfx::HAlign::Left);
    g.setVAlign(gfx::VAlign::Top);
  }
}

void registerPartyAvatar(engine::World& w) {
  auto& k = w.kinds();
  k.add<oParPartyCarried>("oParPartyCarried");
  const engine::KindId kind = k.add<Obj_Multiplayer_Minigames_Player, oParAvatar>("Obj_Multiplayer_Minigames_Player");
  addDeadlyContacts(w, kind);
  // This pair brings avatars to the touch branch of onContact; without it neither bomb nor jar
  // would react.
  k.contact<Obj_Multiplayer_Minigames_Player, Obj_Multiplayer_Minigames_Player>();
  k.stateField("h", &Obj_Multiplayer_Minigames_Player::h);
  k.stateField("v", &Obj_Multiplayer_Minigames_Player::v);
  k.stateField("m", &Obj_Multiplayer_Minigames_Player::m);
  k.stateField("state", &Obj_Multiplayer_Minigames_Player::state);
  k.stateField("facing", &Obj_Multiplayer_Minigames_Player::facing);
  k.stateField("onGround", &Obj_Multiplayer_Minigames_Player::onGround);
  k.stateField("cLeft", &Obj_Multiplayer_Minigames_Player::cLeft);
  k.stateField("cRight", &Obj_Multiplayer_Minigames_Player::cRight);
  k.stateField("canStick", &Obj_Multiplayer_Minigames_Player::canStick);
  k.stateField("sticking", &Obj_Multiplayer_Minigames_Player::sticking);
  k.stateField("CanMove", &Obj_Multiplayer_Minigames_Player::CanMove);
}

}  // namespace quorvel
