#pragma once
// The per-frame input snapshot: world.input(). A source (the SDL backend, or a test script)
// fills it at the start of every frame; the game reads it through the world. Keys, mouse buttons
// and pad buttons each have held, pressed (this frame) and released (this frame) sets, built from
// the events since the last frame, so a press and release within one frame shows both edges.
// Positions are in interface-layer pixels (1280x720) and in room pixels through view 0.
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/view.h"
#include "engine/input/keys.h"

namespace engine::input {

inline constexpr int kKeyCount = 512;
inline constexpr int kPadCount = 4;
inline constexpr int kTouchCount = 5;
using KeySet = std::bitset<kKeyCount>;

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

// The mouse events an instance gets over its bounding box, in the key and mouse phase
// (Instance::onMouse).
enum MouseEvent : int {
  kMouseEnter = 0,
  kMouseLeave = 1,
  kMouseLeftPressed = 2,
  kMouseLeftReleased = 3,
  kMouseRightPressed = 4,
  kMouseRightReleased = 5,
  kMouseMiddlePressed = 6,
  kMouseMiddleReleased = 7,
};

// Pad buttons by position: Face1 is the bottom face button (the one that jumps), Face2 the right,
// Face3 the left, Face4 the top.
enum class PadButton {
  Face1, Face2, Face3, Face4,
  ShoulderL, ShoulderR, TriggerL, TriggerR,
  Select, Start, StickL, StickR,
  PadUp, PadDown, PadLeft, PadRight,
};
inline constexpr int kPadButtonCount = 16;
// Sticks run -1..1 (y grows downward), triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerL, TriggerR };
inline constexpr int kPadAxisCount = 6;

template <std::size_t N>
struct Buttons {
  std::bitset<N> down, pressed, released;
  bool isDown(int i) const { return i >= 0 && i < static_cast<int>(N) && down[static_cast<std::size_t>(i)]; }
  bool isPressed(int i) const { return i >= 0 && i < static_cast<int>(N) && pressed[static_cast<std::size_t>(i)]; }
  bool isReleased(int i) const { return i >= 0 && i < static_cast<int>(N) && released[static_cast<std::size_t>(i)]; }
  void clear() { down.reset(), pressed.reset(), released.reset(); }
};

// Collects press and release events between two frames and turns them into a snapshot.
template <std::size_t N>
struct EdgeTracker {
  std::bitset<N> held, pressedEv, releasedEv;
  void press(int i) {
    if (i < 0 || i >= static_cast<int>(N)) return;
    if (!held[static_cast<std::size_t>(i)]) pressedEv.set(static_cast<std::size_t>(i));
    held.set(static_cast<std::size_t>(i));
  }
  void release(int i) {
    if (i < 0 || i >= static_cast<int>(N)) return;
    if (held[static_cast<std::size_t>(i)]) releasedEv.set(static_cast<std::size_t>(i));
    held.reset(static_cast<std::size_t>(i));
  }
  void releaseAll() {
    releasedEv |= held;
    held.reset();
  }
  void commit(Buttons<N>& out) {
    out.down = held;
    out.pressed = pressedEv;
    out.released = releasedEv;
    pressedEv.reset();
    releasedEv.reset();
  }
};

struct Pointer {
  double guiX = 0, guiY = 0;    // interface layer
  double roomX = 0, roomY = 0;  // room, through view 0
};

struct Mouse : Pointer {
  Buttons<kMouseButtonCount> buttons;
};

struct Touch : Pointer {
  bool down = false, pressed = false, released = false;
};

struct Gamepad {
  bool connected = false;
  std::string name;
  Buttons<kPadButtonCount> buttons;
  std::array<double, kPadAxisCount> axes{};
  double motorLeft = 0, motorRight = 0;  // vibration asked for, 0..1 (low and high frequency motors)
};

// An on-screen key: a region of the interface layer that holds `key` while a touch (or the left
// mouse button) is down inside it.
struct VirtualKey {
  int id = 0;
  double x = 0, y = 0, w = 0, h = 0;
  int key = 0;
};

struct InputState {
  KeySet down, pressed, released;
  std::string typed;  // text typed since the last frame (UTF-8)
  Mouse mouse;
  std::array<Touch, kTouchCount> touches;
  std::array<Gamepad, kPadCount> pads;

  // key::Any and key::None ask about every key at once.
  bool keyDown(int k) const;
  bool keyPressed(int k) const;
  bool keyReleased(int k) const;
  // Sets the held keys for the new frame, deriving the pressed and released edges.
  void setHeld(const KeySet& held) {
    pressed = held & ~down;
    released = down & ~held;
    down = held;
  }
  // Sets the keys from a frame's events; the on-screen keys are merged in.
  void commitKeys(const KeySet& held, const KeySet& pressedEv, const KeySet& releasedEv);
  // Nothing held, no edges, nothing typed: what the game sees while an overlay takes the keyboard.
  void clearKeys();

  bool mouseDown(MouseButton b) const { return mouse.buttons.isDown(static_cast<int>(b)); }
  bool mousePressed(MouseButton b) const { return mouse.buttons.isPressed(static_cast<int>(b)); }
  bool mouseReleased(MouseButton b) const { return mouse.buttons.isReleased(static_cast<int>(b)); }
  // Moves the pointer (interface-layer pixels); the source moves the real one at the next poll.
  void setMousePosition(double guiX, double guiY);
  std::optional<std::pair<double, double>> pointerWarp;  // taken by the source

  bool padConnected(int pad) const { return pad >= 0 && pad < kPadCount && pads[static_cast<std::size_t>(pad)].connected; }
  bool padDown(int pad, PadButton b) const;
  bool padPressed(int pad, PadButton b) const;
  bool padReleased(int pad, PadButton b) const;
  double padAxis(int pad, PadAxis a) const;
  // Asks a pad to vibrate, each motor 0..1 (0 stops it); the source applies it.
  void setVibration(int pad, double left, double right);

  int addVirtualKey(double x, double y, double w, double h, int key);
  void deleteVirtualKey(int id);
  void clearVirtualKeys() { virtualKeys_.clear(); }
  const std::vector<VirtualKey>& virtualKeys() const { return virtualKeys_; }
  KeySet virtualKeysHeld() const;

  // Fills the room coordinates of the mouse and the touches from their interface-layer ones.
  void mapToRoom(const View& view);

 private:
  std::vector<VirtualKey> virtualKeys_;
  int nextVirtualKey_ = 1;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void poll(InputState& state) = 0;
};

}  // namespace engine::input
