// Drawing cost with the SDL2 software renderer into an offscreen target: one frame of 2,000
// sprites (a tenth of them scaled, mirrored, turned or tinted) and 200 lines of text, through a
// 640x360 view into the 1280x720 port. Goal: under 4 ms a frame.
//
// And the heaviest level room played by its recording, every frame drawn by the real SDL
// renderer into a 1280x720 software surface, as a window of the port's size takes it (the view
// drawn at its own size, scaled once into the output, the interface layer over it).
#if QUORVEL_HAVE_SDL
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/index.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_renderer.h"
#include "game/app/level_replay.h"
#include "game/app/level_run.h"
#include "level_rooms.h"

namespace {

struct Scene {
  engine::World world;
  SDL_Surface* target = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::vector<engine::SpriteId> sprites;
  engine::gfx::FontId font = engine::gfx::kNoFont;
  engine::View view;

  Scene() {
    engine::collision::installIndex(world);
    world.log().setEcho(false);
    target = SDL_CreateRGBSurfaceWithFormat(0, engine::gfx::kPortWidth, engine::gfx::kPortHeight, 32,
                                            SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(target);
    auto r = std::make_unique<engine::sdl::SdlRenderer>(sdl);
    r->setPresentToOutput(false);  // the port texture is the offscreen target
    world.setRenderer(std::move(r));
    const char* shapes[] = {"box", "triangle", "disc", "outline"};
    for (int i = 0; i < 20; ++i) {
      engine::SpriteDef d;
      d.name = "sBench" + std::to_string(i);
      d.width = 16 + (i % 3) * 8;
      d.height = 16 + (i % 2) * 16;
      d.frames = 4;
      d.xorig = d.width / 2.0;
      d.yorig = d.height / 2.0;
      d.shape = shapes[i % 4];
      sprites.push_back(world.assets().addSprite(d));
    }
    engine::SpriteDef f;
    f.name = "sBenchFont";
    f.frames = 88;
    f.width = 6;
    f.height = 10;
    world.assets().addSprite(f);
    font = world.gfx().addFont(
        "sBenchFont", "ABCDEFGHIJKLMNÑOPQRSTUVWXYZÁÉÍÓÚáéíóúabcdefghijklmnñopqrstuvwxyz1234567890.,:;¿?¡!+-=/()");
    view.enabled = true;
    view.w = 640;
    view.h = 360;
    frame();  // textures are made on first use, outside the timing
  }
  ~Scene() {
    world.setRenderer(nullptr);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
  }

  void frame() {
    auto& g = world.gfx();
    g.beginFrame(0x202020);
    g.beginRoomPass(view, 640, 360);
    for (int i = 0; i < 2000; ++i) {
      const engine::SpriteId s = sprites[static_cast<std::size_t>(i % 20)];
      const double x = (i * 37) % 640, y = (i * 53) % 360;
      if (i % 10 == 0) g.drawSprite(s, i % 4, x, y, i % 20 == 0 ? -1 : 1.5, 1, (i * 7) % 360, 0x80C0FF, 0.8);
      else g.drawSprite(s, i % 4, x, y);
    }
    g.setFont(font);
    for (int i = 0; i < 100; ++i) g.drawText((i * 61) % 560, (i * 29) % 350, "SCREWS: 1234  DEATHS: 56");
    g.beginGuiPass();
    for (int i = 0; i < 100; ++i) g.drawTextTransformed((i * 97) % 1100, (i * 43) % 700, "Tiempo: 0:03:07.50", 2, 2, 0);
    g.endFrame();
  }
};

void BM_SoftwareFrame2000Sprites200Texts(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.frame();
    // Make sure the work is done: the software renderer queues commands until asked for pixels.
    SDL_Rect one{0, 0, 1, 1};
    std::uint32_t px = 0;
    SDL_RenderReadPixels(scene.sdl, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    benchmark::DoNotOptimize(px);
  }
}
BENCHMARK(BM_SoftwareFrame2000Sprites200Texts)->Unit(benchmark::kMillisecond);

void BM_Frame_HeaviestLevel_SdlSoftwareRenderer(benchmark::State& state) {
  const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
  const auto level = bench::heaviestRecordedLevel(content);
  if (!level) {
    state.SkipWithError("no heaviest level room with a recording");
    return;
  }
  const std::string& room = level->room;
  const std::vector<quorvel::LevelKeys>& frames = level->frames;
  const std::string scratch = (std::filesystem::temp_directory_path() / "quorvel_sdl_frame_bench").string();
  std::filesystem::create_directories(scratch);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, engine::gfx::kPortWidth, engine::gfx::kPortHeight, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  std::unique_ptr<quorvel::LevelRun> run;
  std::size_t f = 0;
  const auto enter = [&] {
    if (run) run->world().setRenderer(nullptr);  // its textures go before a new renderer is made
    run = std::make_unique<quorvel::LevelRun>(content, scratch);
    run->world().setRenderer(std::make_unique<engine::sdl::SdlRenderer>(sdl));
    run->world().gfx().bank().setLoader(engine::sdl::imageLoader());
    run->world().gfx().bank().setArtDir(content + "/sprites");
    f = 0;
    return run->enter(room);
  };
  long restarts = 0;
  if (!enter()) state.SkipWithError("the level did not start");
  for (auto _ : state) {
    run->step(frames[f++]);
    // The software renderer queues commands until asked for pixels.
    SDL_Rect one{0, 0, 1, 1};
    std::uint32_t px = 0;
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    benchmark::DoNotOptimize(px);
    if (f == frames.size() || run->left()) {
      state.PauseTiming();
      ++restarts;
      const bool ok = enter();
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the level could not be entered again");
        break;
      }
    }
  }
  if (run) {
    state.counters["instances"] = static_cast<double>(run->world().instances().size());
    run->world().setRenderer(nullptr);
  }
  run.reset();
  state.counters["restarts"] = static_cast<double>(restarts);
  state.SetLabel(room);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_Frame_HeaviestLevel_SdlSoftwareRenderer)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
