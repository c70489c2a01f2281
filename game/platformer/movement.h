#pragma once
// The movement scripts that every body moving through the terrain shares: stepping a value
// toward a target, standing on the ground, and the one-pixel vertical test with its platform
// bookkeeping (the robot and the push blocks).
#include <optional>
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

// The side gravity pulls a body toward (the robot's Gravedad, the gravity switch's Type). Rooms
// and the switch name it in text; inside the code it is this enum. The robot falls only "Down"
// or "Up"; "Right" and "Left" are known to the ground test alone.
enum class GravitySide { Down, Up, Right, Left };

// The text of a side: "Down", "Up", "Right", "Left".
std::string_view gravitySideName(GravitySide side);
// The side a text names exactly; none for any other text.
std::optional<GravitySide> gravitySideFromName(std::string_view name);

// value moved toward target by step, never past it: below the target the smaller of value + step
// and target, otherwise the larger of value - step and target.
inline double Approach(double value, double target, double step) {
  if (value < target) return value + step < target ? value + step : target;
  return value - step > target ? value - step : target;
}

// Whether a solid lies one pixel beyond self toward the gravity side: Down one pixel below, Up one
// above, Right and Left one pixel to that side.
bool OnGround(engine::World& w, const engine::Instance& self, GravitySide gravedad);
// For the bodies without a gravity side of their own (the party avatars): one pixel below.
bool OnGround(engine::World& w, const engine::Instance& self);

// What PlatformCheck reads and keeps of its caller: the vertical speed (toward the gravity side),
// the gravity side and the solid it stands on (0 for none).
struct PlatformBody {
  engine::Instance& self;
  double& v;
  const GravitySide& Gravedad;
  engine::InstanceId& platformTarget;
};

// Whether the next one-pixel vertical step of the caller is blocked. A solid in the way becomes
// the caller's platform when it is moving toward its gravity side, and stops it (v = 0) when it
// is moving away (a head bump). A caller still riding its platform is stopped on it. A caller
// falling onto a robot directly beneath it stops that robot's vertical speed.
bool PlatformCheck(engine::World& w, PlatformBody body);

// The same for any caller with fields v, Gravedad and platformTarget (oPlayer, oPushBlock).
template <class T>
bool PlatformCheck(T& caller) {
  return PlatformCheck(caller.world(), PlatformBody{caller, caller.v, caller.Gravedad, caller.platformTarget});
}

}  // namespace quorvel
