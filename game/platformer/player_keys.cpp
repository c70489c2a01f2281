// The robot's keys outside its controls: the self-destruct key and, in a debug build, the
// teleport with its two number dialogs.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/services/text_entry.h"
#include "game/platformer/death.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace key = engine::input::key;

namespace {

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

}  // namespace

void oPlayer::onKeyReleased(int k) {
  // Any key released this frame asks the slot: its self-destruct key is one of them or not.
  if (controlsOf(world(), slot).selfDestruct) {
    selfDestruct();
    return;
  }
#ifdef QUORVEL_DEBUG_BUILD
  if (k == key::T) debugTeleport();
#endif
}

// The blood keeps its own red.
void oPlayer::selfDestruct() { Scr_PlayerKill(world(), *this, DeathKind::Crush, deathParticles(world(), DeathKind::Crush)); }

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
  if (answered && !ok)
    world().log().warning("teleport.not_a_number", "DEBUG TELEPORT: \"" + text + "\" is not a number");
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

}  // namespace quorvel
