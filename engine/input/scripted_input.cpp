/*
 * Collects scripted input between frames and hands it over in poll, which fills the frame's
 * snapshot. Keys, mouse buttons and pad buttons go through edge trackers, fingers through flags of
 * their own. Held state lasts from poll to poll, while edges and typed text are delivered once and
 * then dropped.
 */
#include "engine/input/scripted_input.h"

namespace engine::input {

// On a key already held the press adds no edge, so the game sees only a release and the hold ends.
void ScriptedInput::tap(int key) {
  keys_.press(key);
  keys_.release(key);
}

void ScriptedInput::releaseAll() {
  keys_.releaseAll();
  mouse_.releaseAll();
  for (Pad& p : pads_) p.buttons.releaseAll();
}

void ScriptedInput::moveMouse(double guiX, double guiY) {
  mx_ = guiX;
  my_ = guiY;
  moved_ = true;
}

void ScriptedInput::click(MouseButton b) {
  mouse_.press(static_cast<int>(b));
  mouse_.release(static_cast<int>(b));
}

void ScriptedInput::touch(int finger, double guiX, double guiY) {
  if (finger < 0 || finger >= kTouchCount) return;
  Finger& f = fingers_[static_cast<std::size_t>(finger)];
  // A finger already down only moves, so a drag gives a single pressed edge.
  if (!f.down) f.pressedEv = true;
  f.down = true;
  f.x = guiX;
  f.y = guiY;
}

void ScriptedInput::lift(int finger) {
  if (finger < 0 || finger >= kTouchCount) return;
  Finger& f = fingers_[static_cast<std::size_t>(finger)];
  if (f.down) f.releasedEv = true;
  f.down = false;
}

void ScriptedInput::connectPad(int pad, bool connected) {
  if (pad < 0 || pad >= kPadCount) return;
  Pad& p = pads_[static_cast<std::size_t>(pad)];
  if (!connected) {
    // Replacing the tracker drops held buttons and pending edges alike, so the next poll shows no
    // release for them.
    p.buttons = {};
    p.axes = {};
  }
  p.connected = connected;
}

void ScriptedInput::holdPad(int pad, PadButton b) {
  if (pad >= 0 && pad < kPadCount) pads_[static_cast<std::size_t>(pad)].buttons.press(static_cast<int>(b));
}
void ScriptedInput::releasePad(int pad, PadButton b) {
  if (pad >= 0 && pad < kPadCount) pads_[static_cast<std::size_t>(pad)].buttons.release(static_cast<int>(b));
}
void ScriptedInput::tapPad(int pad, PadButton b) {
  holdPad(pad, b);
  releasePad(pad, b);
}
void ScriptedInput::setAxis(int pad, PadAxis a, double value) {
  if (pad >= 0 && pad < kPadCount) pads_[static_cast<std::size_t>(pad)].axes[static_cast<std::size_t>(a)] = value;
}

void ScriptedInput::poll(InputState& s) {
  ++polls_;
  // A warp overrides a moveMouse queued for the same frame, and is reset so that it applies once.
  if (s.pointerWarp) {
    mx_ = s.pointerWarp->first;
    my_ = s.pointerWarp->second;
    moved_ = true;
    s.pointerWarp.reset();
  }
  if (moved_) {
    s.mouse.guiX = mx_;
    s.mouse.guiY = my_;
    moved_ = false;
  }
  mouse_.commit(s.mouse.buttons);
  for (int i = 0; i < kTouchCount; ++i) {
    Finger& f = fingers_[static_cast<std::size_t>(i)];
    Touch& t = s.touches[static_cast<std::size_t>(i)];
    t.down = f.down;
    t.pressed = f.pressedEv;
    t.released = f.releasedEv;
    // The frame of the lift still gets the finger's last position, so a release has a place.
    if (f.down || f.releasedEv) {
      t.guiX = f.x;
      t.guiY = f.y;
    }
    f.pressedEv = f.releasedEv = false;
  }
  for (int i = 0; i < kPadCount; ++i) {
    Pad& p = pads_[static_cast<std::size_t>(i)];
    Gamepad& g = s.pads[static_cast<std::size_t>(i)];
    g.connected = p.connected;
    g.name = p.connected ? "Scripted pad" : "";
    p.buttons.commit(g.buttons);
    g.axes = p.axes;
  }
  s.typed = std::move(typed_);
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  typed_.clear();
  KeySet held = keys_.held, pr = keys_.pressedEv, rl = keys_.releasedEv;
  keys_.pressedEv.reset();
  keys_.releasedEv.reset();
  // Comes after the mouse and touches are filled, because the on-screen keys merged here depend on
  // them.
  s.commitKeys(held, pr, rl);
}

}  // namespace engine::input
