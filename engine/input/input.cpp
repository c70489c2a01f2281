/*
 * Answers key and gamepad queries from stored state and folds on-screen keys into the keyboard.
 * commitKeys() merges the held keys with those virtualKeysHeld() finds under the left mouse button
 * or a touch, so pointer state must be current before it runs. mapToRoom() derives room positions
 * from interface positions.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine::input {

namespace {
// Any and None ask about the whole set; other codes outside the key range answer false.
bool inKeys(const KeySet& s, int k) {
  if (k == key::Any) return s.any();
  if (k == key::None) return s.none();
  return k >= 0 && k < kKeyCount && s[static_cast<std::size_t>(k)];
}
}  // namespace

bool InputState::keyDown(int k) const { return inKeys(down, k); }
bool InputState::keyPressed(int k) const { return inKeys(pressed, k); }
bool InputState::keyReleased(int k) const { return inKeys(released, k); }

void InputState::commitKeys(const KeySet& held, const KeySet& pressedEv, const KeySet& releasedEv) {
  const KeySet all = held | virtualKeysHeld();
  // Both lines compare with the previous down, so it is replaced last. A key tapped between two
  // commits reports pressed and released without being down; a release event is dropped while a
  // virtual key still holds that key.
  pressed = pressedEv | (all & ~down);
  released = (releasedEv & ~all) | (down & ~all);
  down = all;
}

// A key still held at the next commitKeys() counts as newly pressed, since down is empty.
void InputState::clearKeys() {
  down.reset();
  pressed.reset();
  released.reset();
  typed.clear();
}

void InputState::setMousePosition(double guiX, double guiY) {
  mouse.guiX = guiX;
  mouse.guiY = guiY;
  pointerWarp = std::make_pair(guiX, guiY);
}

bool InputState::padDown(int pad, PadButton b) const {
  return padConnected(pad) && pads[static_cast<std::size_t>(pad)].buttons.isDown(static_cast<int>(b));
}
bool InputState::padPressed(int pad, PadButton b) const {
  return padConnected(pad) && pads[static_cast<std::size_t>(pad)].buttons.isPressed(static_cast<int>(b));
}
bool InputState::padReleased(int pad, PadButton b) const {
  return padConnected(pad) && pads[static_cast<std::size_t>(pad)].buttons.isReleased(static_cast<int>(b));
}
double InputState::padAxis(int pad, PadAxis a) const {
  if (!padConnected(pad)) return 0;
  return pads[static_cast<std::size_t>(pad)].axes[static_cast<std::size_t>(a)];
}

void InputState::setVibration(int pad, double left, double right) {
  if (pad < 0 || pad >= kPadCount) return;
  Gamepad& p = pads[static_cast<std::size_t>(pad)];
  p.motorLeft = std::clamp(left, 0.0, 1.0);
  p.motorRight = std::clamp(right, 0.0, 1.0);
}

int InputState::addVirtualKey(double x, double y, double w, double h, int key) {
  VirtualKey v{nextVirtualKey_++, x, y, w, h, key};
  virtualKeys_.push_back(v);
  return v.id;
}

void InputState::deleteVirtualKey(int id) {
  std::erase_if(virtualKeys_, [id](const VirtualKey& v) { return v.id == id; });
}

KeySet InputState::virtualKeysHeld() const {
  KeySet out;
  if (virtualKeys_.empty()) return out;
  // Right and bottom edges are excluded, so adjoining areas do not both fire; overlapping ones do.
  auto press = [&](double x, double y) {
    for (const VirtualKey& v : virtualKeys_)
      if (x >= v.x && x < v.x + v.w && y >= v.y && y < v.y + v.h && v.key >= 0 && v.key < kKeyCount)
        out.set(static_cast<std::size_t>(v.key));
  };
  if (mouseDown(MouseButton::Left)) press(mouse.guiX, mouse.guiY);
  for (const Touch& t : touches)
    if (t.down) press(t.guiX, t.guiY);
  return out;
}

void InputState::mapToRoom(const View& v) {
  auto map = [&v](Pointer& p) {
    // With a 640 wide view at x = 100 and a 1280 wide port at 0, guiX 400 gives 100 + 400 * 640 /
    // 1280 = 300. The size test avoids dividing by zero.
    if (v.enabled && v.portW > 0 && v.portH > 0) {
      p.roomX = v.x + (p.guiX - v.portX) * v.w / v.portW;
      p.roomY = v.y + (p.guiY - v.portY) * v.h / v.portH;
    } else {
      p.roomX = p.guiX;
      p.roomY = p.guiY;
    }
  };
  map(mouse);
  for (Touch& t : touches) map(t);
}

}  // namespace engine::input
