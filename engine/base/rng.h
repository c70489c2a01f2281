#pragma once
// A seedable generator. Every world has two (World::playRng and World::effectsRng): one for what
// changes play, one for what only shows (or fills a file), so that drawing more or fewer effects
// never shifts what the hazards do next. Every random draw goes through one of them.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0x5eed) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }

  // Uniform real in [0, n).
  double random(double n) { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_) * n; }
  // Uniform real in [lo, hi).
  double randomRange(double lo, double hi) { return lo + random(hi - lo); }
  // Uniform whole number in 0..n inclusive (n < 0 gives n..0).
  long long irandom(long long n) {
    if (n < 0) return -irandom(-n);
    return std::uniform_int_distribution<long long>(0, n)(gen_);
  }
  // Uniform whole number in lo..hi inclusive, either order.
  long long irandomRange(long long lo, long long hi) {
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<long long>(lo, hi)(gen_);
  }
  template <class T>
  const T& choose(const std::vector<T>& options) {
    return options[static_cast<std::size_t>(irandom(static_cast<long long>(options.size()) - 1))];
  }
  std::mt19937_64& engine() { return gen_; }

  // The generator's whole state as text: two generators give the same text exactly when they
  // will draw the same numbers from now on.
  std::string state() const {
    std::ostringstream out;
    out << gen_;
    return out.str();
  }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
