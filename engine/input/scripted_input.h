#pragma once
// Input for tests: a script of presses, releases, pointer moves, touches, pad buttons and typed
// text, delivered at the world's next frame exactly as the SDL backend delivers real events.
//   ScriptedInput in; world.setInputSource(&in);
//   in.hold(key::Right); world.step();   // Right pressed and held
//   in.tap(key::Enter); world.step();    // Enter pressed and released within that frame
#include <string>
#include <string_view>

#include "engine/input/input.h"

namespace engine::input {

class ScriptedInput : public InputSource {
 public:
  void hold(int key) { keys_.press(key); }
  void release(int key) { keys_.release(key); }
  void tap(int key);  // pressed and released before the next frame
  void releaseAll();
  void type(std::string_view utf8) { typed_ += utf8; }

  void moveMouse(double guiX, double guiY);
  void holdMouse(MouseButton b) { mouse_.press(static_cast<int>(b)); }
  void releaseMouse(MouseButton b) { mouse_.release(static_cast<int>(b)); }
  void click(MouseButton b);  // pressed and released before the next frame

  // A finger down at (or moved to) a point of the interface layer, and lifted.
  void touch(int finger, double guiX, double guiY);
  void lift(int finger);

  void connectPad(int pad, bool connected = true);
  void holdPad(int pad, PadButton b);
  void releasePad(int pad, PadButton b);
  void tapPad(int pad, PadButton b);
  void setAxis(int pad, PadAxis a, double value);

  int polls() const { return polls_; }
  void poll(InputState& state) override;

 private:
  struct Finger {
    bool down = false, pressedEv = false, releasedEv = false;
    double x = 0, y = 0;
  };
  struct Pad {
    bool connected = false;
    EdgeTracker<kPadButtonCount> buttons;
    std::array<double, kPadAxisCount> axes{};
  };
  EdgeTracker<kKeyCount> keys_;
  EdgeTracker<kMouseButtonCount> mouse_;
  double mx_ = 0, my_ = 0;
  bool moved_ = false;
  std::array<Finger, kTouchCount> fingers_;
  std::array<Pad, kPadCount> pads_;
  std::string typed_;
  int polls_ = 0;
};

}  // namespace engine::input
