/*
 * Runs the buttons of a paused level, of the settings reached from it, of the rate prompt and of
 * the game-services screen. registerPauseActions puts a handler per code into the action table; a
 * handler works on the world of the press and answers with an AfterAction. The handlers share the
 * session and the save: pauseToSettings stores the room name that backToChallenge reads. Those
 * that leave a level for good call leaveLevelCleanly before they ask for the next room.
 */
#include "game/ui/pause_actions.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/services/services.h"
#include "game/core/build_settings.h"
#include "game/core/god.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/session.h"
#include "game/core/text.h"
#include "game/platformer/controller.h"
#include "game/platformer/door.h"
#include "game/platformer/pause_menu.h"
#include "game/ui/button_actions.h"
#include "game/ui/button_sys.h"
#include "game/ui/menu_screens.h"

namespace quorvel {

namespace {

namespace svc = engine::services;
constexpr const char* kMenuRoom = "Room_Menu";
constexpr const char* kRewardSkipLevel = "SkipLevel";
constexpr AfterAction kDone = AfterAction::SelectSound;
constexpr double kRateDelaySeconds = 300;

bool onAndroid(engine::World& w) { return svc::platformKind(w) == svc::PlatformKind::Android; }

// Runs f on the pause menu if the room has one; without one nothing happens, and the answer is
// kDone all the same.
template <class F>
AfterAction withPause(engine::World& w, F f) {
  if (auto* pause = w.first<Obj_PauseMenu>()) f(*pause);
  return kDone;
}

AfterAction restart(const ButtonPress& p) {
  Scr_ButtonSys_Clear(p.world);
  leaveLevelCleanly(p.world);
  p.world.restartRoom();
  return kDone;
}

// Buys the way past this level: takes the fee from the saved screws and marks the level completed
// under the current game mode. With 50 screws and a fee of 30, 20 stay. All the guards come before
// the first write, so a refused press leaves the save as it was.
AfterAction payWithScrews(const ButtonPress& p) {
  engine::World& w = p.world;
  auto n = parseLevelRoomName(w.roomName());
  GameSession* game = session(w);
  if (!n || !game) return kDone;
  const double fee = skipFeeForRoom(w.roomName());
  const double screws = saveNumber(w, Key::Data_Screws);
  if (screws < fee) return kDone;  // too few: the pause menu stays as it is
  setSave(w, Key::Data_Screws, screws - fee);
  setSave(w, levelRecord(game->OnePlayer_GameMode, LevelField::Completed, n->chapter, n->level), 1);
  Scr_SaveGame(w);
  leaveLevelCleanly(w);
  w.gotoNextRoom();
  return kDone;
}

// The section is captured by value, so one function serves both selector buttons. CurrentMusic is
// reset because leaveLevelCleanly stops every sound, and the old value would name a track that no
// longer plays.
ButtonActionFn toSelector(int section) {
  return [section](const ButtonPress& p) {
    engine::World& w = p.world;
    if (GameSession* game = session(w)) game->MenuSection = section;
    if (auto* god = w.first<Obj_God>()) god->CurrentMusic = engine::kNoSound;
    leaveLevelCleanly(w);
    Scr_SaveGame(w);
    w.gotoRoom(kMenuRoom);
    return kDone;
  };
}

// Does not call leaveLevelCleanly: that would wake the instances and stop the sounds of a level
// that is to be resumed. InLevel = 1 also keeps Obj_MenuSelector from starting the menu music.
AfterAction pauseToSettings(const ButtonPress& p) {
  engine::World& w = p.world;
  GameSession* game = session(w);
  if (!game) return kDone;
  // The level room is kept whole (asleep, its pause menu open) for the way back.
  w.setRoomPersistent(true);
  game->MenuSection = Section_Settings;
  game->InLevel = 1;
  game->CurrentLevel = w.roomName();
  w.gotoRoom(kMenuRoom);
  return kDone;
}

AfterAction backToChallenge(const ButtonPress& p) {
  engine::World& w = p.world;
  GameSession* game = session(w);
  if (!game) return kDone;
  Scr_SaveGame(w);
  // Copied out before CurrentLevel is cleared below; a value that is not a string counts as no
  // level.
  const std::string room = game->CurrentLevel.isString() ? game->CurrentLevel.str() : "";
  game->InLevel = 0;
  game->CurrentLevel = "";
  // An empty name is caught before gotoRoom is asked. It and a refused room both end on the
  // challenge selector, shown without a room change.
  if (room.empty() || !w.gotoRoom(room)) {
    w.log().warning("pause.no_level_to_return", "PAUSE: the level '" + room + "' to return to is gone; back to the menu");
    game->MenuSection = Section_ChallengeSelector;
    showMenuScreen(w, Section_ChallengeSelector);
  }
  return kDone;
}

AfterAction watchAd(const ButtonPress& p) {
  if (auto* god = p.world.first<Obj_God>()) god->showRewardedVideo(kRewardSkipLevel);
  else svc::of(p.world).ads().showRewarded();
  return kDone;
}

ButtonActionFn rateAnswer(ButtonAction code) {
  return [code](const ButtonPress& p) {
    engine::World& w = p.world;
    Scr_ButtonSys_Clear(w);
    Obj_God* god = w.first<Obj_God>();
    GameSession* game = session(w);
    if (code == Action_RateNotNow) {
      // Seconds become steps: 300 at a roomSpeed of 60 are 18000. The save and Obj_God's running
      // count get the same number, so they agree.
      const double frames = kRateDelaySeconds * w.roomSpeed;
      setSave(w, Key::Sys_RateQuestionTime, frames);
      if (god) god->RateQuestionTimeLeft = frames;
    } else {
      // NEVER and YES share this branch; they part only at the end, where YES opens the store
      // page.
      setSave(w, Key::Sys_RateQuestion, 0);
      setSave(w, Key::Sys_RateQuestionTime, 0);
      if (god) god->RateQuestionTimeLeft = 0;
    }
    Scr_SaveGame(w);
    if (!game) return kDone;
    // CurrentLevel is expected to be a level key here, without the "Room_" that pauseToSettings
    // stores with it: "C2_Lvl3" leads to "Room_C2_Lvl4".
    const std::string finished = game->CurrentLevel.isString() ? game->CurrentLevel.str() : "";
    const std::string next = roomAfterLevelKey(finished);
    // Play ends with the last level: what follows it is the selector, not a room.
    if (next.empty() || "Room_" + finished == kLastLevelRoom) {
      if (next.empty()) w.log().warning("rate.no_level", "RATE: '" + finished + "' names no level; back to the menu");
      game->MenuSection = Section_ChallengeSelector;
      game->InLevel = 0;
      w.audio().stopAll();
      w.gotoRoom(kMenuRoom);
      return AfterAction::EndPass;
    }
    w.gotoRoom(next);
    game->CurrentLevel = "";
    if (code == Action_RateYes) {
      game->ActivatePause = 1;
      svc::of(w).urls().open(onAndroid(w) ? build::kUrlStorePageGooglePlay : build::kUrlStorePageSteam);
    }
    return kDone;
  };
}

AfterAction logInOut(const ButtonPress& p) {
  engine::World& w = p.world;
  auto& gs = svc::gameServices(w);
  if (!gs.available()) return kDone;
  if (!gs.signedIn()) {
    gs.signIn();
    // The flag records which way the player chose, not how the sign-in turned out.
    setSave(w, Key::Sys_GPCUseServices, 1);
  } else {
    gs.signOut();
    setSave(w, Key::Sys_GPCUseServices, 0);
  }
  Scr_SaveGame(w);
  // Builds the current section again, after the sign-in or sign-out has been asked for.
  if (GameSession* game = session(w)) showMenuScreen(w, game->MenuSection);
  return kDone;
}

// The flag is fixed at registration, one handler for each board. On Android a press does nothing
// unless the services are available and signed in; elsewhere it opens a web page.
ButtonActionFn showBoard(bool achievements) {
  return [achievements](const ButtonPress& p) {
    engine::World& w = p.world;
    if (onAndroid(w)) {
      auto& gs = svc::gameServices(w);
      if (gs.available() && gs.signedIn()) achievements ? gs.showAchievements() : gs.showLeaderboards();
    } else {
      svc::of(w).urls().open(achievements ? build::kUrlSteamAchievements : build::kUrlSteamLeaderboards);
    }
    return kDone;
  };
}

}  // namespace

void leaveLevelCleanly(engine::World& w) {
  w.activateAll();
  w.audio().stopAll();
}

std::string roomAfterLevelKey(std::string_view key) {
  const auto n = parseLevelRoomName("Room_" + std::string(key));
  if (!n) return "";
  // Levels count from 1, so only the last one of a chapter falls through to level 1 of the next
  // chapter.
  if (n->level < kLevelsPerChapter) return levelRoomName(n->chapter, n->level + 1);
  return levelRoomName(n->chapter + 1, 1);  // "" after the last chapter
}

void registerPauseActions(engine::World& w) {
  auto add = [&w](ButtonAction code, ButtonActionFn fn) { addButtonAction(w, code, std::move(fn)); };
  add(Action_Resume, [](const ButtonPress& p) { return withPause(p.world, [](Obj_PauseMenu& m) { m.ResumeLevel(); }); });
  add(Action_Restart, restart);
  // Android offers the choice of paying or watching an ad in the skip menu; elsewhere the press
  // pays at once, through the same function as Action_PayWithScrews.
  add(Action_UnlockNext, [](const ButtonPress& p) {
    if (!onAndroid(p.world)) return payWithScrews(p);
    return withPause(p.world, [](Obj_PauseMenu& m) { m.BuildSkipMenu(); });
  });
  add(Action_GoToNext, [](const ButtonPress& p) {
    leaveLevelCleanly(p.world);
    p.world.gotoNextRoom();
    return kDone;
  });
  add(Action_PauseToChallengeSelector, toSelector(Section_ChallengeSelector));
  add(Action_PauseToChapterSelector, toSelector(Section_ChapterSelector));
  add(Action_PauseToSettings, pauseToSettings);
  add(Action_BackToChallenge, backToChallenge);
  add(Action_PayWithScrews, payWithScrews);
  add(Action_WatchAd, watchAd);
  add(Action_BackToPause,
      [](const ButtonPress& p) { return withPause(p.world, [](Obj_PauseMenu& m) { m.BuildPauseButtons(); }); });
  add(Action_RateNotNow, rateAnswer(Action_RateNotNow));
  add(Action_RateNever, rateAnswer(Action_RateNever));
  add(Action_RateYes, rateAnswer(Action_RateYes));
  add(Action_GooglePlayLogInOut, logInOut);
  add(Action_ShowAchievements, showBoard(true));
  add(Action_ShowLeaderboards, showBoard(false));
}

}  // namespace quorvel
