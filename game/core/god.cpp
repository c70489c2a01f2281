/*
 * Runs the game-wide jobs that outlast a room: display settings, the rate-prompt countdown, the
 * periodic achievement upload, music, the frame-rate box and the phone services' dialogs and
 * events. The controller is persistent and opens the session when created; the session's fields
 * live outside the instance and are reached through the world. Work is split between per-frame
 * events, which follow the save map, and numbered timers, where a negative value means stopped.
 * The rate countdown moves between its timer, RateQuestionTimeLeft and the save map, so those
 * three have to be changed together.
 */
#include "game/core/god.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/gfx/display.h"
#include "engine/gfx/renderer.h"
#include "engine/input/input.h"
#include "engine/services/services.h"
#include "game/core/achievements.h"
#include "game/core/core_hooks.h"
#include "game/core/globals.h"
#include "game/core/music.h"
#include "game/core/outside_field.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/startup.h"
#include "game/core/text.h"

namespace quorvel {

namespace {

namespace svc = engine::services;

// Flags are kept as numbers in the save map, so 0.5 is the dividing line between off and on.
bool saveFlag(engine::World& w, SaveKey key) { return saveNumber(w, key) >= 0.5; }

}  // namespace

GameSession& Obj_God::session() { return sessionFields(world()); }

void Obj_God::onCreate() {
  engine::World& w = world();
  depth = kDepth;
  persistent = true;

  openSession(w, id());
  // This value lives in the save file's state and not in the instance, so a new controller has to
  // reset it itself.
  saveFileState(w).cloudSaveRequest = -1;
  CurrentMusic = engine::kNoSound;
  // The countdown carries on from what an earlier run stored; the timer itself is not started
  // until onStep sees a level running.
  RateQuestionTimeLeft = saveNumber(w, Key::Sys_RateQuestionTime);

  w.globals().set("Characters", 5);

  if (svc::platformKind(w) == svc::PlatformKind::Android) {
    startDialog();
    startRewardedVideo();
  }

  timer[kServicesPassTimer] = 5;
}

void Obj_God::onDestroy() { closeSession(world(), id()); }

// An instance that went through onDestroy comes here as well, so closeSession has to accept the
// same id twice.
Obj_God::~Obj_God() { closeSession(world(), id()); }

void Obj_God::onBeginStep() {
  engine::World& w = world();
  // On the phones the window stays as the platform made it.
  if (svc::isDesktop(svc::platformKind(w))) {
    engine::gfx::Display& display = w.ext<engine::gfx::Display>();
    // Read every frame, so a changed setting takes effect without anyone having to notify the
    // controller.
    const bool wanted = saveFlag(w, Key::Sys_FullScreen);
    if (display.fullscreen != wanted) display.fullscreen = wanted;
  }
  svc::platform(w).debugOverlay = saveFlag(w, Key::Sys_DebugOverlay);
}

void Obj_God::onStep() {
  engine::World& w = world();

  pollCloudSync();

  // The rate timer counts only the frames in which a level is played and not paused.
  if (saveFlag(w, Key::Sys_RateQuestion)) {
    if (levelRunning(w)) {
      // Starts only a stopped timer that has time left; at zero or below the prompt is already due
      // and the countdown must not begin again.
      if (timer[kRateTimer] < 0 && RateQuestionTimeLeft > 0) timer[kRateTimer] = RateQuestionTimeLeft;
    } else if (timer[kRateTimer] >= 0) {
      // Parks the countdown: a timer at 4200 when the level pauses is stored as 4200 and handed
      // back when play resumes.
      RateQuestionTimeLeft = timer[kRateTimer];
      setSave(w, Key::Sys_RateQuestionTime, RateQuestionTimeLeft);
      timer[kRateTimer] = -1;
    }
  }

  holdMusicWhilePaused(w, CurrentMusic);
}

void Obj_God::onTimer(int n) {
  engine::World& w = world();
  switch (n) {
    case kRateTimer:
      // Zero goes to both the save and the field, which keeps onStep from starting the timer
      // again.
      setSave(w, Key::Sys_RateQuestionTime, 0);
      RateQuestionTimeLeft = 0;
      break;
    case kServicesPassTimer:
      Scr_AchievementPass(svc::of(w), w.log(), w.roomName(), saveGame(w));
      // Sets the timer again for the next pass, without which the upload would run once; at a
      // roomSpeed of 60 this is 180 frames.
      timer[kServicesPassTimer] = 3 * w.roomSpeed;
      break;
    case kSignInTimer:
      svc::gameServices(w).signIn();
      // The wait for its answer starts with the request, not with the second of text before it.
      if (dialogListening_ && cloud_sync == 0 && w.roomName() == kRoomLangPick) armDialogTimeout();
      break;
    case kDialogTimeoutTimer:
      onDialogTimeout();
      break;
    case kAdRetryTimer:
      svc::of(w).ads().loadRewarded(rewarded_id);
      break;
    default: break;
  }
}

// Settles the countdown into the save map on request, not waiting for onStep to notice that the
// level stopped. A timer at 1200 stores 1200; a stopped timer stores -1 if nothing was left, or
// its parked 800 unchanged.
void Obj_God::StoreRateTime() {
  engine::World& w = world();
  if (!saveFlag(w, Key::Sys_RateQuestion)) return;
  if (timer[kRateTimer] >= 0) {
    RateQuestionTimeLeft = timer[kRateTimer];
  } else if (RateQuestionTimeLeft <= 0) {
    // Run out, or never started because the prompt was already due.
    RateQuestionTimeLeft = -1;
  }
  // A stopped timer with time left was parked (a pause resumed in this very frame): its time stays.
  setSave(w, Key::Sys_RateQuestionTime, RateQuestionTimeLeft);
  // Stopped after its value was stored; if a level is still running, the next onStep starts it
  // again from RateQuestionTimeLeft.
  timer[kRateTimer] = -1;
}

void Obj_God::ApplyMusic() { applyLevelMusic(world(), CurrentMusic); }

void Obj_God::onEndStep() {
#ifdef QUORVEL_DEBUG_BUILD
  // A developer shortcut, compiled into debug builds only.
  if (world().input().keyReleased('T')) debugUnlockEverything();
#endif
}

void Obj_God::debugUnlockEverything() {
  engine::World& w = world();
  setSave(w, Key::Sys_RateQuestion, 1);
  // The same state a run-out countdown leaves behind, so the prompt counts as due at once.
  setSave(w, Key::Sys_RateQuestionTime, 0);
  for (std::string_view mode : kGameModes)
    for (int c = 1; c <= kChapters; ++c)
      for (int l = 1; l <= kLevelsPerChapter; ++l) setSave(w, levelRecord(mode, LevelField::Completed, c, l), 1);
  Scr_SaveGame(w);
  w.log().info("CHEAT: Desbloqueado todos los niveles");
}

// The controller outlives the room, so an open dialog would otherwise follow it into the next one.
void Obj_God::onRoomEnd() { endDialog(); }

void Obj_God::onDraw() {
  engine::World& w = world();
  if (!saveFlag(w, Key::Sys_ShowFPS)) return;
  // At the bottom centre of the view (of the room where no view is on).
  const engine::View& v = w.view();
  // A view at x 100, y 0, sized 1280 by 720, gives cx 740 and bottom 720: the box spans 700 to 780
  // across and 700 to 720 down.
  const double left = v.enabled ? v.x : 0, width = v.enabled ? v.w : w.roomWidth();
  const double bottom = v.enabled ? v.y + v.h : w.roomHeight();
  const double cx = left + width / 2;
  engine::gfx::Renderer& g = w.gfx();
  g.setColour(engine::gfx::kWhite);
  g.drawRectangle(cx - 40, bottom - 20, cx + 40, bottom, false);
  g.setColour(engine::gfx::kBlack);
  g.drawRectangle(cx - 40, bottom - 20, cx + 40, bottom, true);
  // Rounded before the colour is chosen, so box and text agree: 19.6 shows as 20 and is already
  // green.
  const double fps = std::round(w.ext<engine::gfx::Display>().fps);
  g.setColour(fpsBoxColour(fps));
  g.setFont(globals(w).Font_Default);
  g.setHAlign(engine::gfx::HAlign::Centre);
  g.setVAlign(engine::gfx::VAlign::Middle);
  g.drawTextTransformed(cx, bottom - 10, "FPS: " + engine::numToText(fps), 0.8, 0.8, 0);
}

void Obj_God::onDrawGui() { drawDialog(); }

void Obj_God::onAsync(const engine::AsyncEvent& e) {
  // Matches onCreate, which starts the dialog and the rewarded video on Android alone.
  if (svc::platformKind(world()) != svc::PlatformKind::Android) return;
  if (e.type == svc::kSocialEvent) onSignInAnswer(e);
  else if (e.type == svc::kCloudEvent) onCloudAnswer(e);
  else if (e.type == svc::kAdsEvent) onAdsAnswer(e);
}

// Colours hold red in the lowest byte, then green, then blue: the orange is 255 + 160 * 256 + 64 *
// 65536 = 4235519.
int fpsBoxColour(double fps) {
  constexpr int kDarkGreen = 32768;
  constexpr int kOrange = 4235519;  // red 255, green 160, blue 64
  constexpr int kRed = 255;
  if (fps >= 20) return kDarkGreen;
  if (fps >= 11) return kOrange;
  return kRed;
}

namespace {

// The session's fields as Obj_God's fields: the session of the controller's world.
template <class M>
engine::FieldSpec sessionField(M GameSession::*member) {
  // Captures just the member pointer and looks the session up at each access, so no reference to
  // one world's session is kept.
  return outsideField<M>([member](engine::World& w) -> M& { return sessionFields(w).*member; });
}

}  // namespace

void registerGod(engine::World& w) {
  auto& k = w.kinds();
  const engine::KindId god = k.add<Obj_God>("Obj_God");
  k.addField(god, "OnePlayer_GameMode", sessionField(&GameSession::OnePlayer_GameMode));
  k.addField(god, "MenuSection", sessionField(&GameSession::MenuSection));
  k.addField(god, "CurrentChapter", sessionField(&GameSession::CurrentChapter));
  k.addField(god, "InLevel", sessionField(&GameSession::InLevel));
  k.field("CurrentMusic", &Obj_God::CurrentMusic);
  k.addField(god, "ActivatePause", sessionField(&GameSession::ActivatePause));
  k.field("RateQuestionTimeLeft", &Obj_God::RateQuestionTimeLeft);
  k.field("cloud_sync", &Obj_God::cloud_sync);
  k.field("cloud_message", &Obj_God::cloud_message);
  k.field("cloud_sync_id", &Obj_God::cloud_sync_id);
  k.addField(god, "cloud_save_id",
             outsideField<int>([](engine::World& world) -> int& { return saveFileState(world).cloudSaveRequest; }));
  k.field("gp_pname", &Obj_God::gp_pname);
  k.field("gp_pID", &Obj_God::gp_pID);
  k.field("ads_app_id", &Obj_God::ads_app_id);
  k.field("rewarded_id", &Obj_God::rewarded_id);
  k.field("rewarded_loaded", &Obj_God::rewarded_loaded);
  k.field("rewarded_viewed", &Obj_God::rewarded_viewed);
  k.field("rewarded_type", &Obj_God::rewarded_type);

  // The composed texts read the mode and the chapter from the session and the phone account from
  // the controller.
  textSources(w).god = [](engine::World& world) -> std::optional<GodFields> {
    const Obj_God* g = world.first<Obj_God>();
    const GameSession* s = session(world);
    // Needs both the controller and the session; with either one missing the texts get no fields
    // at all, not half of them.
    if (!g || !s) return std::nullopt;
    return GodFields{s->OnePlayer_GameMode, static_cast<double>(s->CurrentChapter), g->gp_pname, g->gp_pID};
  };
}

}  // namespace quorvel
