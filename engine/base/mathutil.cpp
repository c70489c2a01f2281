#include "engine/base/mathutil.h"

#include <cstdio>

namespace engine {

std::string numToText(double v) {
  if (!std::isfinite(v)) return v != v ? "nan" : (v > 0 ? "inf" : "-inf");
  // Whole numbers keep every digit, up to the 309 of the largest double; every double from 2^52 up
  // is whole, so the two-decimal form only meets numbers far below any overflow.
  const bool whole = v == std::floor(v);
  // Two decimals, the half rounded away from zero like every other rounding in the game.
  const double shown = whole ? v : std::round(v * 100.0) / 100.0;
  const char* format = whole ? "%.0f" : "%.2f";
  const int len = std::snprintf(nullptr, 0, format, shown);
  if (len <= 0) return "0";
  std::string s(static_cast<std::size_t>(len), '\0');
  std::snprintf(s.data(), s.size() + 1, format, shown);
  // -0 shows as "0", and a small negative that rounds to nothing as "0.00".
  if (s == "-0") return "0";
  if (s == "-0.00") return "0.00";
  return s;
}

}  // namespace engine
