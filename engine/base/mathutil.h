#pragma once
// Number helpers used all over the game. Angles are degrees counterclockwise from the right,
// y grows downward (so direction 90 points up on screen).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRealTolerance = 1e-5;

// Half away from zero: round(2.5) = 3, round(-2.5) = -3.
inline double roundHalfAway(double v) { return std::round(v); }
// Reals equal within the game's tolerance.
inline bool realEq(double a, double b) { return std::fabs(a - b) < kRealTolerance; }
inline double sign(double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; }
inline double clampd(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

inline double degToRad(double d) { return d * kPi / 180.0; }
inline double radToDeg(double r) { return r * 180.0 / kPi; }
inline double dsin(double deg) { return std::sin(degToRad(deg)); }
inline double dcos(double deg) { return std::cos(degToRad(deg)); }
inline double dtan(double deg) { return std::tan(degToRad(deg)); }
// Angle of (y, x) in degrees, -180..180.
inline double darctan2(double y, double x) { return radToDeg(std::atan2(y, x)); }

// Direction from (x1, y1) to (x2, y2) in 0..360, counterclockwise with y down.
inline double pointDirection(double x1, double y1, double x2, double y2) {
  double d = radToDeg(std::atan2(-(y2 - y1), x2 - x1));
  if (d < 0) d += 360.0;
  if (d >= 360.0) d -= 360.0;
  return d;
}
inline double pointDistance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }
inline double lengthdirX(double len, double dir) { return len * dcos(dir); }
inline double lengthdirY(double len, double dir) { return -len * dsin(dir); }
// Signed smallest difference from angle b to angle a, in -180..180.
inline double angleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

// A stable 32-bit hash of a name (FNV-1a): placeholder colours and tones are picked by it, so
// every asset gets the same look and sound on every run.
inline std::uint32_t nameHash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// A number as shown in texts: whole numbers bare ("5"), others with two decimals ("5.50").
std::string numToText(double v);

}  // namespace engine
