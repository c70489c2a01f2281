#include "game/core/store_hooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/gfx/display.h"
#include "engine/gfx/renderer.h"
#include "engine/services/services.h"
#include "game/core/globals.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace svc = engine::services;
using engine::gfx::Display;
using engine::gfx::Image;

namespace {

// Asks the store every frame, as the game-wide controller would.
struct ScreenshotWatcher : engine::Instance {
  void onStep() override { quorvel::Scr_Steam_Screenshot(world()); }
};

struct ScreenshotFixture {
  testing_support::TempDir dir;
  testing_support::TestWorld w;
  svc::StoreStandIn& store = svc::of(w).storeStandIn();
  Display& display = w.ext<Display>();
  ScreenshotFixture() {
    quorvel::globals(w).saveDir = dir.path();
    w.kinds().add<ScreenshotWatcher>("ScreenshotWatcher");
    store.startUp(480);
    display.windowWidth = 1920;
    display.windowHeight = 1080;
    w.create<ScreenshotWatcher>(0, 0);
  }
};

TEST(StoreScreenshot, NothingWithoutTheStoresRequest) {
  ScreenshotFixture f;
  f.w.stepN(5);
  EXPECT_TRUE(f.display.screenshotPath.empty());
  EXPECT_EQ(f.store.calls.count("sendScreenshot"), 0);
  EXPECT_EQ(f.store.calls.count("screenshotRequested"), 5);  // asked once a frame
}

TEST(StoreScreenshot, OneSaveInTheSaveAreaThenTheFileAndWindowSizeGoToTheStore) {
  ScreenshotFixture f;
  f.w.step();
  f.store.pressScreenshotKey();
  f.w.step();
  const std::string file = engine::files::join(f.dir.path(), "Quorvel_Steam_Screenshot.png");
  EXPECT_EQ(f.display.screenshotPath, file);
  // The store reads the file when it gets it: not before the picture is saved.
  EXPECT_EQ(f.store.calls.count("sendScreenshot"), 0);

  f.display.screenshotDone(true);  // what the window's loop does at the end of the frame
  EXPECT_EQ(f.store.calls.of("sendScreenshot"),
            (std::vector<std::string>{"sendScreenshot(" + file + ", 1920, 1080)"}));
  f.w.stepN(5);  // one press, one picture
  EXPECT_TRUE(f.display.screenshotPath.empty());
  EXPECT_EQ(f.store.calls.count("sendScreenshot"), 1);
}

TEST(StoreScreenshot, APictureThatCouldNotBeSavedIsNotSent) {
  ScreenshotFixture f;
  f.store.pressScreenshotKey();
  f.w.step();
  ASSERT_FALSE(f.display.screenshotPath.empty());
  f.display.screenshotDone(false);
  EXPECT_EQ(f.store.calls.count("sendScreenshot"), 0);
  EXPECT_TRUE(f.w.log().contains("screenshot could not be saved"));
}

// Any instance with the two fields can take a preview.
struct PreviewViewer : engine::Instance {
  double steam_get = -1;
  engine::SpriteId preview_sprite = engine::kNoSprite;
  void onAsync(const engine::AsyncEvent& e) override { quorvel::Scr_Steam_Async_GetPicPreview(*this, e); }
};

constexpr std::uint32_t kPicturePixel = 0xFF00FF00;  // opaque: the colour a background removal would take

// A picture loader for tests: a file "PIC <w> <h>" is a picture of that size in one colour,
// anything else is not a picture.
bool fakeLoader(const std::string& path, Image& out, std::string& error) {
  std::ifstream in(path);
  std::string tag;
  int wd = 0, ht = 0;
  if (!(in >> tag >> wd >> ht) || tag != "PIC") {
    error = "not a picture";
    return false;
  }
  out = Image(wd, ht, kPicturePixel);
  return true;
}

struct PreviewFixture {
  testing_support::TempDir dir;
  testing_support::TestWorld w;
  svc::StoreStandIn& store = svc::of(w).storeStandIn();
  PreviewViewer* viewer = nullptr;
  PreviewFixture() {
    w.kinds().add<PreviewViewer>("PreviewViewer");
    w.gfx().bank().setLoader(fakeLoader);
    store.startUp(480);
    viewer = w.create<PreviewViewer>(0, 0);
  }
  // Downloads a preview that the store saves as `file` and delivers its answer.
  void download(const std::string& file) {
    store.previewPath = file;
    viewer->steam_get = store.requestPreview("item");
    w.step();
  }
  const engine::SpriteDef* preview() const { return w.assets().spriteDef(viewer->preview_sprite); }
};

TEST(StorePreview, TheFinishedDownloadReplacesTheSprite) {
  PreviewFixture f;
  f.download(f.dir.write("a.png", "PIC 40 20"));
  const engine::SpriteId first = f.viewer->preview_sprite;
  ASSERT_NE(f.preview(), nullptr);
  EXPECT_EQ(f.preview()->width, 40);
  EXPECT_EQ(f.preview()->height, 20);
  EXPECT_EQ(f.preview()->frames, 1);
  EXPECT_EQ(f.preview()->xorig, 0);
  EXPECT_EQ(f.preview()->yorig, 0);
  const engine::gfx::SpriteImage* img = f.w.gfx().bank().image(first);
  ASSERT_NE(img, nullptr);
  ASSERT_TRUE(img->fromArt);
  EXPECT_EQ(img->frames.at(0).at(0, 0), kPicturePixel);  // the picture's pixels as they are

  f.download(f.dir.write("b.png", "PIC 8 6"));
  EXPECT_EQ(f.w.assets().spriteDef(first), nullptr);  // the old preview is gone
  ASSERT_NE(f.preview(), nullptr);
  EXPECT_NE(f.viewer->preview_sprite, first);
  EXPECT_EQ(f.preview()->width, 8);
  EXPECT_EQ(f.preview()->height, 6);
}

TEST(StorePreview, OtherDownloadsAndOtherEventsChangeNothing) {
  PreviewFixture f;
  const std::string picture = f.dir.write("a.png", "PIC 40 20");
  f.download(picture);
  const engine::SpriteId shown = f.viewer->preview_sprite;
  ASSERT_NE(shown, engine::kNoSprite);

  auto preview = [&](double id, double result, std::string type = std::string(svc::kStoreEvent),
                     std::string event = "preview") {
    engine::ValueMap d;
    d.set("event", event);
    d.set("id", id);
    d.set("result", result);
    d.set("path", picture);
    return engine::AsyncEvent{std::move(type), std::move(d)};
  };
  const double mine = f.viewer->steam_get;
  const std::vector<engine::AsyncEvent> others = {
      preview(mine + 1, 1),                          // someone else's download
      preview(mine, 0),                              // mine, failed
      preview(mine, 1, std::string(svc::kCloudEvent)),  // another service
      preview(mine, 1, std::string(svc::kStoreEvent), "other"),
  };
  for (const engine::AsyncEvent& e : others) f.store.post(e);
  f.w.step();
  f.store.previewSucceeds = false;  // the stand-in's own failed answer to a request of mine
  f.viewer->steam_get = f.store.requestPreview("item");
  f.w.step();
  EXPECT_EQ(f.viewer->preview_sprite, shown);
  EXPECT_NE(f.preview(), nullptr);
}

TEST(StorePreview, ANameThatIsNoReadablePictureIsLoggedAndLeavesNoSprite) {
  PreviewFixture f;
  const std::string good = f.dir.write("a.png", "PIC 4 4");
  std::filesystem::create_directories(f.dir.file("folder.png"));
  const std::vector<std::string> bad = {
      f.dir.write("text.png", "not a picture"), f.dir.file("missing.png"), f.dir.file("folder.png"),
      good + "\n", "",
  };
  for (const std::string& path : bad) {
    f.download(good);
    const engine::SpriteId old = f.viewer->preview_sprite;
    ASSERT_NE(old, engine::kNoSprite);
    f.w.log().clear();
    f.download(path);
    EXPECT_EQ(f.viewer->preview_sprite, engine::kNoSprite) << path;
    EXPECT_EQ(f.w.assets().spriteDef(old), nullptr) << path;  // the old preview is deleted anyway
    EXPECT_TRUE(f.w.log().contains("no preview shown")) << path;
  }
  // A path that is not text at all.
  f.download(good);
  ASSERT_NE(f.viewer->preview_sprite, engine::kNoSprite);
  engine::ValueMap d;
  d.set("event", "preview");
  d.set("id", f.viewer->steam_get);
  d.set("result", 1);
  d.set("path", 7);
  f.store.post({std::string(svc::kStoreEvent), d});
  f.w.step();
  EXPECT_EQ(f.viewer->preview_sprite, engine::kNoSprite);
}

TEST(StorePreview, ADeclaredSpriteShownAsThePreviewIsNotDeleted) {
  PreviewFixture f;
  engine::SpriteDef placeholder;
  placeholder.name = "spr_PreviewPlaceholder";
  const engine::SpriteId declared = f.w.assets().addSprite(placeholder);
  f.viewer->preview_sprite = declared;
  f.download(f.dir.write("a.png", "PIC 4 4"));
  EXPECT_NE(f.w.assets().spriteDef(declared), nullptr);
  EXPECT_EQ(f.w.assets().sprite("spr_PreviewPlaceholder"), declared);
  EXPECT_NE(f.viewer->preview_sprite, declared);
  EXPECT_NE(f.preview(), nullptr);
}

}  // namespace
