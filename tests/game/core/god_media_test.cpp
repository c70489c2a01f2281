// What Obj_God plays, shows and draws: the level music, its pause, fullscreen, the frame-rate
// box and the phone services' start-up dialog text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/gfx/display.h"
#include "engine/gfx/manifest.h"
#include "engine/gfx/recording_renderer.h"
#include "engine/services/services.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/startup.h"
#include "game/core/text.h"
#include "game/platformer/pause_menu.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace svc = engine::services;
using quorvel::Obj_God;
using testing_support::RoomBuilder;
using testing_support::TestWorld;

namespace {

// A world with one level room, a recording renderer and an Obj_God already made. The platform is
// set before the god is created because its creation differs by platform; a test that needs
// another platform must pass it here.
struct MediaWorld : TestWorld {
  explicit MediaWorld(svc::PlatformKind platform = svc::PlatformKind::Desktop) {
    quorvel::registerGame(*this);
    engine::gfx::loadSpriteManifest(assets(), std::string(QUORVEL_SOURCE_DIR) + "/content/sprites/sprites.json", log());
    quorvel::globals(*this).saveDir = dir.path();
    svc::platform(*this).kind = platform;
    auto rec = std::make_unique<engine::gfx::RecordingRenderer>();
    // Taken before the move, which leaves rec empty. The world owns the recorder from then on, and
    // this pointer only looks at it.
    gfx_ = rec.get();
    setRenderer(std::move(rec));
    quorvel::Scr_BuildFonts(*this);
    for (const char* name : {"Snd_BG_C1", "Snd_BG_C2", "S_Jump"}) {
      engine::SoundDef d;
      d.name = name;
      // Short on purpose: 200 frames of play outlast it, which tells a looped sound from one
      // played once.
      d.lengthFrames = 60;
      assets().addSound(d);
    }
    // The view's position and size are the base of the coordinates expected in the frame-rate box
    // test.
    RoomBuilder("Room_Level").size(1600, 900).view(300, 200, 640, 360).addTo(*this);
    start();
    // The setting counts in tenths: 7 becomes a gain of 0.7.
    quorvel::saveGame(*this).set("Sys_MusicVol", 7);
    quorvel::saveGame(*this).set("Sys_GPCUseServices", 0);
    god = create<Obj_God>(0, 0);
  }
  engine::SoundId sound(const char* name) { return assets().sound(name); }
  engine::gfx::RecordingRenderer& rec() { return *gfx_; }
  testing_support::TempDir dir;
  Obj_God* god = nullptr;

 private:
  engine::gfx::RecordingRenderer* gfx_ = nullptr;
};

TEST(GodMusic, ApplyMusic) {
  MediaWorld w;
  auto& a = w.audio();
  // -1: nothing at all.
  const engine::audio::Voice jump = a.play(w.sound("S_Jump"), 10, false);
  w.god->ApplyMusic();
  EXPECT_TRUE(a.isPlaying(jump));
  EXPECT_EQ(a.playingCount(), 1);

  // A level's music starts looped at the music volume, and every other sound stops.
  w.god->CurrentMusic = w.sound("Snd_BG_C1");
  w.god->ApplyMusic();
  EXPECT_FALSE(a.isPlaying(jump));
  ASSERT_TRUE(a.isPlaying(w.sound("Snd_BG_C1")));
  EXPECT_EQ(a.playingCount(), 1);
  EXPECT_DOUBLE_EQ(a.gain(w.sound("Snd_BG_C1")), 0.7);
  w.stepN(200);  // longer than the sound: it loops
  EXPECT_TRUE(a.isPlaying(w.sound("Snd_BG_C1")));

  // The next level of the same chapter: the music runs on, only its gain is applied again.
  const engine::audio::Voice effect = a.play(w.sound("S_Jump"), 10, false);
  quorvel::saveGame(w).set("Sys_MusicVol", 3);
  // The right music is already playing, so ApplyMusic neither stops nor starts anything. The
  // effect still sounding is the proof, since a restart would have silenced it.
  w.god->ApplyMusic();
  EXPECT_TRUE(a.isPlaying(effect)) << "nothing was stopped";
  EXPECT_EQ(a.playingCount(), 2);
  EXPECT_DOUBLE_EQ(a.gain(w.sound("Snd_BG_C1")), 0.3);

  // Another chapter: every sound stops and its music starts.
  w.god->CurrentMusic = w.sound("Snd_BG_C2");
  w.god->ApplyMusic();
  EXPECT_FALSE(a.isPlaying(w.sound("Snd_BG_C1")));
  EXPECT_FALSE(a.isPlaying(effect));
  EXPECT_TRUE(a.isPlaying(w.sound("Snd_BG_C2")));
  EXPECT_DOUBLE_EQ(a.gain(w.sound("Snd_BG_C2")), 0.3);
}

TEST(GodMusic, StaysPausedWhileThePauseMenuIsOpen) {
  MediaWorld w;
  auto& a = w.audio();
  w.god->CurrentMusic = w.sound("Snd_BG_C1");
  w.god->ApplyMusic();
  w.step();
  engine::Instance* pause = w.create<quorvel::Obj_PauseMenu>(0, 0);
  w.step();
  // Counts paused voices by trying the ids 1 to 19 instead of holding one handle, because music
  // that is started again may get a new voice. The few sounds of this test stay well inside that
  // range.
  const auto voices = [&] {
    int paused = 0;
    for (std::int64_t id = 1; id < 20; ++id) paused += a.isPaused(engine::audio::Voice{id});
    return paused;
  };
  EXPECT_EQ(voices(), 1);
  // Whatever restarts it (the volume buttons, a level's start) is paused again the next frame.
  a.stopAll();
  a.play(w.sound("Snd_BG_C1"), 10, true);
  // The restarted loop begins unpaused, and this one frame is enough to pause it. A paused voice
  // still counts as playing, as the check on the music below shows.
  w.step();
  EXPECT_EQ(voices(), 1);
  EXPECT_TRUE(a.isPlaying(w.sound("Snd_BG_C1")));
  // Closed: the level resumes its own music.
  w.destroy(pause);
  // The voices are resumed by hand. The frame after it shows that, with the menu gone, nothing
  // pauses them again.
  a.resumeAll();
  w.step();
  EXPECT_EQ(voices(), 0);
  // Without music nothing is touched.
  w.god->CurrentMusic = engine::kNoSound;
  w.create<quorvel::Obj_PauseMenu>(0, 0);
  w.step();
  EXPECT_EQ(voices(), 0);
}

TEST(GodDisplay, FullscreenFollowsItsSettingOnTheDesktopOnly) {
  for (auto platform : {svc::PlatformKind::Desktop, svc::PlatformKind::Android, svc::PlatformKind::IOS}) {
    SCOPED_TRACE(std::string(svc::platformName(platform)));
    MediaWorld w(platform);
    auto& display = w.ext<engine::gfx::Display>();
    quorvel::saveGame(w).set("Sys_FullScreen", 1);
    w.step();
    EXPECT_EQ(display.fullscreen, platform == svc::PlatformKind::Desktop);
    display.fullscreen = true;  // as the platform made it
    quorvel::saveGame(w).set("Sys_FullScreen", 0);
    w.step();
    // On phones the value set by hand must survive. Trying the setting both ways matters, as one
    // direction alone could pass just because the flag already had that value.
    EXPECT_EQ(display.fullscreen, platform != svc::PlatformKind::Desktop);
  }
}

TEST(GodDisplay, TheFrameRateBox) {
  MediaWorld w;
  w.step();
  EXPECT_TRUE(w.rec().find("rect").empty()) << "off by default";
  quorvel::saveGame(w).set("Sys_ShowFPS", 1);
  struct Case {
    double fps;
    const char* text;
    int colour;
  };
  // One rate for each colour band. 19.4 also shows that the text drops the fraction.
  for (const Case& c : {Case{30, "FPS: 30", 32768}, Case{19.4, "FPS: 19", 4235519}, Case{10, "FPS: 10", 255}}) {
    SCOPED_TRACE(c.text);
    w.ext<engine::gfx::Display>().fps = c.fps;
    w.step();
    auto rects = w.rec().find("rect");
    // The filled box and its outline. Finding two in every round also means that the recorder
    // holds the last frame only.
    ASSERT_EQ(rects.size(), 2u);
    // The view shows 300..940 x 200..560: the box sits on its bottom edge, centred.
    EXPECT_EQ(rects[0]->pass, engine::gfx::Pass::Room);
    EXPECT_FALSE(rects[0]->outline);
    EXPECT_EQ(rects[0]->colour, 16777215);
    // The view's centre is 300 + 640 / 2 = 620, and the box reaches 40 to each side: 580 to 660.
    // Its bottom is 200 + 360 = 560 and it is 20 high, so its top is 540.
    EXPECT_EQ(rects[0]->x, 580);
    EXPECT_EQ(rects[0]->y, 540);
    EXPECT_EQ(rects[0]->args, (std::vector<double>{660, 560}));
    EXPECT_TRUE(rects[1]->outline);
    EXPECT_EQ(rects[1]->colour, 0);
    auto texts = w.rec().find("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, c.text);
    EXPECT_EQ(texts[0]->colour, c.colour);
    // The middle of the box, which is why both alignments must be centred.
    EXPECT_EQ(texts[0]->x, 620);
    EXPECT_EQ(texts[0]->y, 550);
    EXPECT_EQ(texts[0]->font, quorvel::globals(w).Font_Default);
    EXPECT_EQ(texts[0]->halign, engine::gfx::HAlign::Centre);
    EXPECT_EQ(texts[0]->valign, engine::gfx::VAlign::Middle);
  }
}

TEST(GodDisplay, TheStartUpDialogsVersionLine) {
  struct Case {
    const char* name;
    svc::PlatformKind platform;
    double useServices;
    bool picker;
    bool drawn;
  };
  const Case cases[] = {
      {"Android, the dialog running", svc::PlatformKind::Android, 1, false, true},
      {"Android, the picker open over it", svc::PlatformKind::Android, 1, true, false},
      {"Android, services off", svc::PlatformKind::Android, 0, false, false},
      {"desktop", svc::PlatformKind::Desktop, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MediaWorld w(c.platform);
    RoomBuilder("Room_LangPick").addTo(w);
    // The god was created with services off, so the line can only appear if the setting is read
    // again after creation.
    quorvel::saveGame(w).set("Sys_GPCUseServices", c.useServices);
    w.gotoRoom("Room_LangPick");
    w.step();
    if (c.picker) w.create<quorvel::Obj_LanguagePick>(0, 0);
    // Set after the room change, because the end of a room empties this text.
    w.god->cloud_message = "SOMETHING";
    w.step();
    auto texts = w.rec().find("text");
    // The dialog may draw other texts, so the version line is searched for and not expected at a
    // fixed place in the list.
    bool version = false;
    for (const auto* t : texts)
      if (t->text == "QUORVEL - ALPHA VERSION 1.7.2") {
        version = true;
        EXPECT_EQ(t->pass, engine::gfx::Pass::Gui);
        EXPECT_EQ(t->x, 10);
        EXPECT_EQ(t->y, 10);
        EXPECT_EQ(t->font, quorvel::globals(w).Font_MainMenu);
        EXPECT_EQ(t->colour, 16777215);
      }
    EXPECT_EQ(version, c.drawn);
  }
}

}  // namespace
