// Obj_God's share of the rewarded video (Android): the video is loaded at the start and again
// after every showing, its answers are followed, and a video watched to the end pays its reward.
// The only reward is the level skip the pause menu offers.
#include <algorithm>
#include <regex>
#include <string>

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/services/services.h"
#include "game/core/build_settings.h"
#include "game/core/core_hooks.h"
#include "game/core/god.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"

namespace quorvel {

namespace {

namespace svc = engine::services;

// The reward of the level skip.
constexpr const char* kRewardSkipLevel = "SkipLevel";

std::string asText(const engine::Value* v) {
  if (!v) return "";
  return v->isString() ? v->str() : engine::numToText(v->num());
}

}  // namespace

void Obj_God::startRewardedVideo() {
  ads_app_id = std::string(build::kAdsAppId);
  rewarded_id = std::string(build::kRewardedUnitId);
  rewarded_loaded = 0;
  rewarded_viewed = 0;
  rewarded_type = "";
  rewarded_show = -1;
  svc::Ads& ads = svc::of(world()).ads();
  ads.loadRewarded(rewarded_id);
  ads.setTestDevice(build::kAdsTestDevice);
}

void Obj_God::showRewardedVideo(std::string reward) {
  rewarded_type = std::move(reward);
  rewarded_viewed = 0;
  rewarded_show = svc::of(world()).ads().showRewarded();
}

void Obj_God::onAdsAnswer(const engine::AsyncEvent& e) {
  engine::World& w = world();
  engine::Log& log = w.log();
  svc::Ads& ads = svc::of(w).ads();
  ads.setTestDevice(build::kAdsTestDevice);
  const std::string kind = e.data.stringOr("event", "");
  const bool ofAShowing = kind == svc::kAdOpened || kind == svc::kAdStarted || kind == svc::kAdWatched ||
                          kind == svc::kAdClosed;
  if (ofAShowing) {
    // An answer of an earlier showing (a "watched" that comes after its own "closed", say) belongs
    // to that video only: it must neither pay for nor close the video now shown.
    const auto show = e.data.number("show");
    if (rewarded_show == -1 || !show || *show != rewarded_show) {
      log.warning("ads.stale_answer", "Anuncios AdMob: '" + kind + "' of a video no longer shown (" +
                                          (show ? engine::numToText(*show) : std::string("no id")) + "), ignored");
      return;
    }
  }
  if (kind == svc::kAdLoaded) {
    log.info("Anuncios AdMob: El video de recompensa ya esta disponible");
    rewarded_viewed = 0;
    rewarded_loaded = 1;
    ad_retry_seconds = Obj_God::kAdRetryFirstSeconds;
  } else if (kind == svc::kAdLoadFailed) {
    rewarded_loaded = 0;
    log.info("Anuncios AdMob: Error con codigo" + asText(e.data.find("code")));
    log.info("Anuncios AdMob: Reintentando obtener video...");
    // Not at once: offline, every load fails at once and the retries would spin.
    if (timer[kAdRetryTimer] < 0) {
      timer[kAdRetryTimer] = ad_retry_seconds * w.roomSpeed;
      ad_retry_seconds = std::min(ad_retry_seconds * 2, Obj_God::kAdRetryMostSeconds);
    }
  } else if (kind == svc::kAdOpened) {
    log.info("Anuncios AdMob: Se ha abierto el anuncio");
  } else if (kind == svc::kAdStarted) {
    log.info("Anuncios AdMob: El anuncio ha comenzado");
  } else if (kind == svc::kAdWatched) {
    log.info("Anuncios AdMob: El anuncio se ha visto por completo");
    rewarded_viewed = 1;
  } else if (kind == svc::kAdClosed) {
    log.info("Anuncios AdMob: El anuncio se ha cerrado");
    rewarded_show = -1;  // its later answers are stale
    rewardOnClose();
    rewarded_type = "";
  }
}

void Obj_God::rewardOnClose() {
  engine::World& w = world();
  svc::Ads& ads = svc::of(w).ads();
  if (rewarded_type != kRewardSkipLevel) {
    w.log().info("Anuncios AdMob: No se encontro el premio que se debe otorgar");
    return;
  }
  if (rewarded_viewed == 0) {
    w.log().info("Anuncios AdMob: El ususario cerro el anuncio antes de que terminase. No hay recompensa.");
    rewarded_viewed = 0;
    rewarded_loaded = 0;
    ads.loadRewarded(rewarded_id);
    rebuildPauseButtons(w);
    return;
  }
  w.log().info("Anuncios AdMob: El ususario vio el anuncio completo. Dar recompensa.");
  rewarded_viewed = 0;
  rewarded_loaded = 0;
  ads.loadRewarded(rewarded_id);
  // The skip is offered only inside a level room; the room's name says which level it completes.
  static const std::regex kLevelRoom(R"(Room_C(\d)_Lvl(\d{1,2}))");
  std::smatch m;
  const std::string room = w.roomName();
  if (!std::regex_match(room, m, kLevelRoom)) {
    w.log().warning("ads.reward_outside_level",
                    "Anuncios AdMob: reward outside a level room (" + room + "), nothing is skipped");
    return;
  }
  setSave(w, levelRecord(session().OnePlayer_GameMode, LevelField::Completed, std::stoi(m[1].str()), std::stoi(m[2].str())),
          1);
  Scr_SaveGame(w);
  // The paused level is left awake and silent, as the screws skip leaves it, so the next level
  // has its sounds.
  w.activateAll();
  w.audio().stopAll();
  w.gotoNextRoom();
}

}  // namespace quorvel
