#include "engine/core/mathutil.h"

#include <cstdio>

namespace engine {

std::string numToText(double v) {
  if (!std::isfinite(v)) return v != v ? "nan" : (v > 0 ? "inf" : "-inf");
  char buf[64];
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    // -0 shows as "0".
    if (buf[0] == '-' && buf[1] == '0' && buf[2] == 0) return "0";
    return buf;
  }
  // Two decimals, the half rounded away from zero like every other rounding in the game.
  std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100.0) / 100.0);
  std::string s = buf;
  if (s == "-0.00") s = "0.00";
  return s;
}

}  // namespace engine
