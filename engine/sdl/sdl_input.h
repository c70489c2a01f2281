#pragma once
// The SDL2 input source: keyboard, text, mouse, touch and up to four game controllers (SDL's
// game-controller API, hot-plugged: a pad takes the first free slot when it connects and frees it
// when it goes), with vibration on both motors. The loop hands it every event; each poll turns
// the events since the last frame into the world's snapshot.
#include <SDL.h>

#include <array>
#include <string>

#include "engine/input/input.h"

namespace engine::sdl {

// The game's key code of an SDL key, or -1 for a key the game has no code for.
int keyCode(SDL_Keycode k);

class SdlInput : public input::InputSource {
 public:
  explicit SdlInput(SDL_Window* window = nullptr);
  ~SdlInput() override;
  // Where the 1280x720 interface layer lies in the window's output pixels.
  void setLetterbox(const SDL_Rect& box) { box_ = box; }
  void handle(const SDL_Event& e);
  void poll(input::InputState& state) override;

 private:
  struct Finger {
    bool used = false, down = false, pressedEv = false, releasedEv = false;
    SDL_FingerID id = 0;
    double x = 0, y = 0;
  };
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::string name;
    input::EdgeTracker<input::kPadButtonCount> buttons;
    std::array<double, input::kPadAxisCount> axes{};
    double appliedLeft = 0, appliedRight = 0;
    Uint32 rumbleSent = 0;
  };
  void toGui(double wx, double wy, double& gx, double& gy) const;
  void pressKey(SDL_Keycode k, bool down);
  Pad* pad(SDL_JoystickID id);
  void addPad(int deviceIndex);
  void removePad(SDL_JoystickID id);

  SDL_Window* window_;
  SDL_Rect box_{0, 0, 1280, 720};
  input::EdgeTracker<input::kKeyCount> keys_;
  input::EdgeTracker<input::kMouseButtonCount> mouse_;
  double mx_ = 0, my_ = 0;
  std::array<Finger, input::kTouchCount> fingers_;
  std::array<Pad, input::kPadCount> pads_;
  std::string typed_;
};

}  // namespace engine::sdl
