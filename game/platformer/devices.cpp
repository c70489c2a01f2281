/*
 * Pushes, flips and moves the robot by writing straight into its fields: speeds h and v, position,
 * state and gravity side. The spring works in the end step, after the step in which the jumper,
 * the gravity switch and the teleporters test their overlap with the robot. What a device must
 * remember between frames is held in its own flags and timers, which teleporters also set on the
 * others of their kind and jumpers read from each other. The slow, boost and oil zones only set up
 * their looks here. registerDeviceKinds must have run in a world before its rooms can name these
 * kinds.
 */
#include "game/platformer/devices.h"

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "game/core/save_keys.h"
#include "game/core/sound.h"
#include "game/platformer/blocks.h"
#include "game/platformer/camera.h"
#include "game/platformer/deadly_kinds.h"
#include "game/platformer/geometry.h"
#include "game/platformer/movers.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
constexpr const char* kSprSlow = "Spr_Ralentizador";
constexpr const char* kSprBoost = "Spr_Potenciador";
constexpr const char* kSprOil = "Spr_Oil";
constexpr const char* kSprSpring = "sSpring";
constexpr const char* kSprJumper = "Spr_Jumper";
constexpr const char* kSprGravity = "Spr_GravityChange";
constexpr const char* kSndSpring = "S_Saltador";
constexpr double kDustDepth = 0;

// The frame of the gravity switch for each side it shows.
double gravityFrame(GravitySide side) {
  switch (side) {
    case GravitySide::Up:
      return 0;
    case GravitySide::Down:
      return 1;
    case GravitySide::Right:
      return 2;
    case GravitySide::Left:
      break;
  }
  return 3;
}
}  // namespace

// --- zones ---

void Obj_Ralentizador::onCreate() {
  sprite_index = world().assets().sprite(kSprSlow);
  image_speed = kImageSpeed;
}
void Obj_Potenciador::onCreate() { sprite_index = world().assets().sprite(kSprBoost); }
void Obj_Oil::onCreate() { sprite_index = world().assets().sprite(kSprOil); }

// --- spring ---

oSpring::Face oSpring::faceOf(double angle) {
  // Wrapping first lets a placed rotation of -90 match: cycle(-90, 0, 360) is 270, so the face is
  // Right. A rotation between the four right angles gives None, and such a spring throws nothing.
  const double a = cycle(angle, 0, 360);
  if (engine::realEq(a, 0)) return Face::Up;
  if (engine::realEq(a, 180)) return Face::Down;
  if (engine::realEq(a, 90)) return Face::Left;
  if (engine::realEq(a, 270)) return Face::Right;
  return Face::None;
}

void oSpring::onCreate() { sprite_index = world().assets().sprite(kSprSpring); }

namespace {
// The one-pixel step from a body toward the given face.
void stepToward(oSpring::Face f, double& dx, double& dy) {
  // Exactly one of dx and dy is non-zero for a real face, which throwBlock relies on to choose its
  // axis. Up is -1 because y grows downward.
  dx = f == oSpring::Face::Left ? -1 : f == oSpring::Face::Right ? 1 : 0;
  dy = f == oSpring::Face::Up ? -1 : f == oSpring::Face::Down ? 1 : 0;
}
}  // namespace

void oSpring::onEndStep() {
  const Face face = faceOf(image_angle);
  if (face == Face::None) return;
  // The robot goes first: throwBlock may shift it by 14 px, which would change the touch that
  // throwRobot tests.
  throwRobot(face);
  throwBlock(face);
}

void oSpring::throwRobot(Face face) {
  engine::World& w = world();
  double dx = 0, dy = 0;
  stepToward(face, dx, dy);
  // The spring is tested one pixel toward its face, so a robot resting against that side counts
  // although the shapes do not overlap.
  auto* p = col::instancePlace<oPlayer>(w, *this, x + dx, y + dy);
  if (!p) return;
  // Toward the face on screen, whichever way the robot's gravity pulls (v counts toward it).
  const double up = p->gravityUp() ? 1 : -1;
  switch (face) {
    case Face::Up:
      // With a jumpHeight of 10 and gravity pulling down, up is -1 and v becomes -20; with gravity
      // pulling up, v becomes 20. Both move the robot up the screen. The sideways cases need no
      // such sign, as h does not depend on gravity.
      p->v = up * kVerticalThrow * p->jumpHeight;
      break;
    case Face::Down:
      p->v = -up * kVerticalThrow * p->jumpHeight;
      break;
    case Face::Left:
      p->h = -kSidewaysThrow * p->jumpHeight;
      break;
    case Face::Right:
      p->h = kSidewaysThrow * p->jumpHeight;
      break;
    case Face::None:
      return;
  }
  Scr_CameraShake(w, p->slot);  // the thrown body's pad rumbles
  const engine::SoundId s = w.assets().sound(kSndSpring);
  // The throw repeats in every end step of a touch, so without this test the sound would start
  // again each frame.
  if (!w.audio().isPlaying(s)) playEffect(w, s);
  dust();
}

void oSpring::throwBlock(Face face) {
  engine::World& w = world();
  double dx = 0, dy = 0;
  stepToward(face, dx, dy);
  auto* b = col::instancePlace<oPushBlock>(w, *this, x + dx, y + dy);
  if (!b) return;
  // Only the thrown axis is written; the block keeps its speed on the other. For Right, dx is 1
  // and h becomes 14, and a robot one pixel to the right of the block has 14 added to its x.
  if (dx != 0) b->h = dx * kBlockThrow;
  else b->v = dy * kBlockThrow;
  // The robot on the thrown side of the block goes with it at once.
  if (auto* p = col::instancePlace<oPlayer>(w, *b, b->x + dx, b->y + dy)) {
    p->x += dx * kBlockThrow;
    p->y += dy * kBlockThrow;
  }
  dust();
}

void oSpring::dust() {
  engine::World& w = world();
  auto& fx = w.effectsRng();
  // The count follows the player's particle setting, and a count of 0 skips the loop.
  const int n = static_cast<int>(Scr_Settings_NumbParticles(w, 8, 5, 3, 0));
  for (int i = 0; i < n; ++i) {
    // An offset of 8 plus a spread of 8 either side puts the dust between x and x + 16. Its place
    // and its direction are the same whichever way the spring faces.
    auto* d = w.create<oParticle>(x + kDustOffset + fx.randomRange(-kDustSpread, kDustSpread), y);
    if (!d) break;
    d->depth = kDustDepth;
    d->setDirection(fx.randomRange(kDustLow, kDustHigh));
  }
}

// --- jumper ---

void Obj_Jumper::onCreate() {
  sprite_index = world().assets().sprite(kSprJumper);
  image_speed = kImageSpeed;
}

void Obj_Jumper::onStep() {
  engine::World& w = world();
  auto* p = w.first<oPlayer>();
  // Leaving the booster, or having no robot in the world, ends the stay, so the next entry counts
  // a new jump.
  if (!p || !col::instanceMeets(w, *this, 0, 0, *p)) {
    counted_ = false;
    return;
  }
  // Returns without clearing counted_: letting go of the key and pressing it again inside the same
  // booster adds no second jump.
  if (!(p->kJump || p->kJumpHold || p->kJumpRelease)) return;
  // Since v counts toward the robot's gravity, the minus sign lifts it away from its floor under
  // either gravity side. A jumpHeight of 10 gives -12.
  p->v = -(p->jumpHeight + kExtraRise);
  p->state = oPlayer::JUMP;
  p->Jumping = true;
  // The boost holds every frame; the statistics count one jump for the stay, also when the stay
  // runs on from one booster into the next.
  if (!counted_) {
    // Looks at every booster touching the robot where it stands now. This one may be in the list
    // too, but its own flag is still false here and changes nothing.
    for (engine::Instance* other : col::instancePlaceList(w, *p, p->x, p->y, w.kinds().id<Obj_Jumper>()))
      if (static_cast<Obj_Jumper*>(other)->counted_) counted_ = true;
  }
  if (!counted_) {
    setSave(w, Key::Data_TotalJumps, saveNumber(w, Key::Data_TotalJumps) + 1);
    counted_ = true;
  }
}

// --- gravity switch ---

void Obj_GravityChange::onCreate() {
  sprite_index = world().assets().sprite(kSprGravity);
  // The sprite must not animate, because its frame is what shows the side; onTimer picks that
  // frame.
  image_speed = 0;
  CanChange = false;
  timer[kArmTimer] = kArmFrames;
}

void Obj_GravityChange::onTimer(int n) {
  if (n != kArmTimer) return;
  // Set even when Type proves unusable; onStep also needs side_, and that is what keeps such a
  // switch inert.
  CanChange = true;
  const auto side = gravitySideFromName(Type);
  if (!side) {
    world().log().warning("devices.gravity_type", "DEVICES: gravity switch in room " + world().roomName() +
                                                      " has Type \"" + Type + "\"; it gives no gravity");
    side_.reset();
    return;
  }
  // The frame is set before the side is judged, so a "Left" or "Right" switch still shows its own
  // picture while giving nothing.
  image_index = gravityFrame(*side);
  if (*side == GravitySide::Up || *side == GravitySide::Down) side_ = side;
  else {
    side_.reset();
    world().log().warning("devices.gravity_side", "DEVICES: gravity switch in room " + world().roomName() +
                                                      " gives side " + Type + ", which the robot cannot move by; it "
                                                      "is left inert");
  }
}

void Obj_GravityChange::onStep() {
  if (!CanChange || !side_) return;
  engine::World& w = world();
  auto* p = w.first<oPlayer>();
  if (!p || !col::instanceMeets(w, *this, 0, 0, *p)) return;
  // Without this return a robot staying inside the switch would have its v set to 0 in every step
  // and could neither fall nor jump out.
  if (p->Gravedad == *side_) return;
  // The sign of v is read against gravity, so a speed kept through the flip would turn round on
  // screen: a fall at 5 would become a rise at 5.
  p->v = 0;
  p->Gravedad = *side_;
}

// --- teleporters ---

engine::KindId Obj_TeleporterW0::ownKind() const { return world().kinds().id<Obj_TeleporterW0>(); }
engine::KindId Obj_TeleporterW1::ownKind() const { return world().kinds().id<Obj_TeleporterW1>(); }

void TeleporterBase::onCreate() {
  sprite_index = world().assets().sprite(spriteName());
  image_speed = kImageSpeed;
  canTP = true;
}

void TeleporterBase::onStep() {
  engine::World& w = world();
  if (!canTP) return;
  auto* p = w.first<oPlayer>();
  if (!p || !col::instanceMeets(w, *this, 0, 0, *p)) return;
  const engine::KindId kind = ownKind();
  // Wakes the whole kind before it is listed, so that a sleeping teleporter can be the destination
  // and is disarmed with the rest.
  w.activateKind(kind);
  TeleporterBase* dest = this;
  double best = 0;
  for (engine::Instance* i : w.all(kind)) {
    auto* t = static_cast<TeleporterBase*>(i);
    // The destination is disarmed as well, otherwise it would send the robot back at its next
    // step. A robot still standing on it when the kind re-arms is sent again.
    t->canTP = false;
    t->timer[kRearmTimer] = kRearmFrames;
    const double d = engine::pointDistance(x, y, t->x, t->y);
    // Only a clearly greater distance replaces the choice: with distances 0, 300 and 300 the first
    // 300 wins. A lone teleporter never passes the test and stays its own destination.
    if (d > best + engine::kRealTolerance) {
      best = d;
      dest = t;
    }
  }
  p->x = dest->x;
  p->y = dest->y;
}

void TeleporterBase::onTimer(int n) {
  if (n != kRearmTimer) return;
  engine::World& w = world();
  const engine::KindId kind = ownKind();
  w.activateKind(kind);
  for (engine::Instance* i : w.all(kind)) {
    auto* t = static_cast<TeleporterBase*>(i);
    t->canTP = true;
    // Clears the timers of the whole kind, so that one expiry serves for all and no leftover timer
    // re-arms the kind early after a later send.
    t->timer[kRearmTimer] = -1;
  }
}

void registerDeviceKinds(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Ralentizador>("Obj_Ralentizador");
  k.add<Obj_Potenciador>("Obj_Potenciador");
  k.add<Obj_Oil>("Obj_Oil");
  k.add<oSpring>("oSpring");
  k.add<Obj_Jumper>("Obj_Jumper");
  k.add<Obj_GravityChange>("Obj_GravityChange");
  k.requiredField("Type", &Obj_GravityChange::Type);
  // The robot moves only by "Up" or "Down": a room giving any other side is refused.
  k.blockCheck<Obj_GravityChange>([](const engine::ParamBlock& block) {
    std::vector<engine::BlockProblem> out;
    const engine::Value* type = engine::findParam(block, "Type");
    // Judges text values only and matches exact case, so "up" is reported. A block without Type
    // passes here, since requiredField covers that case.
    if (type && type->isString() && type->str() != "Up" && type->str() != "Down")
      out.push_back({"Type", "\"" + type->str() + "\" is no gravity side (\"Up\" or \"Down\")"});
    return out;
  });
  k.add<Obj_TeleporterW0>("Obj_TeleporterW0");
  k.add<Obj_TeleporterW1>("Obj_TeleporterW1");
  registerRealityKinds(w);
  addDeadlyKind<Obj_Spike_RealityChange>(w, {.death = DeathKind::Crush, .rank = ContactRank::RealitySpikes});
  registerMovers(w);
  registerPushBlock(w);
  registerBlocks(w);
}

}  // namespace quorvel
