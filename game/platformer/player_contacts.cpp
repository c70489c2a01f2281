// The robot's contacts with deadly kinds and teleporters, its drawing, and its two debug keys.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/collision/collision.h"
#include "engine/core/mathutil.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/input/keys.h"
#include "engine/input/text_entry.h"
#include "game/hazards/standins.h"
#include "game/platformer/death.h"
#include "game/platformer/devices.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;
namespace key = engine::input::key;

namespace {

// The standing draw offset: a squashed body is drawn lower, a stretched one higher.
constexpr double kBodyHeight = 16;
constexpr double kSquashOffset = 0.25;

constexpr const char* kPromptX = "XPos?";
constexpr const char* kPromptY = "YPos?";

// A typed answer as a number: blanks round it allowed, nothing else.
bool parseNumber(const std::string& text, double& out) {
  const char* s = text.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  if (!*s) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s, &end);
  if (end == s || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  out = v;
  return true;
}

double crushBlood(engine::World& w) { return Scr_Settings_NumbParticles(w, 40, 25, 10, 0); }
double burnDust(engine::World& w) { return Scr_Settings_NumbParticles(w, 22, 13, 6, 0); }

}  // namespace

// ------------------------------------------------------------------ contacts

void oPlayer::onContact(engine::KindId handledKind, engine::Instance& other) {
  engine::World& w = world();
  const engine::KindRegistry& k = w.kinds();
  if (handledKind == k.id<Obj_TeleporterW0>() || handledKind == k.id<Obj_TeleporterW1>()) {
    // A gap in the scarf, so no stroke is drawn across the jump.
    if (HasScarf) TrailAddNull(trail);
    return;
  }
  if (handledKind == k.id<Obj_Arrow>()) {
    auto* arrow = dynamic_cast<Obj_Arrow*>(&other);
    if (!arrow || !engine::realEq(arrow->CanDmg, 1)) return;  // stuck in a wall: harmless
  }
  if (handledKind == k.id<Obj_LavaUP>() || handledKind == k.id<Obj_Flame>()) {
    Scr_PlayerKill(w, *this, kDeathBurn, burnDust(w));
    return;
  }
  // Spikes, saws, turret bullets, flying arrows, and a solid that the robot finds itself inside.
  Scr_PlayerKill(w, *this, kDeathCrush, crushBlood(w), BloodColor);
}

// ------------------------------------------------------------------ keys

void oPlayer::onKeyReleased(int k) {
  if (k == key::R) {
    // Self-destruct: the blood keeps its own red.
    Scr_PlayerKill(world(), *this, kDeathCrush, crushBlood(world()));
    return;
  }
#ifdef QUORVEL_DEBUG_BUILD
  if (k == key::T) debugTeleport();
#endif
}

void oPlayer::debugTeleport() {
  engine::World& w = world();
  w.activateAll();
  w.with<Obj_CheckPointOff>([&](Obj_CheckPointOff& c) { w.destroy(&c); });
  w.with<Obj_CheckPointOn>([&](Obj_CheckPointOn& c) { w.destroy(&c); });
  teleportXDialog_ = engine::input::TextEntry::open(w, kPromptX, "");
  teleportYDialog_ = engine::input::TextEntry::open(w, kPromptY, "");
  teleportXOk_ = false;
}

// The answers of the teleport's two dialogs: both must be numbers, or the robot stays.
void oPlayer::onAsync(const engine::AsyncEvent& e) {
  if (e.type != "dialog") return;
  const int id = static_cast<int>(e.data.numberOr("id", -1));
  if (id < 0 || (id != teleportXDialog_ && id != teleportYDialog_)) return;
  const bool answered = e.data.numberOr("status", 0) == 1;
  const std::string text = e.data.stringOr("result", "");
  double value = 0;
  const bool ok = answered && parseNumber(text, value);
  if (answered && !ok) world().log().debug("DEBUG TELEPORT: \"" + text + "\" is not a number");
  if (id == teleportXDialog_) {
    teleportXDialog_ = -1;
    teleportXOk_ = ok;
    teleportX_ = value;
    return;
  }
  teleportYDialog_ = -1;
  if (!ok || !teleportXOk_) return;
  teleportXOk_ = false;
  x = teleportX_;
  y = value;
  world().with<Obj_Respawn>([&](Obj_Respawn& r) {
    r.x = teleportX_;
    r.y = value;
  });
}

// ------------------------------------------------------------------ drawing

engine::SpriteId oPlayer::pose() {
  switch (state) {
    case IDLE:
      image_speed = IdleImageSpeed;
      return IdleSPR;
    case RUN:
      image_speed = RunImageSpeed;
      return RunSPR;
    case JUMP: {
      // The animation speed stays as it was.
      const double down = gravityUp() ? -1 : 1;
      engine::SpriteId s;
      const bool landing = v != 0 && col::placeMeeting<oParSolid>(world(), *this, x, y + 2 * down);
      if (v >= -1 && v <= 1 && !landing) s = MidJumpSPR;
      else s = v <= 0 ? UpJumpSPR : DownJumpSPR;
      if (cLeft || cRight) s = SlideSPR;
      return s;
    }
    default:
      return sprite_index;
  }
}

double oPlayer::drawY() const {
  // Added downward on screen for both gravity sides.
  return onGround ? y + (kBodyHeight - kBodyHeight * yscale) * kSquashOffset : y;
}

void oPlayer::onDraw() {
  engine::World& w = world();
  // The scarf behind the body.
  if (HasScarf) TrailDraw(w, trail, w1, w2, c1, c2, image_alpha, image_alpha);
  sprite_index = pose();
  w.gfx().drawSprite(sprite_index, image_index, x, drawY(), facing * xscale, gravityUp() ? -yscale : yscale, 0,
                     engine::gfx::kWhite, image_alpha);
}

}  // namespace quorvel
