// The SDL backends without a window: drawing through SDL's software renderer into a surface,
// sound with no device and with SDL's dummy device, input from synthetic events.
#if QUORVEL_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/placeholder.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_renderer.h"
#include "support/test_world.h"
#include "support/tools.h"

using engine::gfx::kPortHeight;
using engine::gfx::kPortWidth;
using engine::sdl::SdlRenderer;
using testing_support::TestWorld;
namespace key = engine::input::key;

namespace {

// A world drawing with the software renderer into a 1280x720 surface.
struct SoftWorld {
  // Declared first, so it is destroyed after the other members. It owns the SdlRenderer, which is
  // why the destructor takes that out by hand before freeing what it draws with.
  TestWorld w;
  SDL_Surface* target = nullptr;
  SDL_Renderer* sdl = nullptr;
  // Not owned: it points at the renderer handed to w and is valid until the destructor sets
  // another one.
  SdlRenderer* r = nullptr;
  // The last picture read back, or empty when the next at() has to read it again.
  std::vector<std::uint32_t> port;
  explicit SoftWorld(int outW = kPortWidth, int outH = kPortHeight) {
    target = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(target);
    auto owned = std::make_unique<SdlRenderer>(sdl);
    // The plain pointer is taken before the move, which leaves owned empty.
    r = owned.get();
    w.setRenderer(std::move(owned));
  }
  ~SoftWorld() {
    w.setRenderer(nullptr);  // textures go before their renderer
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
  }
  // Adds a sprite with no art file. The tests therefore compare with the pixels the bank holds for
  // it and not with fixed colours.
  engine::SpriteId sprite(const char* name, int w_, int h_, int frames = 1, double xo = 0, double yo = 0) {
    engine::SpriteDef d;
    d.name = name;
    d.width = w_;
    d.height = h_;
    d.frames = frames;
    d.xorig = xo;
    d.yorig = yo;
    return w.assets().addSprite(d);
  }
  // Reads one port pixel, fetching the whole picture on the first call after a frame and reusing
  // it for later ones. Rows follow one another, so with a port 1280 wide (20, 20) is index 20 *
  // 1280 + 20 = 25620. The alpha byte is forced to full so that comparisons look at colour alone.
  std::uint32_t at(int x, int y) {
    if (port.empty()) r->readPort(port);
    return port[static_cast<std::size_t>(y) * kPortWidth + x] | 0xFF000000u;
  }
  // One frame drawn by hand: the room pass through `view`, then the interface layer.
  template <class Room, class Gui>
  void frame(const engine::View& view, Room room, Gui gui) {
    // Drops the picture of the frame before. Without this, a second frame on the same world would
    // be checked against the first one's pixels.
    port.clear();
    auto& g = w.gfx();
    g.beginFrame(0);
    g.beginRoomPass(view, 2000, 2000);
    room(g);
    g.beginGuiPass();
    gui(g);
    g.endFrame();
  }
};

// A switched-on view of the given room area. Tests that draw just in the interface pass use a
// default View instead, and their coordinates are port pixels.
engine::View view(double x, double y, double w, double h) {
  engine::View v;
  v.enabled = true;
  v.x = x;
  v.y = y;
  v.w = w;
  v.h = h;
  return v;
}

// The counterpart of at(): a game colour as ARGB with full alpha, so the two can be compared
// directly.
std::uint32_t opaque(int colour) { return engine::gfx::toArgb(colour) | 0xFF000000u; }

TEST(SdlRenderer, SpritesLandThroughTheViewScaledIntoThePort) {
  SoftWorld s;
  ASSERT_TRUE(s.r->ok());
  const auto box = s.sprite("sBox", 16, 16);
  s.frame(view(100, 50, 640, 360), [&](auto& g) { g.drawSprite(box, 0, 110, 60); }, [](auto&) {});
  const auto& art = s.w.gfx().bank().image(box)->frames[0];
  // Room (110, 60) is port (20, 20); each sprite pixel covers 2x2 port pixels.
  EXPECT_EQ(s.at(20 + 16, 20 + 16), art.at(8, 8) | 0xFF000000u);
  EXPECT_EQ(s.at(20, 20), art.at(0, 0) | 0xFF000000u);
  EXPECT_EQ(s.at(20 + 31, 20 + 31), art.at(15, 15) | 0xFF000000u);
  // The 16-pixel sprite is doubled to 32 and covers 20..51 on both axes, so 19 and 52 are the
  // nearest pixels outside it.
  EXPECT_EQ(s.at(19, 19), opaque(0));
  EXPECT_EQ(s.at(52, 52), opaque(0));
}

TEST(SdlRenderer, NegativeScalesMirrorAboutTheOrigin) {
  SoftWorld s;
  const auto bar = s.sprite("sBar", 10, 4, 1, 0, 0);
  // With an x scale of -1, art column c lands at 99 - c: column 0 at 99 and column 9 at 90. Pixel
  // 100 itself stays empty.
  s.frame(engine::View{}, [](auto&) {}, [&](auto& g) { g.drawSprite(bar, 0, 100, 100, -1, 1); });
  const auto& art = s.w.gfx().bank().image(bar)->frames[0];
  EXPECT_EQ(s.at(99, 101), art.at(0, 1) | 0xFF000000u);  // the origin column sits left of x
  EXPECT_EQ(s.at(90, 101), art.at(9, 1) | 0xFF000000u);
  EXPECT_EQ(s.at(100, 101), opaque(0));
}

TEST(SdlRenderer, TurnedSpritesTurnCounterclockwiseAboutTheirOrigin) {
  SoftWorld s;
  const auto bar = s.sprite("sBar", 10, 4, 1, 0, 0);
  // Turned by 90 degrees, art column c lands at y = 199 - c and art row r at x = 200 + r. So (9,
  // 0) shows at (200, 190) and (0, 3) at (203, 199). With four rows, x = 204 is the first column
  // outside.
  s.frame(engine::View{}, [](auto&) {}, [&](auto& g) { g.drawSprite(bar, 0, 200, 200, 1, 1, 90); });
  const auto& art = s.w.gfx().bank().image(bar)->frames[0];
  // A quarter turn counterclockwise: the bar's length now points up from the origin.
  EXPECT_EQ(s.at(200, 199), art.at(0, 0) | 0xFF000000u);
  EXPECT_EQ(s.at(200, 190), art.at(9, 0) | 0xFF000000u);
  EXPECT_EQ(s.at(203, 199), art.at(0, 3) | 0xFF000000u);
  EXPECT_EQ(s.at(204, 199), opaque(0));
  EXPECT_EQ(s.at(200, 200), opaque(0));
}

TEST(SdlRenderer, TintAndAlphaMultiplyTheArt) {
  SoftWorld s;
  // This loader ignores the path and returns plain white. Multiplying by white changes nothing, so
  // the pixels show the tint itself: rgb(255, 128, 0) becomes FF8000.
  s.w.gfx().bank().setLoader([](const std::string&, engine::gfx::Image& out, std::string&) {
    out = engine::gfx::Image(8, 8, 0xFFFFFFFFu);
    return true;
  });
  engine::SpriteDef d;
  d.name = "sWhite";
  d.width = d.height = 8;
  d.file = "white.png";
  const auto id = s.w.assets().addSprite(d);
  s.frame(engine::View{}, [](auto&) {},
          [&](auto& g) {
            g.drawSprite(id, 0, 10, 10, 1, 1, 0, engine::gfx::rgb(255, 128, 0), 1);
            g.drawSprite(id, 0, 30, 10, 2, 2, 0, engine::gfx::kWhite, 0.5);
          });
  EXPECT_EQ(s.at(12, 12), 0xFFFF8000u);
  const std::uint32_t half = s.at(40, 20);
  // White at half alpha over black is 255 * 0.5 = 127.5. The tolerance of 2 leaves room for the
  // blend's rounding.
  EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 2);
  EXPECT_EQ(s.at(45, 25), half);  // scaled by 2: 16 x 16 pixels from (30, 10)
  EXPECT_EQ(s.at(46, 26), opaque(0));
}

// An output of the port's size is drawn into directly and read back for the copy; any other
// output gets the port texture. The copy is the same picture either way.
TEST(SdlRenderer, TheFrameCopyMirroredAtHalfScaleCoversTheView) {
  for (const auto& [outW, outH] : {std::pair{kPortWidth, kPortHeight}, std::pair{1000, 1000}}) {
    SCOPED_TRACE(std::to_string(outW) + "x" + std::to_string(outH));
    SoftWorld s(outW, outH);
    const int red = engine::gfx::kRed;
    // Declared outside the passes because the second frame copies into the same surface again.
    engine::gfx::SurfaceId surf = engine::gfx::kNoSurface;
    s.frame(
        view(0, 0, 640, 360),
        [&](auto& g) {
          surf = g.createSurface(kPortWidth, kPortHeight);
          g.setColour(red);
          g.drawRectangle(10, 10, 49, 49, false);
          g.copyFrameToSurface(surf);
          // The copy is 1280 port pixels wide, so a scale of 0.5 makes it 640 room units, the
          // width of the view. The negative x scale draws it leftwards from 640 to 0.
          g.drawSurfaceExt(surf, 640, 0, -0.5, 0.5, 0, engine::gfx::kWhite, 1);
        },
        [](auto&) {});
    // An assertion, since the second frame below draws with this surface.
    ASSERT_TRUE(s.w.gfx().surfaceExists(surf));
    // The mirrored picture covers the whole view: the square now shows at room 590..629 (port
    // 1180..1259) and its own place shows the mirror of the empty right side.
    EXPECT_EQ(s.at(1220, 60), opaque(red));
    EXPECT_EQ(s.at(1182, 22), opaque(red));
    // Port x 1176 is room x 588, just left of the mirrored square that begins at 590.
    EXPECT_EQ(s.at(1176, 60), opaque(0));
    EXPECT_EQ(s.at(60, 60), opaque(0));
    // In the interface pass the copy holds the finished room picture.
    s.frame(
        view(0, 0, 640, 360),
        [&](auto& g) {
          g.setColour(red);
          g.drawRectangle(10, 10, 49, 49, false);
        },
        [&](auto& g) {
          g.copyFrameToSurface(surf);
          // The interface pass works in port pixels, so the half-size copy fills x from 640 to
          // 1279. The square, at port 20..99, shrinks to 10..49 and shows at 650..689. The
          // original on the left is not covered, which the last check confirms.
          g.drawSurfaceExt(surf, 640, 0, 0.5, 0.5, 0, engine::gfx::kWhite, 1);
        });
    EXPECT_EQ(s.at(640 + 20, 20), opaque(red));
    EXPECT_EQ(s.at(640 + 60, 60), opaque(0));
    EXPECT_EQ(s.at(40, 40), opaque(red));
  }
}

TEST(SdlRenderer, TextShapesAndTheRingDrawInTheirColours) {
  SoftWorld s;
  const int green = engine::gfx::kGreen, blue = engine::gfx::kBlue;
  s.frame(engine::View{}, [](auto&) {},
          [&](auto& g) {
            g.setColour(engine::gfx::kWhite);
            g.drawTextTransformed(100, 100, "I", 2, 2, 0);  // the stem of I: columns 1 of 3, rows 3..7
            g.setColour(green);
            g.drawLine(0, 300, 200, 300, 4);
            g.drawRoundRect(400, 400, 500, 450, false);
            // Half the gauge, clockwise from the top: the right half of the ring.
            g.drawProgressRing(800, 400, 40, 10, 100, 50, 90, 360, true, blue);
          });
  // At scale 2, column 1 of the glyph covers x 102..103 and rows 3..7 cover y 106..115, so (103,
  // 112) is on the stem. Column 0, checked next, is blank.
  EXPECT_EQ(s.at(100 + 3, 100 + 12), opaque(engine::gfx::kWhite));
  EXPECT_EQ(s.at(100, 100 + 12), opaque(0));
  EXPECT_EQ(s.at(100, 300), opaque(green));
  EXPECT_EQ(s.at(100, 310), opaque(0));
  EXPECT_EQ(s.at(450, 425), opaque(green));
  // This point and the one at 765 are both 35 from the centre, inside the band of a ring with
  // radius 40. They lie on opposite sides, so just the filled half may be blue.
  EXPECT_EQ(s.at(835, 400), opaque(blue));
  EXPECT_EQ(s.at(765, 400), opaque(0));
  EXPECT_EQ(s.at(800, 400), opaque(0));  // the hole
}

// The width is the tighter side: 1000 * 720 / 1280 = 562.5, cut to 562. The 438 rows left over are
// split into two bars, which puts the picture at y = 219.
TEST(SdlRenderer, ThePortIsLetterboxedIntoAnyOutput) {
  SoftWorld square(1000, 1000);
  const SDL_Rect box = square.r->letterbox();
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.w, 1000);
  EXPECT_EQ(box.h, 562);
  EXPECT_EQ(box.y, 219);
  square.frame(engine::View{}, [](auto&) {},
               [](auto& g) {
                 g.setColour(engine::gfx::kRed);
                 g.drawRectangle(0, 0, 1279, 719, false);
               });
  // Reads the output surface itself, because at() sees the port, which has no bars. A row is 1000
  // pixels, so the index is y * 1000 + x. Row 500 is inside the picture and row 100 is in the
  // upper bar.
  auto* px = static_cast<std::uint32_t*>(square.target->pixels);
  EXPECT_EQ(px[500 * 1000 + 500] | 0xFF000000u, opaque(engine::gfx::kRed));
  EXPECT_EQ(px[100 * 1000 + 500] | 0xFF000000u, 0xFF000000u);  // the bar above stays black
}

TEST(SdlRenderer, ArtStripsLoadThroughSdlImage) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("quorvel_art_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  // Two 4 x 4 frames side by side, red and then green, so the colour tells which frame was cut
  // out.
  SDL_Rect left{0, 0, 4, 4}, right{4, 0, 4, 4};
  SDL_FillRect(strip, &left, 0xFFFF0000u);
  SDL_FillRect(strip, &right, 0xFF00FF00u);
  ASSERT_EQ(IMG_SavePNG(strip, (dir / "strip.png").c_str()), 0);
  SDL_FreeSurface(strip);

  SoftWorld s;
  s.w.gfx().bank().setLoader(engine::sdl::imageLoader());
  s.w.gfx().bank().setArtDir(dir.string());
  engine::SpriteDef d;
  d.name = "sStrip";
  d.width = d.height = 4;
  d.frames = 2;
  d.file = "strip.png";
  const auto id = s.w.assets().addSprite(d);
  // Frame 1 starts at column 4 of the strip, so green is expected.
  s.frame(engine::View{}, [](auto&) {}, [&](auto& g) { g.drawSprite(id, 1, 10, 10); });
  // Shows that the picture came from the file and is not one the bank made up for missing art.
  EXPECT_TRUE(s.w.gfx().bank().image(id)->fromArt);
  EXPECT_EQ(s.at(11, 11), 0xFF00FF00u);
  std::filesystem::remove_all(dir);
}

// Holds an environment variable for one test. SDL looks at SDL_AUDIODRIVER when its audio starts,
// so this has to be set up before the SdlAudio. Being declared first in the test, it is also
// removed last, after the world and its audio are gone. An existing value is overwritten.
struct EnvVar {
  std::string name;
  explicit EnvVar(const char* n, const char* v) : name(n) { setenv(n, v, 1); }
  ~EnvVar() { unsetenv(name.c_str()); }
};

TEST(SdlAudio, WithoutASoundDeviceTheGameRunsSilentOnNominalLengths) {
  // No driver has this name, so opening the device fails on machines with sound as well.
  EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
  TestWorld w;
  engine::SoundDef d;
  d.name = "S_Jump";
  d.lengthFrames = 5;
  w.assets().addSound(d);
  auto a = std::make_unique<engine::sdl::SdlAudio>(w.log());
  // Asked before the move, after which a is null.
  EXPECT_FALSE(a->deviceOpen());
  w.setAudio(std::move(a));
  EXPECT_TRUE(w.log().contains("the game runs silent"));
  const auto v = w.audio().play("S_Jump", 10, false);
  ASSERT_TRUE(v.valid());
  // With no device, the nominal length of 5 frames decides the end: the sound still plays after
  // four steps and is over after the fifth.
  w.stepN(4);
  EXPECT_TRUE(w.audio().isPlaying(v));
  w.step();
  EXPECT_FALSE(w.audio().isPlaying(v));
}

TEST(SdlAudio, TonesPlayPauseAndStopOnADevice) {
  EnvVar driver("SDL_AUDIODRIVER", "dummy");
  TestWorld w;
  engine::SoundDef d;
  d.name = "S_Tone";
  // Far longer than the one step below, so the sound can't end by itself before it is stopped.
  d.lengthFrames = 300;
  w.assets().addSound(d);
  engine::SoundDef m;
  m.name = "BGM_Missing";
  m.file = "no/such/file.ogg";
  m.music = true;
  w.assets().addSound(m);
  auto a = std::make_unique<engine::sdl::SdlAudio>(w.log());
  if (!a->deviceOpen()) QUORVEL_SKIP_OR_FAIL_UNDER_CI("SDL's dummy sound device is not available");
  w.setAudio(std::move(a));
  auto& au = w.audio();
  const auto v = au.play("S_Tone", 10, false);
  ASSERT_TRUE(v.valid());
  au.pause(v);
  w.step();
  // A paused sound still counts as playing; just stopping or reaching the end changes that.
  EXPECT_TRUE(au.isPlaying(v));
  au.resume(v);
  au.stop(v);
  // The stop shows at once, with no step in between.
  EXPECT_FALSE(au.isPlaying(v));
  // Music whose file is missing plays its tone, looped.
  const auto music = au.play("BGM_Missing", 10, true);
  EXPECT_TRUE(music.valid());
  // The missing file is reported in the log under the sound's name, while play still returns a
  // valid voice.
  EXPECT_TRUE(w.log().contains("CONTENT: sound BGM_Missing"));
  au.stopAll();
}

// Builds a key event with just the keycode and the repeat flag filled in. The rest, the scancode
// included, stays zero, so the input code has to work from the keycode.
SDL_Event keyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(SdlInput, EventsBecomeTheFramesSnapshot) {
  engine::sdl::SdlInput in;
  engine::input::InputState s;
  in.handle(keyEvent(SDL_KEYDOWN, SDLK_a));
  in.handle(keyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
  in.handle(keyEvent(SDL_KEYDOWN, SDLK_a, true));  // repeats are not new presses
  // Each poll turns the events handled since the last one into one frame's state.
  in.poll(s);
  EXPECT_TRUE(s.keyPressed(key::A) && s.keyDown(key::A));
  // One physical Shift sets two codes, the general one and that of its side.
  EXPECT_TRUE(s.keyDown(key::Shift) && s.keyDown(key::LeftShift));
  in.handle(keyEvent(SDL_KEYDOWN, SDLK_RSHIFT));
  in.handle(keyEvent(SDL_KEYUP, SDLK_LSHIFT));
  in.poll(s);
  EXPECT_TRUE(s.keyDown(key::Shift));  // the other side still holds it
  // A was pressed in the frame before and is still held, so it is down but no longer newly
  // pressed.
  EXPECT_FALSE(s.keyPressed(key::A));
  // Down and up both arrive between two polls. The snapshot has to report both, or a quick tap
  // would be lost.
  in.handle(keyEvent(SDL_KEYDOWN, SDLK_RETURN));
  in.handle(keyEvent(SDL_KEYUP, SDLK_RETURN));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds a fixed array. The bounded copy keeps the multi-byte character terminated
  // inside it.
  SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
  in.handle(text);
  in.poll(s);
  EXPECT_TRUE(s.keyPressed(key::Enter) && s.keyReleased(key::Enter));
  EXPECT_EQ(s.typed, "é");

  // Window pixels through the letterbox of a 1000x1000 window.
  in.setLetterbox(SDL_Rect{0, 219, 1000, 562});
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 500;
  move.motion.y = 219 + 281;
  in.handle(move);
  in.poll(s);
  // The pointer is in the middle of the picture: 500 / 1000 * 1280 = 640 across, and (500 - 219) /
  // 562 * 720 = 360 down.
  EXPECT_DOUBLE_EQ(s.mouse.guiX, 640);
  EXPECT_NEAR(s.mouse.guiY, 360, 0.01);

  struct Case {
    SDL_Keycode sdl;
    int code;
  };
  // Letters, digits and named keys map to the engine's codes, and keypad Enter shares the code of
  // the main one. A key with no counterpart, such as Caps Lock, gives -1.
  for (const Case& c : {Case{SDLK_z, key::Z}, Case{SDLK_7, '7'}, Case{SDLK_F12, key::F12}, Case{SDLK_UP, key::Up},
                        Case{SDLK_BACKSPACE, key::Backspace}, Case{SDLK_ESCAPE, key::Escape},
                        Case{SDLK_SPACE, key::Space}, Case{SDLK_KP_ENTER, key::Enter}, Case{SDLK_CAPSLOCK, -1}})
    EXPECT_EQ(engine::sdl::keyCode(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
}

}  // namespace
#endif
