#include "game/core/god.h"

#include <cmath>
#include <regex>

#include "engine/audio/audio.h"
#include "engine/core/mathutil.h"
#include "engine/gfx/display.h"
#include "engine/gfx/renderer.h"
#include "engine/services/services.h"
#include "game/core/achievements.h"
#include "game/core/build_settings.h"
#include "game/core/globals.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/startup.h"
#include "game/core/text.h"
#include "game/platformer/controller.h"
#include "game/platformer/pause_menu.h"
#include "game/ui/button_actions.h"
#include "game/ui/button_sys.h"
#include "game/ui/menu_selector.h"

namespace quorvel {

namespace {

namespace svc = engine::services;

constexpr const char* kFirstRoom = kRoomLangPick;
constexpr const char* kMenuRoom = kRoomMenu;

constexpr int kSectionGameServices = 5;

// The reason a failed sign-in gives between the two halves of the error text (in every language).
constexpr const char* kValidationFailed = "GOOGLE PLAY SERVICES VALIDATION FAILED. ";
// The reason of a synchronisation that never answered.
constexpr const char* kTimedOut = "TIMED OUT. ";

// A number or text of an answer as text.
std::string asText(const engine::Value* v) {
  if (!v) return "";
  return v->isString() ? v->str() : engine::numToText(v->num());
}

bool saveFlag(engine::World& w, std::string_view key) { return saveNumber(w, key) >= 0.5; }

}  // namespace

void Obj_God::onCreate() {
  engine::World& w = world();
  depth = kDepth;
  persistent = true;

  OnePlayer_GameMode = "Story";
  MenuSection = 0;
  CurrentChapter = 1;
  InLevel = 0;
  CurrentLevel = "";
  CurrentMusic = engine::kNoSound;
  ActivatePause = 0;

  RateQuestionTimeLeft = saveNumber(w, "Sys_RateQuestionTime");

  w.globals().set("Characters", 5);

  if (svc::platformKind(w) == svc::PlatformKind::Android) {
    cloud_sync = 1;
    cloud_message = "";
    cloud_sync_id = -1;
    cloud_save_id = -1;
    gp_pname = "";
    gp_pID = "";

    if (saveFlag(w, "Sys_GPCUseServices")) {
      dialogListening_ = true;
      if (saveFlag(w, "Sys_GPCFirstTime")) OfferGooglePlay();
      else ConnectGooglePlay();
    } else {
      w.gotoRoom(kMenuRoom);
    }

    ads_app_id = std::string(build::kAdsAppId);
    rewarded_id = std::string(build::kRewardedUnitId);
    rewarded_loaded = 0;
    rewarded_viewed = 0;
    rewarded_type = "";
    svc::Ads& ads = svc::of(w).ads();
    ads.loadRewarded(rewarded_id);
    ads.setTestDevice(build::kAdsTestDevice);
  }

  timer[kServicesPassTimer] = 5;
}

void Obj_God::onBeginStep() {
  engine::World& w = world();
  // On the phones the window stays as the platform made it.
  if (svc::isDesktop(svc::platformKind(w))) {
    engine::gfx::Display& display = w.ext<engine::gfx::Display>();
    const bool wanted = saveFlag(w, "Sys_FullScreen");
    if (display.fullscreen != wanted) display.fullscreen = wanted;
  }
  svc::platform(w).debugOverlay = saveFlag(w, "Sys_DebugOverlay");
}

void Obj_God::onStep() {
  engine::World& w = world();

  // The start-up cloud poll: a sign-in noticed here starts the synchronisation.
  if (svc::platformKind(w) == svc::PlatformKind::Android && dialogListening_ && MenuSection == 0 &&
      w.roomName() == kFirstRoom && saveFlag(w, "Sys_GPCUseServices") && cloud_sync == 0) {
    svc::GameServices& gs = svc::gameServices(w);
    if (gs.available() && gs.signedIn()) startCloudSync();
  }

  // The rate timer counts only the frames in which a level is played and not paused.
  if (saveFlag(w, "Sys_RateQuestion")) {
    if (w.exists<Obj_Controller>()) {
      if (timer[kRateTimer] < 0 && RateQuestionTimeLeft > 0) timer[kRateTimer] = RateQuestionTimeLeft;
    } else if (timer[kRateTimer] >= 0) {
      RateQuestionTimeLeft = timer[kRateTimer];
      saveGame(w).set("Sys_RateQuestionTime", RateQuestionTimeLeft);
      timer[kRateTimer] = -1;
    }
  }

  // The level music stays paused while the pause menu is open, also when something restarts it.
  if (CurrentMusic != engine::kNoSound && w.exists<Obj_PauseMenu>()) {
    engine::audio::Audio& a = w.audio();
    if (a.isPlaying(CurrentMusic)) a.pause(CurrentMusic);
  }
}

void Obj_God::onTimer(int n) {
  engine::World& w = world();
  switch (n) {
    case kRateTimer:
      saveGame(w).set("Sys_RateQuestionTime", 0);
      RateQuestionTimeLeft = 0;
      break;
    case kServicesPassTimer:
      Scr_AchievementPass(svc::of(w), w.log(), w.roomName(), saveGame(w));
      timer[kServicesPassTimer] = 3 * w.roomSpeed;
      break;
    case kSignInTimer:
      svc::gameServices(w).signIn();
      // The wait for its answer starts with the request, not with the second of text before it.
      if (dialogListening_ && cloud_sync == 0 && w.roomName() == kFirstRoom) armDialogTimeout();
      break;
    case kDialogTimeoutTimer:
      onDialogTimeout();
      break;
    default: break;
  }
}

void Obj_God::StoreRateTime() {
  engine::World& w = world();
  if (!saveFlag(w, "Sys_RateQuestion")) return;
  if (timer[kRateTimer] >= 0) {
    RateQuestionTimeLeft = timer[kRateTimer];
  } else if (RateQuestionTimeLeft <= 0) {
    // Run out, or never started because the prompt was already due.
    RateQuestionTimeLeft = -1;
  }
  // A stopped timer with time left was parked (a pause resumed in this very frame): its time stays.
  saveGame(w).set("Sys_RateQuestionTime", RateQuestionTimeLeft);
  timer[kRateTimer] = -1;
}

void Obj_God::ApplyMusic() {
  if (CurrentMusic == engine::kNoSound) return;
  engine::World& w = world();
  engine::audio::Audio& a = w.audio();
  const double gain = saveNumber(w, "Sys_MusicVol") / 10;
  // The same chapter's music runs on; only a new one stops every sound and starts.
  if (!a.isPlaying(CurrentMusic)) {
    a.stopAll();
    a.play(CurrentMusic, 10, true);
  }
  a.setGain(CurrentMusic, gain);
}

void Obj_God::dialogStyle(int growEffect) {
  engine::World& w = world();
  ButtonStyle style = pickerButtonStyle(w);
  style.GrowEffect = growEffect;
  Scr_ButtonSys_Reset(w, style);
}

void Obj_God::showDialogFailure(std::string message) {
  engine::World& w = world();
  timer[kDialogTimeoutTimer] = -1;
  cloud_message = std::move(message);
  dialogStyle(1);
  Scr_ButtonSys_AddButton(w, 0, 320, 570, 2, 2, 0, 0, kButtonText,
                          ButtonContent::label(Scr_Trans_GooglePlayMessaged(w, 9)), Action_CloudRetryOrIgnore, 0);
  Scr_ButtonSys_AddButton(w, 1, 960, 570, 2, 2, 1, 0, kButtonText,
                          ButtonContent::label(Scr_Trans_GooglePlayMessaged(w, 10)), Action_CloudRetryOrIgnore, 1);
}

void Obj_God::armDialogTimeout() { timer[kDialogTimeoutTimer] = kDialogTimeoutSeconds * world().roomSpeed; }

void Obj_God::OfferGooglePlay() {
  engine::World& w = world();
  if (w.roomName() != kFirstRoom) return;
  cloud_message = Scr_Trans_GooglePlayMessaged(w, -1);
  dialogStyle(0);
  Scr_ButtonSys_AddButton(w, 0, 320, 570, 2, 2, 0, 0, kButtonText,
                          ButtonContent::label(Scr_Trans_GooglePlayMessaged(w, 8)), Action_DontUseGooglePlay);
  Scr_ButtonSys_AddButton(w, 1, 960, 570, 2, 2, 1, 0, kButtonText,
                          ButtonContent::label(Scr_Trans_GooglePlayMessaged(w, 7)), Action_UseGooglePlay);
}

void Obj_God::ConnectGooglePlay() {
  engine::World& w = world();
  if (w.roomName() != kFirstRoom) return;
  cloud_sync = 0;
  cloud_message = "";
  cloud_sync_id = -1;
  cloud_save_id = -1;
  timer[kDialogTimeoutTimer] = -1;
  dialogListening_ = true;
  Scr_ButtonSys_Clear(w);
  if (!svc::platform(w).networkConnected) {
    showDialogFailure(Scr_Trans_GooglePlayMessaged(w, 3));
    return;
  }
  svc::GameServices& gs = svc::gameServices(w);
  if (!gs.available()) {
    showDialogFailure(Scr_Trans_GooglePlayMessaged(w, 2));
  } else if (!gs.signedIn()) {
    timer[kSignInTimer] = w.roomSpeed;
    cloud_message = Scr_Trans_GooglePlayMessaged(w, 0);
  } else {
    startCloudSync();
  }
}

void Obj_God::startCloudSync() {
  cloud_sync = 1;
  cloud_sync_id = svc::gameServices(world()).cloudSync();
  cloud_message = Scr_Trans_GooglePlayMessaged(world(), 1);
  armDialogTimeout();
}

void Obj_God::onDialogTimeout() {
  engine::World& w = world();
  if (w.roomName() != kFirstRoom) return;
  // Whatever answers now comes too late: RETRY starts over.
  dialogListening_ = false;
  const std::string first = Scr_Trans_GooglePlayMessaged(w, 4), second = Scr_Trans_GooglePlayMessaged(w, 5);
  if (cloud_sync_id != -1) {
    // A late answer to this synchronisation is ignored from now on; RETRY starts a new one.
    cloud_sync_id = -1;
    w.log().debug("STATUS DE SYNC= no answer after " + engine::numToText(kDialogTimeoutSeconds) + " s");
    showDialogFailure(first + kTimedOut + second);
  } else {
    // Still signed out: the sign-in has not answered.
    w.log().debug("GOOGLE PLAY: the sign-in has not answered after " + engine::numToText(kDialogTimeoutSeconds) + " s");
    showDialogFailure(first + kValidationFailed + second);
  }
}

void Obj_God::onEndStep() {
#ifdef QUORVEL_DEBUG_BUILD
  // A developer shortcut, compiled into debug builds only.
  if (world().input().keyReleased('T')) debugUnlockEverything();
#endif
}

void Obj_God::debugUnlockEverything() {
  engine::World& w = world();
  engine::ValueMap& save = saveGame(w);
  save.set("Sys_RateQuestion", 1);
  save.set("Sys_RateQuestionTime", 0);
  for (std::string_view mode : kGameModes)
    for (int c = 1; c <= kChapters; ++c)
      for (int l = 1; l <= kLevelsPerChapter; ++l) save.set(levelRecordKey(mode, "Completed", levelKey(c, l)), 1);
  Scr_SaveGame(w);
  w.log().debug("CHEAT: Desbloqueado todos los niveles");
}

void Obj_God::onRoomEnd() {
  // The start-up dialog never outlives its room.
  cloud_message = "";
  timer[kDialogTimeoutTimer] = -1;
  dialogListening_ = false;
}

void Obj_God::onDraw() {
  engine::World& w = world();
  if (!saveFlag(w, "Sys_ShowFPS")) return;
  // At the bottom centre of the view (of the room where no view is on).
  const engine::View& v = w.view();
  const double left = v.enabled ? v.x : 0, width = v.enabled ? v.w : w.roomWidth();
  const double bottom = v.enabled ? v.y + v.h : w.roomHeight();
  const double cx = left + width / 2;
  engine::gfx::Renderer& g = w.gfx();
  g.setColour(engine::gfx::kWhite);
  g.drawRectangle(cx - 40, bottom - 20, cx + 40, bottom, false);
  g.setColour(engine::gfx::kBlack);
  g.drawRectangle(cx - 40, bottom - 20, cx + 40, bottom, true);
  const double fps = std::round(w.ext<engine::gfx::Display>().fps);
  g.setColour(fpsBoxColour(fps));
  g.setFont(globals(w).Font_Default);
  g.setHAlign(engine::gfx::HAlign::Centre);
  g.setVAlign(engine::gfx::VAlign::Middle);
  g.drawTextTransformed(cx, bottom - 10, "FPS: " + engine::numToText(fps), 0.8, 0.8, 0);
}

void Obj_God::onDrawGui() {
  engine::World& w = world();
  // The phone services' start-up dialog; the language picker hides it while it is open. With
  // the services off the game leaves the first room at once and nothing is shown.
  if (svc::platformKind(w) != svc::PlatformKind::Android || w.roomName() != kFirstRoom ||
      w.exists<Obj_LanguagePick>() || !saveFlag(w, "Sys_GPCUseServices"))
    return;
  engine::gfx::Renderer& g = w.gfx();
  const int font = globals(w).Font_MainMenu;
  g.setColour(engine::gfx::kWhite);
  if (!cloud_message.empty()) {
    g.setHAlign(engine::gfx::HAlign::Centre);
    g.setVAlign(engine::gfx::VAlign::Middle);
    Scr_DrawTextFit(w, 640, 310, 1180, 0, 0, cloud_message, font, 1, 3, 3);
  }
  const engine::View& v = w.view();
  g.setFont(font);
  g.setHAlign(engine::gfx::HAlign::Left);
  g.setVAlign(engine::gfx::VAlign::Top);
  g.drawTextTransformed((v.enabled ? v.x : 0) + 10, (v.enabled ? v.y : 0) + 10,
                        std::string("QUORVEL - ALPHA VERSION ") + std::string(kGameVersion), 2, 2, 0);
}

void Obj_God::onAsync(const engine::AsyncEvent& e) {
  if (svc::platformKind(world()) != svc::PlatformKind::Android) return;
  if (e.type == svc::kSocialEvent) onSignInAnswer(e);
  else if (e.type == svc::kCloudEvent) onCloudAnswer(e);
  else if (e.type == svc::kAdsEvent) onAdsAnswer(e);
}

void Obj_God::onSignInAnswer(const engine::AsyncEvent& e) {
  engine::World& w = world();
  if (e.data.stringOr("event", "") != "signin") return;
  gp_pname = asText(e.data.find("name"));
  gp_pID = asText(e.data.find("id"));
  w.log().debug("TEST - GOOGLE PLAY NAME: " + gp_pname);
  w.log().debug("TEST - GOOGLE PLAY ID: " + gp_pID);
  if (w.roomName() == kFirstRoom && dialogListening_) {
    if (!svc::gameServices(w).signedIn()) {
      showDialogFailure(Scr_Trans_GooglePlayMessaged(w, 4) + kValidationFailed + Scr_Trans_GooglePlayMessaged(w, 5));
    } else if (cloud_sync == 0) {
      startCloudSync();
    }
  } else if (w.roomName() == kMenuRoom && MenuSection == kSectionGameServices) {
    // The game-services screen shows the sign-in state: build it again.
    if (auto* selector = w.first<Obj_MenuSelector>()) selector->BuildMenuScreen();
  }
}

void Obj_God::onCloudAnswer(const engine::AsyncEvent& e) {
  engine::World& w = world();
  auto id = e.data.number("id");
  if (!id) return;
  if (cloud_sync_id != -1 && *id == cloud_sync_id) {
    if (w.roomName() != kFirstRoom || !dialogListening_) return;
    const double status = e.data.numberOr("status", -1);
    w.log().debug("STATUS DE SYNC= " + engine::numToText(status));
    timer[kDialogTimeoutTimer] = -1;
    auto fail = [&] {
      showDialogFailure(Scr_Trans_GooglePlayMessaged(w, 4) + engine::numToText(status) + " " +
                        Scr_Trans_GooglePlayMessaged(w, 5));
    };
    if (status < 0) {
      fail();
    } else if (status == 0) {
      if (saveFlag(w, "Sys_GPCFirstTime")) {
        const std::string text = e.data.stringOr("text", "");
        if (text.empty()) {
          saveGame(w).set("Sys_GPCFirstTime", 0);
          Scr_SaveGame(w);
          w.gotoRoom(kMenuRoom);
        } else {
          cloud_message = Scr_Trans_GooglePlayMessaged(w, 6);
          dialogStyle(1);
          Scr_ButtonSys_AddButton(w, 0, 320, 570, 2, 2, 0, 0, kButtonText,
                                  ButtonContent::label(Scr_Trans_GooglePlayMessaged(w, 11)), Action_CloudRestore,
                                  engine::Value(text));
          Scr_ButtonSys_AddButton(w, 1, 960, 570, 2, 2, 1, 0, kButtonText,
                                  ButtonContent::label(Scr_Trans_GooglePlayMessaged(w, 12)), Action_CloudRetryOrIgnore,
                                  1);
        }
      } else {
        w.gotoRoom(kMenuRoom);
      }
    } else if (status == 1 || status == 2) {
      w.gotoRoom(kMenuRoom);
    } else {
      fail();
      w.log().debug(e.data.stringOr("error", ""));
    }
    cloud_sync_id = -1;
  } else if (cloud_save_id != -1 && *id == cloud_save_id) {
    cloud_save_id = -1;
  }
}

void Obj_God::onAdsAnswer(const engine::AsyncEvent& e) {
  engine::World& w = world();
  svc::Ads& ads = svc::of(w).ads();
  ads.setTestDevice(build::kAdsTestDevice);
  const std::string kind = e.data.stringOr("event", "");
  if (kind == svc::kAdLoaded) {
    w.log().debug("Anuncios AdMob: El video de recompensa ya esta disponible");
    rewarded_viewed = 0;
    rewarded_loaded = 1;
  } else if (kind == svc::kAdLoadFailed) {
    rewarded_loaded = 0;
    w.log().debug("Anuncios AdMob: Error con codigo" + asText(e.data.find("code")));
    w.log().debug("Anuncios AdMob: Reintentando obtener video...");
    ads.loadRewarded(rewarded_id);
  } else if (kind == svc::kAdOpened) {
    w.log().debug("Anuncios AdMob: Se ha abierto el anuncio");
  } else if (kind == svc::kAdStarted) {
    w.log().debug("Anuncios AdMob: El anuncio ha comenzado");
  } else if (kind == svc::kAdWatched) {
    w.log().debug("Anuncios AdMob: El anuncio se ha visto por completo");
    rewarded_viewed = 1;
  } else if (kind == svc::kAdClosed) {
    w.log().debug("Anuncios AdMob: El anuncio se ha cerrado");
    rewardOnClose();
    rewarded_type = "";
  }
}

void Obj_God::rewardOnClose() {
  engine::World& w = world();
  svc::Ads& ads = svc::of(w).ads();
  if (rewarded_type != "SkipLevel") {
    w.log().debug("Anuncios AdMob: No se encontro el premio que se debe otorgar");
    return;
  }
  if (rewarded_viewed == 0) {
    w.log().debug("Anuncios AdMob: El ususario cerro el anuncio antes de que terminase. No hay recompensa.");
    rewarded_viewed = 0;
    rewarded_loaded = 0;
    ads.loadRewarded(rewarded_id);
    if (auto* pause = w.first<Obj_PauseMenu>()) pause->BuildPauseButtons();
    return;
  }
  w.log().debug("Anuncios AdMob: El ususario vio el anuncio completo. Dar recompensa.");
  rewarded_viewed = 0;
  rewarded_loaded = 0;
  ads.loadRewarded(rewarded_id);
  // The skip is offered only inside a level room; the room's name says which level it completes.
  static const std::regex kLevelRoom(R"(Room_C(\d)_Lvl(\d{1,2}))");
  std::smatch m;
  const std::string room = w.roomName();
  if (!std::regex_match(room, m, kLevelRoom)) {
    w.log().debug("Anuncios AdMob: reward outside a level room (" + room + "), nothing is skipped");
    return;
  }
  saveGame(w).set("SP_" + OnePlayer_GameMode + "_Completed_C" + m[1].str() + "_Lvl" + m[2].str(), 1);
  Scr_SaveGame(w);
  w.gotoNextRoom();
}

int fpsBoxColour(double fps) {
  constexpr int kDarkGreen = 32768;
  constexpr int kOrange = 4235519;  // red 255, green 160, blue 64
  constexpr int kRed = 255;
  if (fps >= 20) return kDarkGreen;
  if (fps >= 11) return kOrange;
  return kRed;
}

void registerGod(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_God>("Obj_God");
  k.field("OnePlayer_GameMode", &Obj_God::OnePlayer_GameMode);
  k.field("MenuSection", &Obj_God::MenuSection);
  k.field("CurrentChapter", &Obj_God::CurrentChapter);
  k.field("InLevel", &Obj_God::InLevel);
  k.field("CurrentMusic", &Obj_God::CurrentMusic);
  k.field("ActivatePause", &Obj_God::ActivatePause);
  k.field("RateQuestionTimeLeft", &Obj_God::RateQuestionTimeLeft);
  k.field("cloud_sync", &Obj_God::cloud_sync);
  k.field("cloud_message", &Obj_God::cloud_message);
  k.field("cloud_sync_id", &Obj_God::cloud_sync_id);
  k.field("cloud_save_id", &Obj_God::cloud_save_id);
  k.field("gp_pname", &Obj_God::gp_pname);
  k.field("gp_pID", &Obj_God::gp_pID);
  k.field("ads_app_id", &Obj_God::ads_app_id);
  k.field("rewarded_id", &Obj_God::rewarded_id);
  k.field("rewarded_loaded", &Obj_God::rewarded_loaded);
  k.field("rewarded_viewed", &Obj_God::rewarded_viewed);
  k.field("rewarded_type", &Obj_God::rewarded_type);

  // The composed texts read the mode, the chapter and the phone account from here.
  textSources(w).god = [](engine::World& world) -> std::optional<GodFields> {
    const Obj_God* god = world.first<Obj_God>();
    if (!god) return std::nullopt;
    return GodFields{god->OnePlayer_GameMode, static_cast<double>(god->CurrentChapter), god->gp_pname, god->gp_pID};
  };
}

}  // namespace quorvel
