#pragma once
// The per-frame input snapshot. A source (the SDL backend, or a test script) fills it before
// each frame; the game reads it through the world.
#include <bitset>
#include <vector>

namespace engine::input {

inline constexpr int kKeyCount = 512;

struct InputState {
  std::bitset<kKeyCount> down, pressed, released;
  bool keyDown(int k) const { return k >= 0 && k < kKeyCount && down[static_cast<std::size_t>(k)]; }
  bool keyPressed(int k) const { return k >= 0 && k < kKeyCount && pressed[static_cast<std::size_t>(k)]; }
  bool keyReleased(int k) const { return k >= 0 && k < kKeyCount && released[static_cast<std::size_t>(k)]; }
  // Sets the held keys for the new frame, deriving the pressed and released edges.
  void setHeld(const std::bitset<kKeyCount>& held) {
    pressed = held & ~down;
    released = down & ~held;
    down = held;
  }
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void poll(InputState& state) = 0;
};

}  // namespace engine::input
