/*
 * Gathers SDL events between frames and hands them to the game as one input state. handle() runs
 * for each event and latches key, mouse, finger and pad changes, so a finger's press and release
 * that both fall between two polls are still seen. poll() then copies the lot into the InputState,
 * clears the one-frame events, and sends pointer moves and rumble back out to SDL. Pointer
 * positions go through toGui(), which needs the letterbox set by the loop to turn window points
 * into 1280x720 port pixels.
 */
#include "engine/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace key = input::key;
using input::PadAxis;
using input::PadButton;

// Letters, digits and F1 to F12 run in order in SDL, so an offset is enough: SDLK_c gives 'A' + 2,
// which is 'C'. Keys without a code answer -1, and pressKey() drops them.
int keyCode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return key::F1 + (k - SDLK_F1);
  switch (k) {
    case SDLK_BACKSPACE: return key::Backspace;
    case SDLK_TAB: return key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::Enter;
    case SDLK_ESCAPE: return key::Escape;
    case SDLK_SPACE: return key::Space;
    case SDLK_PAGEUP: return key::PageUp;
    case SDLK_PAGEDOWN: return key::PageDown;
    case SDLK_END: return key::End;
    case SDLK_HOME: return key::Home;
    case SDLK_LEFT: return key::Left;
    case SDLK_UP: return key::Up;
    case SDLK_RIGHT: return key::Right;
    case SDLK_DOWN: return key::Down;
    case SDLK_INSERT: return key::Insert;
    case SDLK_DELETE: return key::Delete;
    case SDLK_PAUSE: return key::Pause;
    case SDLK_LSHIFT: return key::LeftShift;
    case SDLK_RSHIFT: return key::RightShift;
    case SDLK_LCTRL: return key::LeftControl;
    case SDLK_RCTRL: return key::RightControl;
    case SDLK_LALT: return key::LeftAlt;
    case SDLK_RALT: return key::RightAlt;
    case SDLK_KP_0: return key::numpad(0);
    case SDLK_KP_1: return key::numpad(1);
    case SDLK_KP_2: return key::numpad(2);
    case SDLK_KP_3: return key::numpad(3);
    case SDLK_KP_4: return key::numpad(4);
    case SDLK_KP_5: return key::numpad(5);
    case SDLK_KP_6: return key::numpad(6);
    case SDLK_KP_7: return key::numpad(7);
    case SDLK_KP_8: return key::numpad(8);
    case SDLK_KP_9: return key::numpad(9);
    default: return -1;
  }
}

namespace {
// -1 marks a button with no counterpart in the game. The triggers are absent here because SDL
// reports them as axes; handle() turns them into buttons.
int padButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(PadButton::Face1);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(PadButton::Face2);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(PadButton::Face3);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(PadButton::Face4);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(PadButton::ShoulderL);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(PadButton::ShoulderR);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(PadButton::Select);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return static_cast<int>(PadButton::StickL);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return static_cast<int>(PadButton::StickR);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(PadButton::PadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(PadButton::PadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(PadButton::PadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(PadButton::PadRight);
    default: return -1;
  }
}
}  // namespace

SdlInput::SdlInput(SDL_Window* window) : window_(window) {}

SdlInput::~SdlInput() {
  for (Pad& p : pads_)
    if (p.controller) SDL_GameControllerClose(p.controller);
}

// Example: a 1280x800 window with 2560x1600 output pixels and a 2560x1440 box at y 80. The point
// (640, 400) becomes (1280, 800) in pixels, then 1280 * 1280 / 2560 = 640 and (800 - 80) * 720 /
// 1440 = 360, the port's middle. Points on the bars fall outside the port and are not clamped.
void SdlInput::toGui(double wx, double wy, double& gx, double& gy) const {
  // Window points to output pixels (they differ on high-density screens), then into the port.
  double sx = 1, sy = 1;
  if (window_) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_Renderer* r = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(r, &ow, &oh);
    if (ww > 0 && wh > 0 && ow > 0 && oh > 0) sx = double(ow) / ww, sy = double(oh) / wh;
  }
  // Avoids dividing by zero while the box has no size; the port is then taken at its own size.
  const double bw = box_.w > 0 ? box_.w : 1280, bh = box_.h > 0 ? box_.h : 720;
  gx = (wx * sx - box_.x) * 1280.0 / bw;
  gy = (wy * sy - box_.y) * 720.0 / bh;
}

void SdlInput::pressKey(SDL_Keycode k, bool down) {
  const int code = keyCode(k);
  if (code < 0) return;
  auto set = [&](int c) { down ? keys_.press(c) : keys_.release(c); };
  set(code);
  // The sided modifiers also hold the plain code while either side is down.
  auto plain = [&](int left, int right, int both) {
    if (code != left && code != right) return;
    const bool any = keys_.held[static_cast<std::size_t>(left)] || keys_.held[static_cast<std::size_t>(right)];
    any ? keys_.press(both) : keys_.release(both);
  };
  // These read held, so they come after set(). With both Shifts down, letting go of the left one
  // still finds the right one held and keeps Shift down.
  plain(key::LeftShift, key::RightShift, key::Shift);
  plain(key::LeftControl, key::RightControl, key::Control);
  plain(key::LeftAlt, key::RightAlt, key::Alt);
}

SdlInput::Pad* SdlInput::pad(SDL_JoystickID id) {
  // A closed slot keeps its old id, so an open controller is required as well.
  for (Pad& p : pads_)
    if (p.controller && p.id == id) return &p;
  return nullptr;
}

// The index is only a position in SDL's present device list; the instance id taken from it stays
// with the pad and is what its later events carry.
void SdlInput::addPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (pad(id)) return;  // already open (the start-up sends an added event for each pad)
  // Takes the first free slot, wiping what an earlier pad left there. With every slot in use the
  // new pad is ignored.
  for (Pad& p : pads_) {
    if (p.controller) continue;
    p = Pad{};
    p.controller = SDL_GameControllerOpen(deviceIndex);
    if (!p.controller) return;
    p.id = id;
    const char* name = SDL_GameControllerName(p.controller);
    p.name = name ? name : "Game controller";
    return;
  }
}

void SdlInput::removePad(SDL_JoystickID id) {
  if (Pad* p = pad(id)) {
    SDL_GameControllerClose(p->controller);
    // The null controller frees the slot for addPad(). Buttons held and sticks tilted at the
    // moment of unplugging would stay so without the two resets.
    p->controller = nullptr;
    p->buttons.releaseAll();
    p->axes = {};
  }
}

void SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat) pressKey(e.key.keysym.sym, true);
      else if (e.key.keysym.sym == SDLK_BACKSPACE) keys_.pressedEv.set(key::Backspace);  // text editing repeats
      break;
    case SDL_KEYUP: pressKey(e.key.keysym.sym, false); break;
    case SDL_TEXTINPUT: typed_ += e.text.text; break;
    case SDL_MOUSEMOTION: toGui(e.motion.x, e.motion.y, mx_, my_); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      toGui(e.button.x, e.button.y, mx_, my_);
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (b >= 0) e.type == SDL_MOUSEBUTTONDOWN ? mouse_.press(b) : mouse_.release(b);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Finger* f = nullptr;
      // A finger keeps its slot from down to up. Only a down event may take a free one, so a
      // finger that found none is ignored through its motion and release too.
      for (Finger& c : fingers_)
        if (c.used && c.id == e.tfinger.fingerId) f = &c;
      if (!f && e.type == SDL_FINGERDOWN)
        for (Finger& c : fingers_)
          if (!c.used && !f) f = &c;
      if (!f) break;
      // SDL gives touches as fractions of the window, 0 to 1; toGui() wants window points.
      double wx = e.tfinger.x, wy = e.tfinger.y;
      if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        wx *= ww;
        wy *= wh;
      }
      toGui(wx, wy, f->x, f->y);
      if (e.type == SDL_FINGERDOWN) {
        f->used = true;
        f->id = e.tfinger.fingerId;
        if (!f->down) f->pressedEv = true;
        f->down = true;
      } else if (e.type == SDL_FINGERUP) {
        // The slot is freed at once, but the events stay until poll(), so a quick tap reports
        // pressed and released together.
        if (f->down) f->releasedEv = true;
        f->down = false;
        f->used = false;
      }
      break;
    }
    // The which field is a device index in the added event but an instance id in the removed one.
    case SDL_CONTROLLERDEVICEADDED: addPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: removePad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* p = pad(e.cbutton.which)) {
        const int b = padButton(e.cbutton.button);
        if (b >= 0) e.type == SDL_CONTROLLERBUTTONDOWN ? p->buttons.press(b) : p->buttons.release(b);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* p = pad(e.caxis.which)) {
        const double v = std::clamp(e.caxis.value / 32767.0, -1.0, 1.0);
        auto axis = [&](PadAxis a) { p->axes[static_cast<std::size_t>(a)] = v; };
        switch (e.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX: axis(PadAxis::LeftX); break;
          case SDL_CONTROLLER_AXIS_LEFTY: axis(PadAxis::LeftY); break;
          case SDL_CONTROLLER_AXIS_RIGHTX: axis(PadAxis::RightX); break;
          case SDL_CONTROLLER_AXIS_RIGHTY: axis(PadAxis::RightY); break;
          case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            axis(PadAxis::TriggerL);
            // More than half way down also counts as a button: 16384 / 32767 is just over 0.5.
            v > 0.5 ? p->buttons.press(static_cast<int>(PadButton::TriggerL))
                    : p->buttons.release(static_cast<int>(PadButton::TriggerL));
            break;
          case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            axis(PadAxis::TriggerR);
            v > 0.5 ? p->buttons.press(static_cast<int>(PadButton::TriggerR))
                    : p->buttons.release(static_cast<int>(PadButton::TriggerR));
            break;
          default: break;
        }
      }
      break;
    case SDL_WINDOWEVENT:
      // Keys let go while another window has the focus would otherwise stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        keys_.releaseAll();
        mouse_.releaseAll();
      }
      break;
    default: break;
  }
}

void SdlInput::poll(input::InputState& s) {
  if (s.pointerWarp) {
    mx_ = s.pointerWarp->first;
    my_ = s.pointerWarp->second;
    if (window_) {
      // Port pixels back to window points.
      int ww = 0, wh = 0, ow = 0, oh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      if (SDL_Renderer* r = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(r, &ow, &oh);
      const double sx = ow > 0 ? double(ww) / ow : 1, sy = oh > 0 ? double(wh) / oh : 1;
      // toGui() run backwards. With the window of the example there, y 360 gives (80 + 360 * 1440
      // / 720) * 0.5 = 400.
      SDL_WarpMouseInWindow(window_, static_cast<int>((box_.x + mx_ * box_.w / 1280.0) * sx),
                            static_cast<int>((box_.y + my_ * box_.h / 720.0) * sy));
    }
    s.pointerWarp.reset();
  }
  s.mouse.guiX = mx_;
  s.mouse.guiY = my_;
  mouse_.commit(s.mouse.buttons);
  for (int i = 0; i < input::kTouchCount; ++i) {
    Finger& f = fingers_[static_cast<std::size_t>(i)];
    input::Touch& t = s.touches[static_cast<std::size_t>(i)];
    t.down = f.down;
    t.pressed = f.pressedEv;
    t.released = f.releasedEv;
    if (f.down || f.releasedEv) t.guiX = f.x, t.guiY = f.y;
    f.pressedEv = f.releasedEv = false;
  }
  const Uint32 now = SDL_GetTicks();
  for (int i = 0; i < input::kPadCount; ++i) {
    Pad& p = pads_[static_cast<std::size_t>(i)];
    input::Gamepad& g = s.pads[static_cast<std::size_t>(i)];
    g.connected = p.controller != nullptr;
    g.name = p.name;
    p.buttons.commit(g.buttons);
    g.axes = p.axes;
    // Everything above runs for a closed slot too, so the game sees the pad gone and its buttons
    // released.
    if (!p.controller) continue;
    // Rumble lasts as long as the game asks: sent again before it runs out, stopped at 0.
    const bool changed = g.motorLeft != p.appliedLeft || g.motorRight != p.appliedRight;
    const bool on = g.motorLeft > 0 || g.motorRight > 0;
    // Each rumble is sent for 1000 ms and renewed once 500 ms have passed, so it does not lapse
    // between regular polls, yet dies by itself soon after polling stops. The unsigned difference
    // stays right when the tick count wraps.
    if (changed || (on && now - p.rumbleSent > 500)) {
      SDL_GameControllerRumble(p.controller, static_cast<Uint16>(g.motorLeft * 0xFFFF),
                               static_cast<Uint16>(g.motorRight * 0xFFFF), on ? 1000 : 0);
      p.appliedLeft = g.motorLeft;
      p.appliedRight = g.motorRight;
      p.rumbleSent = now;
    }
  }
  s.typed = std::move(typed_);
  typed_.clear();
  // Copied out first because the events are cleared for the next frame. held is kept: a key stays
  // down until its release or a loss of focus.
  const input::KeySet held = keys_.held, pr = keys_.pressedEv, rl = keys_.releasedEv;
  keys_.pressedEv.reset();
  keys_.releasedEv.reset();
  s.commitKeys(held, pr, rl);
}

}  // namespace engine::sdl
