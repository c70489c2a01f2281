#pragma once
// The window as the game sees it, one per world (world.ext<engine::gfx::Display>()): the game
// asks for fullscreen and for a picture of the screen, and reads the measured frame rate and the
// window's size; the real-time loop applies the requests and writes the measures every frame.
// Headless, the requests simply stand, the rate reads the nominal 30 and the size the port's.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine::gfx {

struct Display {
  bool fullscreen = false;  // asked for by the game; the loop makes the window agree
  double fps = 30;          // frames shown in the last second
  double fpsReal = 30;      // frames the last frame's work alone would allow per second
  bool windowed = false;    // true while a real window shows the game
  int windowWidth = 1280;   // the window's size in screen units
  int windowHeight = 720;

  // A picture of the screen asked for: at the end of the frame, once everything is drawn, the
  // loop saves the window's picture to this path (PNG for a ".png" name, else BMP) and then calls
  // screenshotDone. Empty: nothing asked for. A second request before then replaces the first.
  std::string screenshotPath;
  // Run once the picture is saved (true) or could not be (false).
  std::function<void(bool saved)> afterScreenshot;

  void requestScreenshot(std::string path, std::function<void(bool saved)> then = {}) {
    screenshotPath = std::move(path);
    afterScreenshot = std::move(then);
  }
  // The loop's answer to the request (tests answer in its place): clears it, then runs its follow-up.
  void screenshotDone(bool saved) {
    auto then = std::move(afterScreenshot);
    afterScreenshot = {};
    screenshotPath.clear();
    if (then) then(saved);
  }

  // Screens the game has built (a menu's or dialog's buttons laid out and drawn): how many so
  // far, and a label of the last (its first button's text). The loop can report them to a tool
  // that waits for a screen before it looks at the window; nothing else reads them.
  std::uint64_t screensBuilt = 0;
  std::string lastScreen;
  void screenBuilt(std::string label) {
    ++screensBuilt;
    lastScreen = std::move(label);
  }
};

}  // namespace engine::gfx
