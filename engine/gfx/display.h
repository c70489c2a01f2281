#pragma once
// The window as the game sees it, one per world (world.ext<engine::gfx::Display>()): the game
// asks for fullscreen and reads the measured frame rate; the real-time loop applies the request
// and writes the measures every frame. Headless, the request simply stands and the rate reads
// the nominal 30.
namespace engine::gfx {

struct Display {
  bool fullscreen = false;  // asked for by the game; the loop makes the window agree
  double fps = 30;          // frames shown in the last second
  double fpsReal = 30;      // frames the last frame's work alone would allow per second
  bool windowed = false;    // true while a real window shows the game
};

}  // namespace engine::gfx
