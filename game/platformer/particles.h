#pragma once
// Short-lived effect particles (blood, dust, checkpoint stars, screw sparkles, push-block and saw
// fragments) and the particle-amount setting that scales every effect.
#include <cstdint>
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

// One of the four amounts, by the "Sys_Particles" setting read at every call: 3 high, 2 medium,
// 1 low, 0 off; any other value (or none) high. Callers use it as a count or as a threshold that
// a random number from 0 up to 100 must exceed.
double Scr_Settings_NumbParticles(engine::World& world, double high, double medium, double low, double off);

// Sprites the particles show (the LAN drawers show the same ones).
inline constexpr std::string_view kSprBlood = "sBlood";
inline constexpr std::string_view kSprDust = "sParticle";
inline constexpr std::string_view kSprStars = "sStarsBanderin";
inline constexpr std::string_view kSprCoinParticle = "Spr_CoinParticle";
inline constexpr std::string_view kSprParticleBox = "Spr_ParticleBox";
inline constexpr std::string_view kSprParticleSierra = "Spr_ParticleSierra";

// What the particle kinds share: removal as soon as they leave the room or the view, and for the
// bouncing kinds the bounce off plain blocks. Not a kind of its own.
class ParticleBase : public engine::Instance {
 public:
  void onOutsideRoom() override { destroySelf(); }
  void onOutsideView() override { destroySelf(); }
  void onContact(engine::KindId handledKind, engine::Instance& other) override;

 protected:
  // Scale (the same on both axes), a random drawing angle, full opacity and the sprite.
  void setUpLook(std::string_view sprite, double scaleLo, double scaleHi);
  // Removes the particle once its opacity has fallen below limit (tolerant of the rounding of
  // repeated subtractions).
  bool fadeOutBelow(double limit);

 private:
  std::uint64_t bouncedFrame_ = ~std::uint64_t(0);
};

// A blood particle: falls, bounces off plain blocks, fades after a while. Not drawn before its
// first step, which also gives it its tint `col` (red unless its creator sets it at once).
class oBlood : public ParticleBase {
 public:
  enum Timer { kFadeTimer = 0 };  // the fade's start
  double col = 255;
  double fade = 0;
  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
};

// A dust particle: drifts along the direction its creator gives (0 when none) and fades at once.
class oParticle : public ParticleBase {
 public:
  void onCreate() override;
  void onStep() override;
};

// A star of a reached checkpoint: one fixed frame of its sprite; falls (in its begin step),
// bounces, fades after a while.
class oStarsBanderin : public ParticleBase {
 public:
  enum Timer { kFadeTimer = 0 };  // the fade's start
  double fade = 0;
  void onCreate() override;
  void onBeginStep() override;
  void onStep() override;
  void onTimer(int n) override;
};

// A screw sparkle: drifts along its creator's direction and fades at once.
class Obj_CoinParticle : public ParticleBase {
 public:
  void onCreate() override;
  void onStep() override;
};

// A fragment of a shattered push block: falls, bounces, fades late.
class Obj_ParticleBox : public ParticleBase {
 public:
  enum Timer { kFadeTimer = 0 };  // the fade's start
  double fade = 0;
  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
};

// A fragment of a shattered saw: falls, bounces, fades late.
class Obj_ParticleSierra : public ParticleBase {
 public:
  enum Timer { kFadeTimer = 0 };  // the fade's start
  double fade = 0;
  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
};

// Registers the six particle kinds and their contacts. Needs the terrain kinds registered first.
void registerParticles(engine::World& world);

}  // namespace quorvel
