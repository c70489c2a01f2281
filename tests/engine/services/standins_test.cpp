#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/services.h"
#include "support/require.h"
#include "support/test_world.h"

using engine::AsyncEvent;
using engine::Instance;
namespace svc = engine::services;
using testing_support::RoomBuilder;
using testing_support::TestWorld;

namespace {

// Writes down every async answer it gets, with the frame it came in.
struct Listener : Instance {
  std::vector<std::string> got;
  // Appends just the fields the event carries, in a fixed order, so a line also proves what was
  // absent. For example, "1 cloud id=7 status=-3" means frame 1 and no text. Fields not read here,
  // such as an ad's error code, never show up in a line.
  void onAsync(const AsyncEvent& e) override {
    std::string s = std::to_string(world().frameCount()) + " " + e.type;
    if (auto ev = e.data.string("event")) s += " " + *ev;
    // Numbers in the event data are floating point; the cast makes the line say id=7 and not
    // id=7.000000.
    if (auto id = e.data.number("id")) s += " id=" + std::to_string(static_cast<long>(*id));
    if (auto st = e.data.number("status")) s += " status=" + std::to_string(static_cast<int>(*st));
    if (auto t = e.data.string("text")) s += " text=" + *t;
    if (auto n = e.data.string("name")) s += " name=" + *n;
    got.push_back(s);
  }
};

struct ServicesWorld : TestWorld {
  // Belongs to the world, and is found once the room has started.
  Listener* listener = nullptr;
  // The order matters: the kind must be known before the room that places it starts, and the
  // listener exists to be found just after start().
  ServicesWorld() {
    kinds().add<Listener>("Listener");
    RoomBuilder("Room_A").place("Listener", 0, 0).addTo(*this);
    start();
    listener = testing_support::requireFirst<Listener>(*this);
  }
};

TEST(ServiceStandIns, DesktopDefaultsSendNothingAnywhere) {
  ServicesWorld w;
  svc::Services& s = svc::of(w);
  EXPECT_EQ(s.platform.kind, svc::PlatformKind::Desktop);
  EXPECT_EQ(svc::platformKind(w), svc::PlatformKind::Desktop);
  EXPECT_FALSE(s.store().initialised());
  EXPECT_FALSE(s.store().statsReady());
  EXPECT_FALSE(s.store().overlayEnabled());
  EXPECT_EQ(s.store().appId(), 0u);
  EXPECT_FALSE(s.gameServices().available());
  EXPECT_FALSE(s.gameServices().signedIn());
  s.store().setAchievement("A");
  EXPECT_FALSE(s.store().achievementAchieved("A"));  // a store that is not running keeps nothing
  // The call is recorded even though the store, not running, keeps no achievement.
  EXPECT_EQ(s.storeStandIn().calls.actions(), (std::vector<std::string>{"setAchievement(A)"}));
  // Two steps are enough for an answer to arrive, had one been posted.
  w.stepN(2);
  EXPECT_TRUE(w.listener->got.empty());
}

TEST(ServiceStandIns, PlatformKindIsPerWorld) {
  TestWorld a, b;
  svc::platform(a).kind = svc::PlatformKind::Android;
  EXPECT_EQ(svc::platformKind(a), svc::PlatformKind::Android);
  EXPECT_EQ(svc::platformKind(b), svc::PlatformKind::Desktop);
  EXPECT_EQ(svc::platformName(svc::PlatformKind::IOS), "iOS");
  EXPECT_TRUE(svc::platform(b).networkConnected);
}

TEST(ServiceStandIns, AnswersArriveOnTheNextFrameOrWhenReleased) {
  ServicesWorld w;
  auto& gs = svc::of(w).gameServicesStandIn();
  gs.isAvailable = true;
  w.step();  // frame 1
  gs.signIn();
  // The signed-in state changes when the answer is posted, one step before the world hears of it.
  EXPECT_TRUE(gs.signedIn());  // the state goes with the answer
  w.step();  // frame 2
  EXPECT_EQ(w.listener->got, (std::vector<std::string>{"2 social signin name=TESTPLAYER"}));

  // Signing out posts no answer: the listener's list does not grow in the steps that follow.
  gs.signOut();
  // From here on answers are held, and the state change with them, until release().
  gs.autoAnswer = false;
  gs.signIn();
  EXPECT_FALSE(gs.signedIn());
  EXPECT_EQ(gs.heldCount(), 1u);
  w.stepN(3);
  EXPECT_EQ(w.listener->got.size(), 1u);
  gs.release();
  EXPECT_TRUE(gs.signedIn());
  w.step();
  // Two steps before and three while held make five, so the released answer arrives in frame 6.
  EXPECT_EQ(w.listener->got.back(), "6 social signin name=TESTPLAYER");
  EXPECT_EQ(gs.calls.actions(), (std::vector<std::string>{"signIn()", "signOut()", "signIn()"}));
}

TEST(ServiceStandIns, SignInFailsWhenUnavailableOrSwitchedToFail) {
  svc::Services s;  // not bound to a world: answers are only recorded
  auto& gs = s.gameServicesStandIn();
  gs.signIn();
  EXPECT_FALSE(gs.signedIn());
  gs.isAvailable = true;
  gs.signInSucceeds = false;
  // The first attempt failed because the service was unavailable; this one fails because of the
  // switch. Both still post an answer.
  gs.signIn();
  EXPECT_FALSE(gs.signedIn());
  ASSERT_EQ(gs.posted().size(), 2u);
  // A failed sign-in has an empty name. The "?" would show up if the name were missing altogether.
  EXPECT_EQ(gs.posted()[1].data.stringOr("name", "?"), "");
}

TEST(ServiceStandIns, CloudCopyFollowsSavesAndDeletes) {
  ServicesWorld w;
  auto& gs = svc::of(w).gameServicesStandIn();
  gs.isAvailable = gs.isSignedIn = true;
  // All six requests are made before the first step, so their answers arrive together in frame 1,
  // in the order asked. The ids rise, but their values are not fixed, so the expected lines are
  // built from the returned ones.
  int a = gs.cloudSync();
  int b = gs.cloudStringSave("SAVE TEXT", "Quorvel Android save game");
  int c = gs.cloudSync();
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  gs.syncStatus = 2;
  // A sync with a failing status carries no text, although a save is in the cloud by now.
  int d = gs.cloudSync();
  // Reset so that the sync after the delete succeeds; its answer then lacks text because the cloud
  // is empty again.
  gs.syncStatus = 0;
  int e = gs.cloudDelete();
  int f = gs.cloudSync();
  w.step();
  auto id = [](int n) { return " id=" + std::to_string(n); };
  EXPECT_EQ(w.listener->got, (std::vector<std::string>{
                                 "1 cloud" + id(a) + " status=0",  // nothing in the cloud yet
                                 "1 cloud" + id(b) + " status=0",
                                 "1 cloud" + id(c) + " status=0 text=SAVE TEXT",
                                 "1 cloud" + id(d) + " status=2",
                                 "1 cloud" + id(e) + " status=0",
                                 "1 cloud" + id(f) + " status=0",
                             }));
  // This is a record of the saves made, not the cloud's present content: the entry is still there
  // after the delete.
  ASSERT_EQ(gs.cloudSaves.size(), 1u);
  EXPECT_EQ(gs.cloudSaves[0].requestId, b);
  EXPECT_EQ(gs.calls.of("cloudStringSave"), (std::vector<std::string>{"cloudStringSave(SAVE TEXT, Quorvel Android save game)"}));
}

TEST(ServiceStandIns, ScriptedAnswersReachTheWorld) {
  ServicesWorld w;
  auto& s = svc::of(w);
  // Scripted answers need no request before them. The message "boom" and the ad's code 2 are not
  // among the fields the Listener writes, so the expected lines leave them out.
  s.gameServicesStandIn().answerCloud(7, -3, std::nullopt, "boom");
  s.gameServicesStandIn().answerSignIn("ANA", "x1");
  s.adsStandIn().answerAd(svc::kAdLoadFailed, 2);
  w.step();
  EXPECT_EQ(w.listener->got, (std::vector<std::string>{"1 cloud id=7 status=-3", "1 social signin name=ANA",
                                                       "1 ads load_failed"}));
}

TEST(ServiceStandIns, RewardedVideoAnswers) {
  struct Case {
    bool loadSucceeds, watchToEnd, loadFirst;
    std::vector<std::string> answers;
  };
  const Case cases[] = {
      {true, true, true, {"loaded", "opened", "started", "watched", "closed"}},
      {true, false, true, {"loaded", "opened", "started", "closed"}},
      {false, true, true, {"load_failed"}},  // nothing loaded: the show is silent
      {true, true, false, {}},
  };
  for (const Case& c : cases) {
    // A fresh object for each case, so posted() holds the answers of that case alone.
    svc::Services s;
    auto& ads = s.adsStandIn();
    ads.loadSucceeds = c.loadSucceeds;
    ads.watchToEnd = c.watchToEnd;
    if (c.loadFirst) ads.loadRewarded("unit");
    // Returns an id even when nothing is loaded and no answers follow, as in the last two cases.
    const int show = ads.showRewarded();
    EXPECT_FALSE(ads.videoLoaded());  // a shown video is used up
    std::vector<std::string> kinds;
    for (const AsyncEvent& e : ads.posted()) {
      kinds.push_back(e.data.stringOr("event", ""));
      // The showing's answers name it; the load's do not.
      if (kinds.back() == "loaded" || kinds.back() == "load_failed") EXPECT_FALSE(e.data.number("show"));
      else EXPECT_EQ(e.data.numberOr("show", -1), show);
    }
    EXPECT_EQ(kinds, c.answers);
    EXPECT_NE(ads.showRewarded(), show) << "every showing has its own id";
  }
  svc::Services s;
  s.adsStandIn().loadSucceeds = false;
  s.adsStandIn().loadErrorCode = 5;
  s.ads().loadRewarded("u");
  EXPECT_EQ(s.adsStandIn().posted().at(0).data.numberOr("code", 0), 5);
  s.ads().setTestDevice("DEV");
  EXPECT_EQ(s.adsStandIn().testDevice, "DEV");
}

TEST(ServiceStandIns, StoreScreenshotAndPreview) {
  svc::Services s;
  auto& st = s.storeStandIn();
  // A key press before startUp is dropped, not kept for later.
  st.pressScreenshotKey();
  EXPECT_FALSE(s.store().screenshotRequested());  // not running
  st.startUp(42);
  EXPECT_EQ(s.store().appId(), 42u);
  st.pressScreenshotKey();
  // Reading the request also clears it, so one press gives true once.
  EXPECT_TRUE(s.store().screenshotRequested());
  EXPECT_FALSE(s.store().screenshotRequested());  // one request, one answer
  // The answer carries the id returned here, which lets a caller match it to its request.
  int id = s.store().requestPreview("item9");
  ASSERT_EQ(st.posted().size(), 1u);
  EXPECT_EQ(st.posted()[0].type, svc::kStoreEvent);
  EXPECT_EQ(st.posted()[0].data.numberOr("id", -1), static_cast<double>(id));
  EXPECT_EQ(st.posted()[0].data.stringOr("path", ""), "preview.png");
  s.store().uploadScore("Distance travelled", 12.37);
  EXPECT_EQ(st.calls.of("uploadScore"), (std::vector<std::string>{"uploadScore(Distance travelled, 12.37)"}));
}

TEST(ServiceStandIns, UrlOpenerRecords) {
  svc::Services s;
  s.urls().open("https://example.org/a");
  EXPECT_EQ(s.urlStandIn().opened, (std::vector<std::string>{"https://example.org/a"}));
}

}  // namespace

namespace {

// A phone services implementation of a test's own replaces the stand-in.
struct AlwaysSignedIn : svc::GameServices {
  bool available() const override { return true; }
  bool signedIn() const override { return true; }
  void signIn() override {}
  void signOut() override {}
  void postAchievement(std::string_view, double) override {}
  void postScore(std::string_view, double) override {}
  void showAchievements() override {}
  void showLeaderboards() override {}
  int cloudStringSave(std::string_view, std::string_view) override { return 99; }
  int cloudSync() override { return 0; }
  int cloudDelete() override { return 0; }
};

TEST(ServiceStandIns, AnotherImplementationReplacesTheStandIn) {
  TestWorld w;
  EXPECT_NE(svc::gameServicesStandIn(w), nullptr);
  svc::setGameServices(w, std::make_unique<AlwaysSignedIn>());
  EXPECT_EQ(svc::gameServicesStandIn(w), nullptr);
  EXPECT_TRUE(svc::gameServices(w).signedIn());
  svc::setGameServices(w, nullptr);
  EXPECT_EQ(svc::gameServicesStandIn(w), &svc::of(w).gameServicesStandIn());
}

}  // namespace
