#pragma once
// The real-time loop: an SDL2 window showing the 1280x720 port letterboxed at any window size,
// the world stepped at its room speed (30 frames a second) with the time between frames slept
// away (--fast: not slept, as fast as it draws), the measured frame rate handed to the game
// (gfx::Display), fullscreen on request, and a clean quit when the window closes or the game
// ends.
//
// A window is real or the start fails: SDL's video drivers that draw nowhere ("offscreen",
// "dummy"), which it falls back to when there is no display, are refused unless --headless asks
// for exactly that (tests and tools that run the game without a screen).
//
// The App must outlive the world it drives: declare it first.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_renderer.h"

namespace engine::sdl {

struct AppOptions {
  std::string title = "Game";
  std::string contentDir;     // --content DIR: holds sprites/, sounds/, rooms/ and text/
  std::string startRoom;      // --room NAME: the room to start in (a room name: letters, digits, _)
  std::string screenshotPath;  // --screenshot FILE: the window's picture at frame screenshotFrame (.png or .bmp)
  int screenshotFrame = 30;    // --screenshot-frame N
  long quitAfterFrames = -1;   // --quit-after N: ends the game after N frames
  bool software = false;       // --software: draw without the graphics card
  bool fullscreen = false;     // --fullscreen
  bool headless = false;       // --headless: no window (SDL's offscreen driver); for tests
  // --screen-marks FILE (for test tools): a line each time a room is entered or the game builds a
  // screen, "frame N room NAME" or "frame N screen LABEL", written once the frame after it has
  // been shown too, so a tool that sees the line finds that screen in the window; and "frame N"
  // after each frame shown, so a tool can hold a key for a number of frames whatever the pace.
  std::string screenMarksPath;
  std::string replayDir;  // --replay DIR: the level rooms play their recordings from DIR (the game wires it)
  bool fast = false;      // --fast: no frame pacing; the game runs as fast as it draws
  // --lan-host PORT: start in a LAN host's lobby listening on PORT (1..65535); 0: not asked.
  int lanHostPort = 0;
  // --lan-join ADDRESS:PORT: start as a LAN client of the host at a numeric IPv4 address.
  std::string lanJoinAddress;
  int lanJoinPort = 0;  // 0: not asked
  // --lan-broadcast ADDRESS: where a host's lobby announcements go (a numeric IPv4 address); ""
  // for the LAN's broadcast address. Tests keep them on the loopback with 127.0.0.1.
  std::string lanBroadcast;
};

// A TCP port as text: a whole number 1..65535, nothing else; 0 for anything else.
int parsePort(std::string_view text);
// A numeric IPv4 address (four numbers 0..255 joined by dots, no leading zeros but "0").
bool isNumericIpv4(std::string_view text);

// Reads the platform's own options; false with a message for one it does not know.
bool parseOptions(int argc, char** argv, AppOptions& options, std::string& error);

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the window and its renderer; false (and the reason in the log, one line) when there is
  // no display, or only one that draws nowhere.
  bool open(Log& log);
  // Puts the SDL renderer, sound and input into the world, and the art loader into its sprite bank.
  void install(World& world);
  // Runs the world until the window closes or the game ends; answers the exit code.
  int run(World& world);
  // The window's input source (keyboard, mouse, pads), for a source that wraps it.
  input::InputSource* inputSource();

 private:
  // The window's picture as it stands (the frame drawn, not yet shown) into a .png or .bmp file.
  bool saveScreenshot(Log& log, const std::string& path);
  // After each frame shown: writes the marks that frame's predecessor made and the frame's own
  // line, and notes the marks it made.
  void markScreens(World& world, long frame);

  std::string marksRoom_;              // the room last marked
  std::uint64_t marksScreens_ = 0;     // the display's screen count last marked
  std::vector<std::string> marksDue_;  // noted, written after the next frame is shown
  bool marksFailed_ = false;           // the file could not be written (said once in the log)

  AppOptions opt_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SdlRenderer* renderer_ = nullptr;  // owned by the world
  std::unique_ptr<SdlInput> input_;
  bool sdlUp_ = false, fullscreen_ = false;
};

}  // namespace engine::sdl
