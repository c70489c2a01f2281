#include "game/core/god.h"

#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/audio/audio.h"
#include "engine/services/services.h"
#include "game/core/build_settings.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/platformer/controller.h"
#include "game/core/save_file.h"
#include "game/core/text.h"
#include "game/platformer/pause_menu.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace svc = engine::services;
using quorvel::Obj_Controller;
using quorvel::Obj_God;
using quorvel::Obj_PauseMenu;
using testing_support::RoomBuilder;
using testing_support::TestWorld;

namespace {

// The first room, the menu and two level rooms of chapter 1, each level with its controller.
struct GodWorld : TestWorld {
  // The platform must be set before a test calls makeGod(), since creation takes another path on
  // Android than on the desktop. The save folder is temporary and is set before start(), so a save
  // written by any room or reward lands there. The rate question starts switched on with 9000
  // frames left, far from due in tests that are not about it.
  explicit GodWorld(svc::PlatformKind platform = svc::PlatformKind::Desktop) {
    quorvel::registerGame(*this);
    quorvel::globals(*this).saveDir = dir.path();
    svc::platform(*this).kind = platform;
    RoomBuilder("Room_LangPick").addTo(*this);
    RoomBuilder("Room_Menu").addTo(*this);
    RoomBuilder("Room_C1_Lvl1").place("Obj_Controller", 0, 0).addTo(*this);
    RoomBuilder("Room_C1_Lvl2").place("Obj_Controller", 0, 0).addTo(*this);
    auto& save = quorvel::saveGame(*this);
    save.set("Sys_RateQuestion", 1);
    save.set("Sys_RateQuestionTime", 9000);
    save.set("Sys_MusicVol", 10);
    save.set("Sys_Lang", 0);
    start();
  }
  Obj_God* makeGod() { return create<Obj_God>(0, 0); }
  // The room changes at the end of this step, so the frame still belongs to the old room and the
  // new room's first frame is the next step. A persistent object's timers have already counted
  // this one frame when go() returns.
  void go(const std::string& room) {
    gotoRoom(room);
    step();
  }
  svc::Services& services() { return svc::of(*this); }
  engine::ValueMap& save() { return quorvel::saveGame(*this); }
  testing_support::TempDir dir;
};

TEST(God, CreationOnTheDesktop) {
  GodWorld w;
  // 1234 differs from both the fixture's 9000 and the default of 9000, so finding it in the field
  // proves that creation read the save.
  w.save().set("Sys_RateQuestionTime", 1234);
  Obj_God* god = w.makeGod();
  EXPECT_EQ(god->depth, -1000000);
  EXPECT_TRUE(god->persistent);
  EXPECT_EQ(god->session().OnePlayer_GameMode, "Story");
  EXPECT_EQ(god->session().MenuSection, 0);
  EXPECT_EQ(god->session().CurrentChapter, 1);
  EXPECT_EQ(god->session().CurrentLevel, engine::Value(""));
  EXPECT_EQ(god->session().InLevel, 0);
  EXPECT_EQ(god->CurrentMusic, -1);
  EXPECT_EQ(god->session().ActivatePause, 0);
  EXPECT_EQ(god->RateQuestionTimeLeft, 1234);
  {
    GodWorld fresh;  // a save without the key plays with the default: 300 seconds of frames
    // The fixture itself stores 9000, so without the erase this would pass on the stored value and
    // not on the default.
    fresh.save().erase("Sys_RateQuestionTime");
    EXPECT_EQ(fresh.makeGod()->RateQuestionTimeLeft, 9000);
  }
  EXPECT_EQ(w.globals().numberOr("Characters", 0), 5);
  EXPECT_EQ(god->timer[Obj_God::kServicesPassTimer], 5);
  w.step();
  EXPECT_EQ(w.roomName(), "Room_LangPick");  // the desktop start-up goes on to the menu itself
  EXPECT_TRUE(w.services().adsStandIn().calls.all().empty());
  // It survives room changes.
  w.go("Room_Menu");
  // The pointers are compared, so a second instance made by the new room would fail here even if
  // its fields were equal.
  EXPECT_EQ(w.first<Obj_God>(), god);
}

// Frames the rate timer has counted so far, read through a park (the menu) and put back.
TEST(God, RateTimerCountsOnlyWhileAnActiveLevelControllerExists) {
  GodWorld w;
  w.save().set("Sys_RateQuestionTime", 10);
  w.go("Room_Menu");
  Obj_God* god = w.makeGod();
  w.stepN(20);  // menus never count
  EXPECT_EQ(god->timer[Obj_God::kRateTimer], -1);
  EXPECT_EQ(god->RateQuestionTimeLeft, 10);

  w.go("Room_C1_Lvl1");
  // The frame that starts the timer does not count, and the frame that notices the pause still
  // does: 10 at the start, then 9 and 8, and 7 when the timer is parked after the deactivation.
  w.stepN(3);  // three frames of play (the frame that changed the room is the menu's)
  auto* controller = w.first<Obj_Controller>();
  ASSERT_NE(controller, nullptr);
  w.deactivate(*controller);  // the pause menu deactivates the level
  w.step();
  EXPECT_EQ(god->timer[Obj_God::kRateTimer], -1);
  EXPECT_EQ(god->RateQuestionTimeLeft, 7);
  EXPECT_EQ(w.save().numberOr("Sys_RateQuestionTime", -99), 7);
  w.stepN(100);  // paused: nothing counts
  EXPECT_EQ(god->RateQuestionTimeLeft, 7);

  w.activate(*controller);
  w.step();  // resumed: the timer starts again from where it stood
  EXPECT_EQ(god->timer[Obj_God::kRateTimer], 7);
  // Restarted at 7, the timer stands at 1 after these six frames. The field keeps 7 until the
  // timer reaches 0 in the next frame, which is when 0 goes to both the field and the save.
  w.stepN(6);
  EXPECT_EQ(god->RateQuestionTimeLeft, 7);  // not run out yet
  w.step();
  EXPECT_EQ(god->RateQuestionTimeLeft, 0);
  EXPECT_EQ(w.save().numberOr("Sys_RateQuestionTime", -99), 0);
  // Due: it is not started again.
  w.stepN(3);
  EXPECT_EQ(god->timer[Obj_God::kRateTimer], -1);
}

TEST(God, RateTimerIdleWhileTheQuestionIsOff) {
  GodWorld w;
  w.save().set("Sys_RateQuestion", 0);
  w.save().set("Sys_RateQuestionTime", 10);
  Obj_God* god = w.makeGod();
  w.go("Room_C1_Lvl1");
  // Thirty frames in an active level are three times what a count of 10 needs to run out, so an
  // untouched 10 shows that the timer never started.
  w.stepN(30);
  EXPECT_EQ(god->timer[Obj_God::kRateTimer], -1);
  EXPECT_EQ(w.save().numberOr("Sys_RateQuestionTime", -99), 10);
}

// Calls the parking step directly for each state it can meet. A running timer wins over the field
// (37 over 500); with an idle timer a positive field is kept (120) and a field of 0 or below
// becomes -1. With the question off, nothing is written at all.
TEST(God, StoreRateTime) {
  struct Case {
    const char* what;
    double question, timer, left;
    double wantLeft;
  };
  const Case cases[] = {
      {"running", 1, 37, 500, 37},
      {"run out", 1, -1, 0, -1},
      {"never started, already due", 1, -1, -5, -1},
      {"parked by a pause resumed this frame", 1, -1, 120, 120},
      {"question off", 0, 37, 500, 500},
  };
  for (const Case& c : cases) {
    GodWorld w;
    w.save().set("Sys_RateQuestion", c.question);
    // 777 appears in no case, so reading it back later means that the save was not written.
    w.save().set("Sys_RateQuestionTime", 777);
    Obj_God* god = w.makeGod();
    // Both values are set after creation, which fills the field from the save and would overwrite
    // them.
    god->timer[Obj_God::kRateTimer] = c.timer;
    god->RateQuestionTimeLeft = c.left;
    god->StoreRateTime();
    EXPECT_EQ(god->RateQuestionTimeLeft, c.wantLeft) << c.what;
    if (c.question) {
      EXPECT_EQ(w.save().numberOr("Sys_RateQuestionTime", -99), c.wantLeft) << c.what;
      EXPECT_EQ(god->timer[Obj_God::kRateTimer], -1) << c.what;
    } else {
      EXPECT_EQ(w.save().numberOr("Sys_RateQuestionTime", -99), 777) << c.what;
      EXPECT_EQ(god->timer[Obj_God::kRateTimer], 37) << c.what;
    }
  }
}

TEST(God, ServicesPassFiveFramesAfterCreationThenEveryThreeSeconds) {
  GodWorld w;
  w.go("Room_Menu");
  w.services().storeStandIn().startUp(quorvel::build::kSteamAppId);
  w.save().set("Data_TotalJumps", 150);
  w.makeGod();
  auto uploads = [&] { return w.services().storeStandIn().calls.count("uploadScore"); };
  // The timer starts at 5: four frames send nothing and the fifth sends the four scores. It is
  // then set to 90, so 89 more frames send nothing new and the 90th sends four again, making 8.
  w.stepN(4);
  EXPECT_EQ(uploads(), 0);
  w.step();
  EXPECT_EQ(uploads(), 4);
  // 150 jumps are enough for the bronze achievement alone. The later count of 1 shows that the
  // second pass sends the scores again but not an achievement already held.
  EXPECT_EQ(w.services().storeStandIn().calls.of("setAchievement"),
            (std::vector<std::string>{"setAchievement(ACH_JUMPS_BRONZE)"}));
  w.stepN(89);
  EXPECT_EQ(uploads(), 4);
  w.step();
  EXPECT_EQ(uploads(), 8);
  EXPECT_EQ(w.services().storeStandIn().calls.count("setAchievement"), 1);  // achieved already
}

TEST(God, ServicesPassSendsNothingInTheFirstRoomButKeepsTrying) {
  GodWorld w;  // in Room_LangPick
  w.services().storeStandIn().startUp(quorvel::build::kSteamAppId);
  w.save().set("Data_TotalJumps", 150);
  Obj_God* god = w.makeGod();
  w.stepN(5);
  EXPECT_TRUE(w.services().storeStandIn().calls.actions().empty());
  // The pass sets its timer again even when it sent nothing; otherwise a start in the first room
  // would stop the uploads for the whole run.
  EXPECT_EQ(god->timer[Obj_God::kServicesPassTimer], 90);
  w.go("Room_Menu");
  // go() has used one of the 90 frames, so these 89 bring the timer to 0 in the menu, where the
  // pass may send.
  w.stepN(89);
  EXPECT_EQ(w.services().storeStandIn().calls.count("uploadScore"), 4);
}

TEST(God, AndroidCreationWithoutTheServicesGoesToTheMenuAndLoadsAVideo) {
  GodWorld w(svc::PlatformKind::Android);
  w.save().set("Sys_GPCUseServices", 0);
  w.save().set("Sys_GPCFirstTime", 1);
  Obj_God* god = w.makeGod();
  EXPECT_EQ(god->cloud_sync, 1);
  // -1 stands for no request waiting, here and in cloudSaveRequest, so no answer can match one by
  // chance.
  EXPECT_EQ(god->cloud_sync_id, -1);
  EXPECT_EQ(quorvel::saveFileState(w).cloudSaveRequest, -1);
  EXPECT_EQ(god->ads_app_id, quorvel::build::kAdsAppId);
  EXPECT_EQ(god->rewarded_id, quorvel::build::kRewardedUnitId);
  // The load is asked for during creation, but its answer only arrives with the next step, where
  // the flag turns to 1.
  EXPECT_EQ(god->rewarded_loaded, 0);
  const std::string unit(quorvel::build::kRewardedUnitId), device(quorvel::build::kAdsTestDevice);
  EXPECT_EQ(w.services().adsStandIn().calls.actions(),
            (std::vector<std::string>{"loadRewarded(" + unit + ")", "setTestDevice(" + device + ")"}));
  w.step();
  EXPECT_EQ(w.roomName(), "Room_Menu");
  EXPECT_EQ(god->rewarded_loaded, 1);
  EXPECT_TRUE(w.log().contains("Anuncios AdMob: El video de recompensa ya esta disponible"));
}

// Offline every load fails at once: the retries wait 1 s, then 2 s, doubling, never spinning.
TEST(God, LoadFailuresRetryWithABackOff) {
  GodWorld w(svc::PlatformKind::Android);
  w.save().set("Sys_GPCUseServices", 0);
  auto& ads = w.services().adsStandIn();
  ads.loadSucceeds = false;
  ads.loadErrorCode = 3;
  Obj_God* god = w.makeGod();
  w.stepN(3);
  EXPECT_EQ(ads.calls.count("loadRewarded"), 1) << "no retry at once";
  EXPECT_EQ(w.log().count("Anuncios AdMob: Error con codigo3"), 1u);
  EXPECT_EQ(w.log().count("Anuncios AdMob: Reintentando obtener video..."), 1u);
  w.stepN(35);  // past the first second
  EXPECT_EQ(ads.calls.count("loadRewarded"), 2);
  w.stepN(45);  // the second wait is two seconds
  EXPECT_EQ(ads.calls.count("loadRewarded"), 2);
  w.stepN(20);
  EXPECT_EQ(ads.calls.count("loadRewarded"), 3);
  EXPECT_EQ(god->rewarded_loaded, 0);
  // The field holds the wait after the one now running: 1 and 2 seconds are used up, 4 is running,
  // and 8 would follow if that load failed too.
  EXPECT_DOUBLE_EQ(god->ad_retry_seconds, 8);
  ads.loadSucceeds = true;
  // The running wait of 4 seconds is 120 frames, so 125 are enough for the fourth load to be asked
  // for and answered.
  w.stepN(125);
  EXPECT_EQ(god->rewarded_loaded, 1);
  EXPECT_DOUBLE_EQ(god->ad_retry_seconds, 1) << "a load resets the wait";
}

// The watch button's request for the level skip, whose showing the test answers itself: watched
// to the end, then closed.
void watchedToTheEnd(GodWorld& w, Obj_God* god) {
  // The answers carry rewarded_show, the number of the showing just asked for, because an answer
  // with another number is dropped. Watched has to come before closed, since the close ends the
  // showing. The caller must step once afterwards to see the outcome, and autoAnswer stays off for
  // the rest of that world.
  auto& ads = w.services().adsStandIn();
  ads.autoAnswer = false;  // the stand-in's own answers wait, never released
  god->showRewardedVideo("SkipLevel");
  ads.answerShow(god->rewarded_show, svc::kAdWatched);
  ads.answerShow(god->rewarded_show, svc::kAdClosed);
}

TEST(God, RewardedVideoOutcomes) {
  struct Case {
    const char* what;
    std::string type;
    bool watch;
    std::string room;
    bool completes;
    bool backToPauseButtons;
  };
  const Case cases[] = {
      {"watched to the end", "SkipLevel", true, "Room_C1_Lvl1", true, false},
      {"closed early", "SkipLevel", false, "Room_C1_Lvl1", false, true},
      {"unknown reward", "", true, "Room_C1_Lvl1", false, false},
  };
  for (const Case& c : cases) {
    GodWorld w(svc::PlatformKind::Android);
    w.save().set("Sys_GPCUseServices", 0);
    Obj_God* god = w.makeGod();
    // A mode other than the default shows that the reward's save key is built from the session:
    // SP_Mirror_Completed_C1_Lvl1 and not the Story key.
    god->session().OnePlayer_GameMode = "Mirror";
    w.go(c.room);
    auto* pause = w.create<Obj_PauseMenu>(0, 0);
    pause->SubMenu = 1;  // as in the skip sub-menu, where the watch button stands
    ASSERT_EQ(god->rewarded_loaded, 1) << c.what;
    auto& ads = w.services().adsStandIn();
    ads.watchToEnd = c.watch;
    god->showRewardedVideo(c.type);  // what the watch button asks
    // Counted after the video is asked for and before its close is handled, so the one extra load
    // expected below is the one that the close asks for.
    const int loadsBefore = ads.calls.count("loadRewarded");
    w.step();
    EXPECT_TRUE(w.log().contains("Anuncios AdMob: Se ha abierto el anuncio")) << c.what;
    EXPECT_TRUE(w.log().contains("Anuncios AdMob: El anuncio ha comenzado")) << c.what;
    EXPECT_TRUE(w.log().contains("Anuncios AdMob: El anuncio se ha cerrado")) << c.what;
    EXPECT_EQ(god->rewarded_type, "") << c.what;
    EXPECT_EQ(w.save().numberOr("SP_Mirror_Completed_C1_Lvl1", 0), c.completes ? 1 : 0) << c.what;
    EXPECT_EQ(quorvel::saveFileExists(w), c.completes) << c.what;  // the reward is saved at once
    EXPECT_EQ(w.roomName(), c.completes ? "Room_C1_Lvl2" : c.room) << c.what;
    if (c.type == "SkipLevel") {
      EXPECT_EQ(ads.calls.count("loadRewarded"), loadsBefore + 1) << c.what;
      EXPECT_EQ(god->rewarded_viewed, 0) << c.what;
    } else {
      EXPECT_TRUE(w.log().contains("Anuncios AdMob: No se encontro el premio que se debe otorgar"));
    }
    // A completed level has moved on to the next room, and the pause menu belonged to the room
    // that was left, so its pointer is read only when the room stayed.
    if (!c.completes) {
      EXPECT_EQ(pause->SubMenu, c.backToPauseButtons ? 0 : 1) << c.what;
    }
  }
}

// A level skipped by a watched video leaves nothing of the paused level asleep or paused: the
// next level has its sounds.
TEST(God, TheVideoSkipLeavesTheLevelAwakeAndSilent) {
  GodWorld w(svc::PlatformKind::Android);
  w.save().set("Sys_GPCUseServices", 0);
  engine::SoundDef loop;
  loop.name = "S_TestLoop";
  // Far longer than the few frames of this test, so silence at the end means that the sound was
  // stopped and did not just run out.
  loop.lengthFrames = 1000;
  w.assets().addSound(loop);
  Obj_God* god = w.makeGod();
  god->persistent = true;
  w.go("Room_C1_Lvl1");
  const auto voice = w.audio().play("S_TestLoop", 1, true);
  god->session().ActivatePause = 1;
  // The pause has to be fully in place before the video, with the menu made and the loop paused;
  // the two asserts below keep the test from passing on a level that was never paused.
  w.stepN(2);
  ASSERT_TRUE(w.exists<Obj_PauseMenu>());
  ASSERT_TRUE(w.audio().isPaused(voice));
  watchedToTheEnd(w, god);
  w.step();
  ASSERT_EQ(w.roomName(), "Room_C1_Lvl2");
  EXPECT_EQ(w.audio().playingCount(), 0) << "every sound stopped, none left paused";
  EXPECT_TRUE(w.exists<Obj_Controller>()) << "the next level runs";
  for (engine::Instance* i : w.instances()) EXPECT_TRUE(i->active());
}

TEST(God, RewardCompletesTheLevelThatTheRoomNames) {
  GodWorld w(svc::PlatformKind::Android);
  w.save().set("Sys_GPCUseServices", 0);
  RoomBuilder("Room_C3_Lvl10").addTo(w);
  Obj_God* god = w.makeGod();
  w.go("Room_C3_Lvl10");
  watchedToTheEnd(w, god);
  w.step();
  EXPECT_EQ(w.save().numberOr("SP_Story_Completed_C3_Lvl10", 0), 1);
  // Reading only the first digit of Lvl10 would complete level 1 instead, so the shorter key must
  // be absent.
  EXPECT_FALSE(w.save().has("SP_Story_Completed_C3_Lvl1"));
}

TEST(God, RewardOutsideALevelRoomChangesNothing) {
  GodWorld w(svc::PlatformKind::Android);
  w.save().set("Sys_GPCUseServices", 0);
  Obj_God* god = w.makeGod();
  w.go("Room_Menu");
  // A reward paid here would have to add a completion key for a level that does not exist, and the
  // number of keys would grow.
  const std::size_t keys = w.save().size();
  watchedToTheEnd(w, god);
  w.step();
  w.step();
  EXPECT_EQ(w.roomName(), "Room_Menu");
  EXPECT_EQ(w.save().size(), keys);
}

// A video's outcome is its own: a "watched" of video A that comes late, after A was closed early
// (and after the next video had loaded, or even after B was asked for), pays nothing when video B
// is closed early too; answers of A after its close change nothing at all.
TEST(God, ALateAnswerOfAnEarlierVideoNeverPaysForTheNext) {
  enum class Late { BeforeB, WhileBShows };
  for (Late late : {Late::BeforeB, Late::WhileBShows}) {
    SCOPED_TRACE(late == Late::BeforeB ? "watched A before B is asked for" : "watched A while B shows");
    GodWorld w(svc::PlatformKind::Android);
    w.save().set("Sys_GPCUseServices", 0);
    Obj_God* god = w.makeGod();
    w.go("Room_C1_Lvl1");
    auto* pause = w.create<Obj_PauseMenu>(0, 0);
    auto& ads = w.services().adsStandIn();
    ads.watchToEnd = false;  // both videos closed before their end
    ASSERT_EQ(god->rewarded_loaded, 1);
    pause->SubMenu = 1;
    god->showRewardedVideo("SkipLevel");
    const int a = god->rewarded_show;
    // By the end of this step A is finished as far as the object is concerned, so whatever still
    // arrives with the number a is stale.
    w.step();  // opened, started, closed A: no reward, a new load asked for
    ASSERT_EQ(pause->SubMenu, 0);
    w.step();  // the new video loaded
    ASSERT_EQ(god->rewarded_loaded, 1);
    if (late == Late::BeforeB) {
      ads.answerShow(a, svc::kAdWatched);
      ads.answerShow(a, svc::kAdClosed);
      w.step();
    }
    pause->SubMenu = 1;
    ads.autoAnswer = false;  // B's answers wait, so A's late one can come first
    god->showRewardedVideo("SkipLevel");
    const int b = god->rewarded_show;
    ASSERT_NE(a, b);
    if (late == Late::WhileBShows) {
      // B is open and unpaid at this point, the most sensitive moment: if answers were matched by
      // order and not by number, A's watched would mark B as watched and A's close would pay for
      // it.
      ads.answerShow(a, svc::kAdWatched);
      ads.answerShow(a, svc::kAdClosed);
      w.step();
      EXPECT_EQ(god->rewarded_type, "SkipLevel") << "A's close does not close B";
      EXPECT_EQ(pause->SubMenu, 1);
    }
    ads.release();  // B: opened, started, closed
    w.step();
    EXPECT_EQ(w.save().numberOr("SP_Story_Completed_C1_Lvl1", 0), 0) << "no reward for B";
    EXPECT_EQ(w.roomName(), "Room_C1_Lvl1");
    EXPECT_EQ(pause->SubMenu, 0) << "closed early: back to the pause menu's main buttons";
    EXPECT_EQ(god->rewarded_viewed, 0);
    // One line for A's own early close and one for B's. A third would mean that A's late close had
    // been handled as a real one.
    EXPECT_EQ(w.log().count("Anuncios AdMob: El ususario cerro el anuncio antes de que terminase. No hay recompensa."),
              2u);
    EXPECT_TRUE(w.log().has("ads.stale_answer"));
  }
}

TEST(God, SignInAnswerAndTheStartUpPoll) {
  GodWorld w(svc::PlatformKind::Android);
  w.save().set("Sys_GPCUseServices", 1);
  w.save().set("Sys_GPCFirstTime", 0);
  auto& gs = w.services().gameServicesStandIn();
  gs.isAvailable = true;
  Obj_God* god = w.makeGod();
  // The dialog would arm the sign-in delay and open the poll.
  god->cloud_sync = 0;
  god->timer[Obj_God::kSignInTimer] = 30;
  w.stepN(29);
  EXPECT_EQ(gs.calls.count("signIn"), 0);
  w.step();
  EXPECT_EQ(gs.calls.count("signIn"), 1);
  // The state changes with the request: the poll sees it in the same frame and synchronises once.
  EXPECT_EQ(gs.calls.count("cloudSync"), 1);
  // The poll closes itself as it asks for the synchronisation; left open, it would ask again in
  // every following frame.
  EXPECT_EQ(god->cloud_sync, 1);
  EXPECT_GT(god->cloud_sync_id, 0);
  EXPECT_EQ(god->cloud_message,
            "YOU ARE CONNECTED TO GOOGLE PLAY. DOWNLOADING CLOUD DATA, PLEASE, WAIT WILL THE DATA IS DOWNLOADED...");
  // The sign-in answer comes next, with the synchronisation's (nothing to restore: the menu).
  w.step();
  EXPECT_EQ(gs.calls.count("cloudSync"), 1);
  EXPECT_EQ(w.roomName(), "Room_Menu");
  EXPECT_EQ(god->gp_pname, "TESTPLAYER");
  EXPECT_EQ(god->gp_pID, "g0001");
  EXPECT_TRUE(w.log().contains("TEST - GOOGLE PLAY NAME: TESTPLAYER"));
  EXPECT_TRUE(w.log().contains("TEST - GOOGLE PLAY ID: g0001"));
  // The sign-in answer can start a synchronisation too, as the next test shows, so the count must
  // stay at 1 now that both the poll and the answer have had their turn.
  w.stepN(5);
  EXPECT_EQ(gs.calls.count("cloudSync"), 1);
}

TEST(God, SignInAnswerStartsTheSynchronisationWhenItComesFirst) {
  GodWorld w(svc::PlatformKind::Android);
  w.save().set("Sys_GPCUseServices", 1);
  w.save().set("Sys_GPCFirstTime", 0);
  auto& gs = w.services().gameServicesStandIn();
  gs.isAvailable = true;
  Obj_God* god = w.makeGod();
  god->cloud_sync = 0;
  // cloud_sync stays 0, meaning that no synchronisation has been asked for yet, while a menu
  // section other than 0 keeps the poll from asking.
  god->session().MenuSection = 1;  // the poll is closed; only the answer can start it
  gs.isSignedIn = true;
  gs.answerSignIn("ANA", "42");
  w.step();
  EXPECT_EQ(gs.calls.count("cloudSync"), 1);
}

TEST(God, UploadAnswerClearsItsRequestAndDesktopIgnoresAnswers) {
  GodWorld w(svc::PlatformKind::Android);
  w.save().set("Sys_GPCUseServices", 0);
  Obj_God* god = w.makeGod();
  quorvel::saveFileState(w).cloudSaveRequest = 7;
  auto& gs = w.services().gameServicesStandIn();
  // Answer 8 does not belong to request 7 and leaves it waiting. Answer 7 sets it back to -1 even
  // though its second value is -1 and not 0.
  gs.answerCloud(8, 0);
  w.step();
  EXPECT_EQ(quorvel::saveFileState(w).cloudSaveRequest, 7);
  gs.answerCloud(7, -1);
  w.step();
  EXPECT_EQ(quorvel::saveFileState(w).cloudSaveRequest, -1);

  GodWorld d;
  Obj_God* dg = d.makeGod();
  d.services().gameServicesStandIn().answerSignIn("ANA", "42");
  d.step();
  EXPECT_EQ(dg->gp_pname, "");
  EXPECT_FALSE(d.log().contains("TEST - GOOGLE PLAY NAME"));
}

TEST(God, ComposedTextsReadItsFields) {
  GodWorld w;
  auto& sources = quorvel::textSources(w);
  ASSERT_TRUE(sources.god);
  // The source is registered with the game, before any Obj_God exists, and has to give an empty
  // result then, not read a missing instance.
  EXPECT_FALSE(sources.god(w).has_value());
  Obj_God* god = w.makeGod();
  god->session().OnePlayer_GameMode = "Hardcore";
  god->session().CurrentChapter = 4;
  god->gp_pname = "Ana";
  auto f = sources.god(w);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->OnePlayer_GameMode, "Hardcore");
  EXPECT_EQ(f->CurrentChapter, 4);
  EXPECT_EQ(f->gp_pname, "Ana");
}

// The object outlives the room, so a dialog text not emptied at the room's end would show up again
// in the next one.
TEST(God, RoomEndEmptiesTheDialogText) {
  GodWorld w;
  Obj_God* god = w.makeGod();
  god->cloud_message = "HELLO";
  w.go("Room_Menu");
  EXPECT_EQ(god->cloud_message, "");
}

TEST(God, DebugOverlayFollowsItsSettingEveryFrame) {
  for (auto platform : {svc::PlatformKind::Desktop, svc::PlatformKind::Android, svc::PlatformKind::IOS}) {
    GodWorld w(platform);
    w.save().set("Sys_GPCUseServices", 0);
    w.makeGod();
    // The setting is changed in the save alone, after creation and with no call to the object, so
    // only a read of the save in every frame can pass in both directions.
    w.save().set("Sys_DebugOverlay", 1);
    w.step();
    EXPECT_TRUE(svc::platform(w).debugOverlay);
    w.save().set("Sys_DebugOverlay", 0);
    w.step();
    EXPECT_FALSE(svc::platform(w).debugOverlay);
  }
}

TEST(God, FrameRateBoxColours) {
  struct Case {
    double fps;
    int colour;
  };
  // The pairs 20 and 19, and 11 and 10, stand on either side of the two limits: 20 and 60 share
  // the first colour, 11 and 19 the second, and 0 and 10 the third.
  const Case cases[] = {{60, 32768}, {20, 32768}, {19, 4235519}, {11, 4235519}, {10, 255}, {0, 255}};
  for (const Case& c : cases) EXPECT_EQ(quorvel::fpsBoxColour(c.fps), c.colour) << c.fps;
}

// Releases T in one frame.
void releaseT(GodWorld& w) {
  std::bitset<engine::input::kKeyCount> held;
  held.set('T');
  // setHeld replaces the whole set of held keys. T has to be down through one full frame before
  // emptying the set counts as a release, so the helper steps twice and the shortcut acts in the
  // second step.
  w.input().setHeld(held);
  w.step();
  w.input().setHeld({});
  w.step();
}

#ifdef QUORVEL_DEBUG_BUILD
TEST(God, DebugShortcutUnlocksEveryLevel) {
  GodWorld w;
  // The question starts switched off with time left, so the 1 and the 0 checked below can only
  // come from the shortcut.
  w.save().set("Sys_RateQuestion", 0);
  w.save().set("Sys_RateQuestionTime", 500);
  Obj_God* god = w.makeGod();
  god->RateQuestionTimeLeft = 500;
  releaseT(w);
  EXPECT_EQ(w.save().numberOr("Sys_RateQuestion", -1), 1);
  EXPECT_EQ(w.save().numberOr("Sys_RateQuestionTime", -1), 0);
  EXPECT_EQ(god->RateQuestionTimeLeft, 500);  // neither the field nor the timer is touched
  int completed = 0;
  // Keys are matched by the part that every mode's completion key shares, whatever its prefix, and
  // only a value of exactly 1 counts, so a level left at 0 lowers the total.
  for (const auto& [key, value] : w.save().items())
    if (key.find("_Completed_C") != std::string::npos && value == engine::Value(1)) ++completed;
  EXPECT_EQ(completed, 320);
  EXPECT_EQ(w.save().numberOr("SP_Mirror_Completed_C8_Lvl10", 0), 1);
  EXPECT_TRUE(quorvel::saveFileExists(w));
  EXPECT_EQ(w.log().count("CHEAT: Desbloqueado todos los niveles"), 1u);
}
#else
TEST(God, DebugShortcutIsOffOutsideADebugBuild) {
  GodWorld w;
  w.makeGod();
  // A full copy taken after creation, so anything that creation writes is not mistaken for an
  // effect of the key.
  const engine::ValueMap before = w.save();
  releaseT(w);
  EXPECT_EQ(w.save(), before);
  EXPECT_FALSE(quorvel::saveFileExists(w));
  EXPECT_FALSE(w.log().contains("CHEAT"));
}
#endif

}  // namespace
