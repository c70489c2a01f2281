/*
 * Turns the command line into checked options, opens the window with SDL and its renderer, and
 * drives the world frame by frame until the game or the window ends. The order is open, install,
 * run: open makes the SDL renderer and the input source, install hands a drawing layer, sound and
 * input built on them to the world, and run refuses to start when install had no renderer to give.
 * Each frame goes through events, window state, one world step, screenshots, present, marks and
 * pacing, and settings such as fullscreen pass between game and window through the world's
 * gfx::Display.
 */
#include "engine/sdl/app.h"

#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/gfx/display.h"
#include "engine/rooms/rooms.h"
#include "engine/sdl/sdl_audio.h"

namespace engine::sdl {

int linkedVersion();

// The five-character cap is what keeps n from overflowing, since at most 99999 can be built.
// Leading zeros pass ("00080" gives 80), while a sign, a space or "65536" gives 0, which callers
// take as no port.
int parsePort(std::string_view text) {
  if (text.empty() || text.size() > 5) return 0;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 65535 ? n : 0;
}

// Walks the text part by part from dot to dot. An empty part fails, so "1.2.3." and "1..2.3" are
// refused, and so is a part with a leading zero such as "01". Three digits at most keep n small
// before the test against 255.
bool isNumericIpv4(std::string_view text) {
  int parts = 0;
  std::size_t at = 0;
  while (true) {
    const std::size_t dot = text.find('.', at);
    const std::string_view part = text.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
    int n = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    if (n > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    at = dot + 1;
  }
  // More or fewer than four parts end up here, so "1.2.3" and "1.2.3.4.5" both fail on the count
  // alone.
  return parts == 4;
}

// Stops at the first problem and explains it in error. The options read up to then stay in o, even
// a value that has just failed its check, so o must not be used after false.
bool parseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like, even one that starts with "--", and moves i
    // past it so that the loop does not read it as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto number = [&](long& out, long lo) {
      std::string v;
      if (!value(v)) return false;
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      // strtol leaves end at the first character it could not use, so "12x" stops at the x and is
      // refused. An empty text would leave end at its terminator and look fully read, hence the
      // separate test.
      if (v.empty() || *end || n < lo) {
        error = a + " needs a whole number of at least " + std::to_string(lo);
        return false;
      }
      out = n;
      return true;
    };
    if (a == "--screenshot") {
      if (!value(o.screenshotPath)) return false;
    } else if (a == "--screenshot-frame") {
      long n = 0;
      if (!number(n, 1)) return false;
      o.screenshotFrame = static_cast<int>(n);
    } else if (a == "--quit-after") {
      if (!number(o.quitAfterFrames, 1)) return false;
    } else if (a == "--content") {
      if (!value(o.contentDir)) return false;
      if (o.contentDir.empty()) {
        error = "--content needs a folder";
        return false;
      }
    } else if (a == "--room") {
      if (!value(o.startRoom)) return false;
      // Checked here, before it becomes part of a path.
      if (!rooms::isValidRoomName(o.startRoom)) {
        error = "--room: \"" + o.startRoom + "\" is not a room name (letters, digits and _ only)";
        return false;
      }
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--software") {
      o.software = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--screen-marks") {
      if (!value(o.screenMarksPath)) return false;
    } else if (a == "--replay") {
      if (!value(o.replayDir)) return false;
      if (o.replayDir.empty()) {
        error = "--replay needs a folder";
        return false;
      }
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--lan-host") {
      std::string v;
      if (!value(v)) return false;
      o.lanHostPort = parsePort(v);
      if (!o.lanHostPort) {
        error = "--lan-host: \"" + v + "\" is not a port (a whole number from 1 to 65535)";
        return false;
      }
    } else if (a == "--lan-join") {
      std::string v;
      if (!value(v)) return false;
      const std::size_t colon = v.rfind(':');
      const std::string address = colon == std::string::npos ? v : v.substr(0, colon);
      const int port = colon == std::string::npos ? 0 : parsePort(std::string_view(v).substr(colon + 1));
      if (!isNumericIpv4(address) || !port) {
        error = "--lan-join: \"" + v + "\" is not ADDRESS:PORT (a numeric IPv4 address such as 192.168.1.20, and a port from 1 to 65535)";
        return false;
      }
      o.lanJoinAddress = address;
      o.lanJoinPort = port;
    } else if (a == "--lan-broadcast") {
      if (!value(o.lanBroadcast)) return false;
      if (!isNumericIpv4(o.lanBroadcast)) {
        error = "--lan-broadcast: \"" + o.lanBroadcast + "\" is not a numeric IPv4 address such as 127.0.0.1";
        return false;
      }
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // Tested after the loop because the options may come in either order. A port of 0 stands for an
  // option that was not given, which works because parsePort never lets 0 through as a valid port.
  if (o.lanHostPort && o.lanJoinPort) {
    error = "--lan-host and --lan-join cannot go together: a machine hosts or joins";
    return false;
  }
  if ((o.lanHostPort || o.lanJoinPort) && !o.startRoom.empty()) {
    error = "--room cannot go with --lan-host or --lan-join, which start in the LAN lobby";
    return false;
  }
  return true;
}

App::App(AppOptions options) : opt_(std::move(options)) {}

input::InputSource* App::inputSource() { return input_.get(); }

// Takes things down in reverse order of making: the input source while its window and SDL still
// exist, then the renderer, then the window, then SDL. Destroying the SDL renderer also frees its
// textures, and the world's SdlRenderer destroys those same textures itself, so the world has to
// be gone by now.
App::~App() {
  input_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlUp_) {
    IMG_Quit();
    SDL_Quit();
  }
}

namespace {

// SDL's video drivers that show nothing on any screen.
bool drawsNowhere(const char* driver) {
  // A std::string cannot be built from a null pointer, so a missing driver name becomes "" and
  // counts as one that draws. When this answers true the name is therefore not null, which the
  // error text in open relies on.
  const std::string d = driver ? driver : "";
  return d == "offscreen" || d == "dummy" || d == "evdev";
}

const char* const kNoDisplayHint =
    "set DISPLAY (X11) or WAYLAND_DISPLAY, or run it under xvfb-run; --headless runs without a window";

}  // namespace

// Each failure logs one reason and returns at once without undoing earlier steps; the destructor
// frees whatever was made by then.
bool App::open(Log& log) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel art stays sharp when scaled
  // Headless asks for the driver that draws nowhere, unless the caller forced a driver itself.
  if (opt_.headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log.error("window.no_display", std::string("ENGINE: no display to open the window on (") + SDL_GetError() + "); " + kNoDisplayHint);
    return false;
  }
  // Set straight after SDL_Init succeeds, so that the destructor shuts SDL down even when a later
  // step of open fails.
  sdlUp_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (drawsNowhere(driver) && !opt_.headless) {
    log.error("window.no_display", std::string("ENGINE: no display to open the window on (SDL found only its \"") + driver +
              "\" video driver, which draws nowhere); " + kNoDisplayHint);
    return false;
  }
  // Controllers are optional: a failure here is a warning and the game goes on with the other
  // inputs.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log.warning("input.no_controllers", std::string("ENGINE: no game controllers: ") + SDL_GetError());
  IMG_Init(IMG_INIT_PNG);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opt_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(opt_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, gfx::kPortWidth,
                             gfx::kPortHeight, flags);
  if (!window_) {
    log.error("window.failed", std::string("ENGINE: no window: ") + SDL_GetError());
    return false;
  }
  fullscreen_ = opt_.fullscreen;
  // Below half the port the HUD's and menus' text would no longer read.
  SDL_SetWindowMinimumSize(window_, gfx::kPortWidth / 2, gfx::kPortHeight / 2);
  // With --software this is skipped and sdlRenderer_ stays null, which leads into the same branch
  // as an accelerated renderer that could not be made.
  if (!opt_.software) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!sdlRenderer_) {
    // The software renderer draws into the window's surface. SDL would put that surface on the
    // screen through a GL texture when it can, which on a machine without a graphics card costs
    // several times the drawing itself; the window system's own shared-memory picture is direct.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!sdlRenderer_) {
    log.error("window.no_renderer", std::string("ENGINE: no renderer: ") + SDL_GetError());
    return false;
  }
  // With high-DPI allowed, the output in pixels can differ from the window's size, so the renderer
  // itself is asked.
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
    log.error("window.no_drawing_area", "ENGINE: the window has no drawing area (" + std::to_string(outW) + " x " + std::to_string(outH) +
              "); " + kNoDisplayHint);
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
    // The version is packed as major * 10000 + minor * 100 + patch: 23005 splits into 23005 /
    // 10000 = 2, 230 % 100 = 30 and 23005 % 100 = 5, logged as 2.30.5.
    const int v = linkedVersion();
    log.info("ENGINE: SDL " + std::to_string(v / 10000) + "." + std::to_string(v / 100 % 100) + "." +
              std::to_string(v % 100) + ", drawing with " + info.name);
  }
  SDL_StartTextInput();
  input_ = std::make_unique<SdlInput>(window_);
  return true;
}

// Call it after open has succeeded. Without an SDL renderer it leaves the world as it was and
// renderer_ null, which run answers with exit code 1.
void App::install(World& world) {
  if (!sdlRenderer_) return;
  auto r = std::make_unique<SdlRenderer>(sdlRenderer_);
  // The plain pointer is taken before the move gives ownership to the world; run needs it for the
  // letterbox.
  renderer_ = r.get();
  world.setRenderer(std::move(r));
  world.gfx().bank().setLoader(imageLoader());
  if (!opt_.contentDir.empty()) world.gfx().bank().setArtDir(opt_.contentDir + "/sprites");
  auto a = std::make_unique<SdlAudio>(world.log());
  if (!opt_.contentDir.empty()) a->setSoundDir(opt_.contentDir + "/sounds");
  world.setAudio(std::move(a));
  world.setInputSource(input_.get());
  world.ext<gfx::Display>().windowed = true;
  // Starts the game's wish equal to the window's real state, so the comparison in run sees no
  // change on the first frame.
  world.ext<gfx::Display>().fullscreen = fullscreen_;
  SDL_GetWindowSize(window_, &world.ext<gfx::Display>().windowWidth, &world.ext<gfx::Display>().windowHeight);
}

// Must be called after the frame is drawn and before SDL_RenderPresent, because the output's
// content is not defined once it has been presented.
bool App::saveScreenshot(Log& log, const std::string& p) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
  SDL_SetRenderTarget(sdlRenderer_, nullptr);
  if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
    log.error("window.screenshot_unreadable", std::string("ENGINE: screenshot not read: ") + SDL_GetError());
    return false;
  }
  // The surface borrows the vector's memory and does not free it, so pixels has to live until the
  // surface is freed.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  // The ending is matched in lower case and needs a name before it; every other path is written as
  // BMP.
  const bool png = p.size() > 4 && p.compare(p.size() - 4, 4, ".png") == 0;
  // Written under a temporary name and renamed, so a reader never sees half a file.
  const std::string tmp = p + ".part";
  // The rename happens only if the picture was saved, so a failed write does not replace an
  // earlier screenshot.
  const bool ok = (png ? IMG_SavePNG(s, tmp.c_str()) : SDL_SaveBMP(s, tmp.c_str())) == 0 &&
                  std::rename(tmp.c_str(), p.c_str()) == 0;
  SDL_FreeSurface(s);
  if (ok)
    log.info("ENGINE: screenshot written to " + p);
  else
    log.error("window.screenshot_unwritten", "ENGINE: screenshot not written to " + p);
  return ok;
}

// A room entered in frame 10 is noted during that call and written by the call for frame 11, just
// ahead of the line "frame 11". Writing what is due must therefore come before noting what is new.
void App::markScreens(World& world, long frame) {
  const std::string at = "frame " + std::to_string(frame);
  std::string text;
  for (const std::string& line : marksDue_) text += line + "\n";
  text += at + "\n";
  marksDue_.clear();
  // Opened and closed for each frame, so the lines have left the program's buffer and a tool
  // following the file can read them.
  if (std::FILE* f = std::fopen(opt_.screenMarksPath.c_str(), "a")) {
    std::fwrite(text.data(), 1, text.size(), f);  // whole lines in one write
    std::fclose(f);
  } else if (!marksFailed_) {
    marksFailed_ = true;
    world.log().warning("window.screen_marks_unwritten",
                        "ENGINE: screen marks not written to " + opt_.screenMarksPath);
  }
  if (world.roomName() != marksRoom_) {
    marksRoom_ = world.roomName();
    marksDue_.push_back(at + " room " + marksRoom_);
  }
  const gfx::Display& display = world.ext<gfx::Display>();
  // Compares the count of screens built, not the label, so building the same screen twice gives
  // two marks.
  if (display.screensBuilt != marksScreens_) {
    marksScreens_ = display.screensBuilt;
    // One line a mark: controls become spaces, and the padding round a label goes.
    std::string label = display.lastScreen;
    for (char& ch : label)
      if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    const auto first = label.find_first_not_of(' ');
    // For "  Menu " first is 2 and the last non-space is 5, so 5 - 2 + 1 = 4 characters are kept.
    // A label of spaces alone becomes empty.
    label = first == std::string::npos ? "" : label.substr(first, label.find_last_not_of(' ') - first + 1);
    marksDue_.push_back(at + " screen " + label);
  }
}

int App::run(World& world) {
  using Clock = std::chrono::steady_clock;
  if (!renderer_) return 1;
  gfx::Display& display = world.ext<gfx::Display>();
  auto next = Clock::now();
  auto rateStart = next;
  int rateFrames = 0;
  long frame = 0;
  bool closed = false;
  // The file holds this run's marks only.
  if (!opt_.screenMarksPath.empty()) {
    if (std::FILE* f = std::fopen(opt_.screenMarksPath.c_str(), "w")) std::fclose(f);
  }
  while (world.running()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Only noted here, so the remaining events still reach the input source before the loop
      // ends.
      if (e.type == SDL_QUIT) closed = true;
      input_->handle(e);
    }
    if (closed) break;
    if (display.fullscreen != fullscreen_) {
      SDL_SetWindowFullscreen(window_, display.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      fullscreen_ = display.fullscreen;
    }
    // Letterbox and window size are refreshed after a fullscreen switch and before the step, so
    // the input source and the game work with the window as it is now.
    input_->setLetterbox(renderer_->letterbox());
    SDL_GetWindowSize(window_, &display.windowWidth, &display.windowHeight);

    const auto workStart = Clock::now();
    world.step();
    ++frame;
    // Both kinds of screenshot are taken before the present below, while the finished frame can
    // still be read back.
    if (!opt_.screenshotPath.empty() && frame == opt_.screenshotFrame) saveScreenshot(world.log(), opt_.screenshotPath);
    if (!display.screenshotPath.empty()) {
      const std::string path = display.screenshotPath;
      display.screenshotDone(saveScreenshot(world.log(), path));
    }
    SDL_RenderPresent(sdlRenderer_);
    if (!opt_.screenMarksPath.empty()) markScreens(world, frame);
    const auto workEnd = Clock::now();
    const double work = std::chrono::duration<double>(workEnd - workStart).count();
    // fpsReal is the rate the work alone would allow, without the sleep: 10 ms of work gives 100.
    // The fallback covers a clock that did not advance. fps further down is the rate really
    // reached, averaged over at least a second.
    display.fpsReal = work > 0 ? 1.0 / work : 1000.0;
    ++rateFrames;
    const double since = std::chrono::duration<double>(workEnd - rateStart).count();
    if (since >= 1.0) {
      display.fps = rateFrames / since;
      rateStart = workEnd;
      rateFrames = 0;
    }
    if (opt_.quitAfterFrames > 0 && frame >= opt_.quitAfterFrames) {
      // Marks the run as closed so that the code after the loop ends the game in the same way as a
      // closed window.
      closed = true;
      break;
    }

    if (opt_.fast) continue;
    // Fixed pacing: sleep until the next frame is due. A frame far behind (the window was
    // dragged, the machine stalled) resets the schedule instead of racing to catch up.
    const double speed = world.roomSpeed > 0 ? world.roomSpeed : 30.0;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / speed));
    // Adds to the planned time rather than to now, so a sleep that runs late does not push later
    // frames back. At 30 frames a second a delay of up to five periods, about 167 ms, is caught up
    // by sleeps that return at once.
    next += period;
    const auto now = Clock::now();
    if (now > next + 5 * period) next = now;
    else std::this_thread::sleep_until(next);
  }
  // A game that stopped by itself has no ending left to run, so this is for a loop left while the
  // world was still running. The extra step lets the requested end take effect.
  if (closed && world.running()) {
    // Closing the window ends the game the way the game itself would: game-end events run.
    world.endGame();
    world.step();
  }
  return 0;
}

}  // namespace engine::sdl
