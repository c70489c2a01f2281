#include "game/platformer/movement.h"

#include "engine/collision/collision.h"
#include "engine/base/mathutil.h"
#include "game/platformer/player.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
struct SideName {
  GravitySide side;
  std::string_view name;
};
constexpr SideName kSideNames[] = {
    {GravitySide::Down, "Down"}, {GravitySide::Up, "Up"}, {GravitySide::Right, "Right"}, {GravitySide::Left, "Left"}};
}  // namespace

std::string_view gravitySideName(GravitySide side) {
  for (const SideName& s : kSideNames)
    if (s.side == side) return s.name;
  return "Down";
}

std::optional<GravitySide> gravitySideFromName(std::string_view name) {
  for (const SideName& s : kSideNames)
    if (s.name == name) return s.side;
  return std::nullopt;
}

bool OnGround(engine::World& w, const engine::Instance& self, GravitySide gravedad) {
  double dx = 0, dy = 1;
  if (gravedad == GravitySide::Up) dy = -1;
  else if (gravedad == GravitySide::Right) dx = 1, dy = 0;
  else if (gravedad == GravitySide::Left) dx = -1, dy = 0;
  return col::placeMeeting<oParSolid>(w, self, self.x + dx, self.y + dy);
}

bool OnGround(engine::World& w, const engine::Instance& self) {
  return col::placeMeeting<oParSolid>(w, self, self.x, self.y + 1);
}

bool PlatformCheck(engine::World& w, PlatformBody b) {
  engine::Instance& self = b.self;
  // Every vertical offset is toward the gravity side: negated when gravity pulls up.
  const double down = b.Gravedad == GravitySide::Up ? -1 : 1;
  const double d = engine::sign(b.v);

  // A solid in the way of the next pixel.
  if (engine::Instance* solid = col::instancePlace<oParSolid>(w, self, self.x, self.y + d * down)) {
    if (b.v >= 0) b.platformTarget = solid->id();
    else b.v = 0;  // a head bump
    return true;
  }
  if (b.v < 0) b.platformTarget = engine::kNoone;

  // Still standing on the platform it landed on.
  if (b.platformTarget != engine::kNoone) {
    engine::Instance* target = w.find(b.platformTarget);
    if (target && target->active() && col::instanceMeets(w, self, 0, down, *target) &&
        !col::instanceMeets(w, self, 0, 0, *target)) {
      b.v = 0;
      return true;
    }
    b.platformTarget = engine::kNoone;
  }

  // Falling onto a robot directly beneath: the robot stops (a falling push block on its head).
  if (b.v > 0) {
    const engine::KindId playerKind = w.kinds().id<oPlayer>();
    if (playerKind != engine::kNoKind) {
      w.with(playerKind, [&](engine::Instance& p) {
        if (&p == &self) return;
        auto* player = dynamic_cast<oPlayer*>(&p);
        if (player && col::instanceMeets(w, p, 0, -down, self) && !col::instanceMeets(w, p, 0, 0, self))
          player->v = 0;
      });
    }
  }
  b.platformTarget = engine::kNoone;
  return false;
}

}  // namespace quorvel
