#include "game/platformer/particles.h"

#include "engine/base/mathutil.h"
#include "engine/motion/motion.h"
#include "game/core/save_keys.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace {
// A particle that bounces keeps this share of its speed.
constexpr double kBounceKeep = 0.25;

double randomSign(engine::Rng& rng) { return rng.irandom(1) == 0 ? -1.0 : 1.0; }

}  // namespace

double Scr_Settings_NumbParticles(engine::World& world, double high, double medium, double low, double off) {
  // An absent or damaged key reads as its default, 3.
  const double setting = saveNumber(world, Key::Sys_Particles);
  if (engine::realEq(setting, 2)) return medium;
  if (engine::realEq(setting, 1)) return low;
  if (engine::realEq(setting, 0)) return off;
  return high;
}

// ------------------------------------------------------------------ shared

void ParticleBase::setUpLook(std::string_view sprite, double scaleLo, double scaleHi) {
  auto& rng = world().effectsRng();
  sprite_index = world().assets().sprite(sprite);
  const double s = rng.randomRange(scaleLo, scaleHi);
  image_xscale = s;
  image_yscale = s;
  image_alpha = 1;
  image_angle = rng.random(360);
}

bool ParticleBase::fadeOutBelow(double limit) {
  if (image_alpha < limit - engine::kRealTolerance) {
    destroySelf();
    return true;
  }
  return false;
}

// Touching a plain block: the motion is reversed along whichever axis the block blocks (both at
// a corner), without regard to the exact slope, from where the move started, at a quarter of the
// speed. One bounce a frame however many blocks it touches; a particle with no free place to
// bounce from (it started the frame inside a block) passes on through.
void ParticleBase::onContact(engine::KindId /*handledKind*/, engine::Instance& /*other*/) {
  auto& w = world();
  if (bouncedFrame_ == w.frameCount()) return;
  bouncedFrame_ = w.frameCount();
  if (engine::motion::bounce(w, *this, w.kinds().id<oBlock>(), false)) setSpeed(speed() * kBounceKeep);
}

// ------------------------------------------------------------------ kinds

void oBlood::onCreate() {
  auto& rng = world().effectsRng();
  setUpLook(kSprBlood, 1, 2);
  visible = false;
  setSpeed(4 + rng.randomRange(-1, 4));
  setDirection(randomSign(rng) * rng.random(180));
  timer[kFadeTimer] = rng.randomRange(15, 22);
}

void oBlood::onStep() {
  setVspeed(vspeed() + 1);
  visible = true;
  image_blend = static_cast<int>(col);
  if (fade == 1) image_alpha -= 0.1;
  fadeOutBelow(0.25);
}

void oBlood::onTimer(int n) {
  if (n == kFadeTimer) fade = 1;
}

void oParticle::onCreate() {
  setUpLook(kSprDust, 1, 2);
  setSpeed(world().effectsRng().randomRange(0.5, 1.5));
}

void oParticle::onStep() {
  image_alpha -= 0.05;
  fadeOutBelow(engine::kRealTolerance);  // gone at 0 or less
}

void oStarsBanderin::onCreate() {
  auto& rng = world().effectsRng();
  setUpLook(kSprStars, 0.5, 1.5);
  image_speed = 0;
  image_index = static_cast<double>(rng.irandom(imageNumber() - 1));
  setSpeed(4 + rng.randomRange(-1, 4));
  setDirection(randomSign(rng) * rng.random(180));
  timer[kFadeTimer] = rng.randomRange(25, 30);
}

void oStarsBanderin::onBeginStep() { setVspeed(vspeed() + 1); }

void oStarsBanderin::onStep() {
  if (fade == 1) image_alpha -= 0.1;
  fadeOutBelow(0.25);
}

void oStarsBanderin::onTimer(int n) {
  if (n == kFadeTimer) fade = 1;
}

void Obj_CoinParticle::onCreate() {
  setUpLook(kSprCoinParticle, 0.5, 1.5);
  setSpeed(world().effectsRng().randomRange(1, 2));
}

void Obj_CoinParticle::onStep() {
  image_alpha -= 0.052;
  fadeOutBelow(engine::kRealTolerance);
}

void Obj_ParticleBox::onCreate() {
  auto& rng = world().effectsRng();
  setUpLook(kSprParticleBox, 1, 2);
  setSpeed(5 + rng.randomRange(-1, 4));
  setDirection(rng.random(180));
  timer[kFadeTimer] = rng.randomRange(75, 85);
}

void Obj_ParticleBox::onStep() {
  setVspeed(vspeed() + 1);
  if (fade == 1) image_alpha -= 0.1;
  fadeOutBelow(0.2);
}

void Obj_ParticleBox::onTimer(int n) {
  if (n == kFadeTimer) fade = 1;
}

void Obj_ParticleSierra::onCreate() {
  auto& rng = world().effectsRng();
  setUpLook(kSprParticleSierra, 1.5, 2.3);
  setSpeed(5 + rng.randomRange(-1, 4));
  setDirection(rng.random(180));
  timer[kFadeTimer] = rng.randomRange(60, 75);
}

void Obj_ParticleSierra::onStep() {
  setVspeed(vspeed() + 1);
  if (fade == 1) image_alpha -= 0.1;
  fadeOutBelow(0.2);
}

void Obj_ParticleSierra::onTimer(int n) {
  if (n == kFadeTimer) fade = 1;
}

void registerParticles(engine::World& world) {
  auto& k = world.kinds();
  k.add<oBlood>("oBlood");
  k.field("col", &oBlood::col);
  k.add<oParticle>("oParticle");
  k.add<oStarsBanderin>("oStarsBanderin");
  k.add<Obj_CoinParticle>("Obj_CoinParticle");
  k.add<Obj_ParticleBox>("Obj_ParticleBox");
  k.add<Obj_ParticleSierra>("Obj_ParticleSierra");
  // Only the plain block turns the bouncing kinds back.
  k.contact<oBlood, oBlock>();
  k.contact<oStarsBanderin, oBlock>();
  k.contact<Obj_ParticleBox, oBlock>();
  k.contact<Obj_ParticleSierra, oBlock>();
}

}  // namespace quorvel
