/*
 * Runs small worlds frame by frame and compares event order, instance state and log entries with
 * the rules of the frame loop. The fixture registers the kinds first; a test then adds rooms that
 * name those kinds by string, starts the world and steps it. Recorder handlers append tagged lines
 * to a trace through a global pointer that the fixture sets and clears around each test. The trace
 * is usually cleared just before the frame under study, which keeps start-up events out of the
 * comparison. Room changes, restarts and the game's end are requests that a following step carries
 * out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/require.h"
#include "support/test_world.h"

using engine::Instance;
using engine::World;
using testing_support::RoomBuilder;
using testing_support::TestWorld;
using testing_support::requireFirst;

namespace {

// A global, because the world builds instances by kind and hands them no reference to the fixture.
// It is null outside a test, and trace then drops the line.
std::vector<std::string>* gTrace = nullptr;
void trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

// Records every event it gets, tagged with its name.
struct Recorder : Instance {
  // The tag from a room's parameter block arrives after onCreate, so the create event of a placed
  // instance is traced as "r:create" whatever its tag.
  std::string tag = "r";
  double param = 0;
  // -1 means the event has not run. It differs from 0, the value param holds before onCreate
  // changes it.
  double seenInCreate = -1, seenInTimer = -1;
  int steps = 0, endSteps = 0, timerFires = 0;
  void onCreate() override {
    seenInCreate = param;
    param = 5;  // a parameter block must override this
    trace(tag + ":create");
  }
  void onBeginStep() override { trace(tag + ":begin"); }
  void onTimer(int n) override {
    ++timerFires;
    seenInTimer = param;
    trace(tag + ":timer" + std::to_string(n));
  }
  void onStep() override {
    ++steps;
    trace(tag + ":step");
  }
  void onEndStep() override {
    ++endSteps;
    trace(tag + ":end");
  }
  void onDraw() override { trace(tag + ":draw"); }
  void onDrawGui() override { trace(tag + ":gui"); }
  void onRoomStart() override { trace(tag + ":roomstart"); }
  void onRoomEnd() override { trace(tag + ":roomend"); }
  void onDestroy() override { trace(tag + ":destroy"); }
  void onGameEnd() override { trace(tag + ":gameend"); }
};

// Makes one Recorder on its first step and then stops, since child no longer equals kNoone. It
// keeps the id and not the pointer, so the test looks the child up through the world.
struct Spawner : Instance {
  engine::InstanceId child = engine::kNoone;
  void onStep() override {
    if (child == engine::kNoone) {
      auto* c = world().create<Recorder>(0, 0);
      c->tag = "child";
      child = c->id();
    }
  }
};

// Destroys instances from inside the walk over that same kind, so the walk has to bear losing the
// instance it is visiting.
struct Killer : Instance {
  void onStep() override {
    world().with<Recorder>([&](Recorder& r) { world().destroy(&r); });
  }
};

struct Quiet : Instance {
  void onDraw() override {}
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTrace = &trace_;
    w.kinds().add<Recorder>("Recorder");
    w.kinds().add<Spawner>("Spawner");
    w.kinds().add<Killer>("Killer");
    w.kinds().add<Quiet>("Quiet");
    // Parameter blocks can set only names the world knows: these two are registered here, depth is
    // accepted without it, and an unregistered name such as "nofield" is logged as unknown.
    w.kinds().field("param", &Recorder::param);
    w.kinds().field("tag", &Recorder::tag);
  }
  void TearDown() override { gTrace = nullptr; }
  std::vector<std::string> trace_;
  TestWorld w;
};

TEST_F(WorldTest, PhasesRunInOrderForEveryInstanceBeforeTheNext) {
  RoomBuilder("Room_A").place("Recorder", 0, 0, {{"tag", "a"}}).place("Recorder", 0, 0, {{"tag", "b"}}).addTo(w);
  w.start();
  // A timer of 1 runs out in this very frame. It fires between the begin-step and step phases, and
  // only for the first instance made, which is a.
  requireFirst<Recorder>(w)->timer[0] = 1;
  trace_.clear();
  w.step();
  std::vector<std::string> want = {"a:begin", "b:begin", "a:timer0", "a:step", "b:step",
                                   "a:end",   "b:end",   "a:draw",   "b:draw", "a:gui", "b:gui"};
  EXPECT_EQ(trace_, want);
}

TEST_F(WorldTest, InstanceCreatedInStepRunsEndStepButNotStepThatFrame) {
  RoomBuilder("Room_A").place("Spawner", 0, 0).addTo(w);
  w.start();
  w.step();
  auto* sp = requireFirst<Spawner>(w);
  auto* child = w.get<Recorder>(sp->child);
  ASSERT_NE(child, nullptr);
  // Who takes part is settled as a phase begins: the child, made during the step phase, misses
  // that one and is picked up by the end-step phase that follows.
  EXPECT_EQ(child->steps, 0);
  EXPECT_EQ(child->endSteps, 1);
  w.step();
  EXPECT_EQ(child->steps, 1);
}

TEST_F(WorldTest, DestroyRunsItsEventAndHidesAtOnce) {
  RoomBuilder("Room_A").place("Killer", 0, 0).place("Recorder", 0, 0).addTo(w);
  w.start();
  // The id is taken before the step because the Recorder is destroyed in it. The killer is placed
  // first, so it acts before the Recorder's own turn in the step phase.
  auto id = requireFirst<Recorder>(w)->id();
  trace_.clear();
  w.step();
  EXPECT_EQ(trace_.front(), "r:begin");
  EXPECT_NE(std::find(trace_.begin(), trace_.end(), "r:destroy"), trace_.end());
  EXPECT_EQ(std::find(trace_.begin(), trace_.end(), "r:step"), trace_.end()) << "destroyed before its step";
  EXPECT_EQ(w.find(id), nullptr);
  EXPECT_FALSE(w.exists<Recorder>());
  EXPECT_EQ(w.count<Recorder>(), 0);
}

TEST_F(WorldTest, TimerTable) {
  RoomBuilder("Room_A").place("Recorder", 0, 0).addTo(w);
  w.start();
  auto* r = requireFirst<Recorder>(w);
  struct Case {
    // A positive timer loses 1 a frame and fires on reaching zero or below: 2.5 goes to 1.5, 0.5,
    // -0.5 and fires in frame 3. At 1.2 it goes to 0.2, then -0.8, and fires every second frame
    // when armed again. Timers of 0 and -1 never fire, and 0 ends up as -1.
    double value;
    bool rearm;
    std::vector<int> fireFrames;  // frames (1-based) in which it fires, over 6 frames
  } cases[] = {
      {3, false, {3}}, {2.5, false, {3}}, {0.9, true, {1, 2, 3, 4, 5, 6}}, {1.2, true, {2, 4, 6}}, {0, false, {}},
      {-1, false, {}},
  };
  for (const auto& c : cases) {
    r->timer[4] = c.value;
    std::vector<int> fired;
    for (int f = 1; f <= 6; ++f) {
      int before = r->timerFires;
      w.step();
      if (r->timerFires > before) {
        fired.push_back(f);
        // Armed after the step, so the new value is first counted down in the next frame.
        if (c.rearm) r->timer[4] = c.value;
      }
    }
    EXPECT_EQ(fired, c.fireFrames) << "timer value " << c.value;
    if (!c.rearm) {
      EXPECT_EQ(r->timer[4], -1) << c.value;
    }
    r->timer[4] = -1;
  }
}

TEST_F(WorldTest, DeactivatedInstancesKeepFieldsAndTimers) {
  RoomBuilder("Room_A").place("Recorder", 0, 0).addTo(w);
  w.start();
  auto* r = requireFirst<Recorder>(w);
  r->timer[1] = 5;
  r->param = 42;
  w.step();
  // One active frame has taken the timer from 5 to 4. The ten frames asleep leave it there, and
  // four more after waking make it fire once.
  w.deactivateAll();
  EXPECT_FALSE(w.exists<Recorder>());
  EXPECT_NE(w.find(r->id()), nullptr) << "still alive, only inactive";
  w.stepN(10);
  EXPECT_EQ(r->timer[1], 4);
  EXPECT_EQ(r->steps, 1);
  w.activateAll();
  w.stepN(4);
  EXPECT_EQ(r->timerFires, 1);
  EXPECT_EQ(r->param, 42);
}

TEST_F(WorldTest, ParameterBlocksApplyAfterCreateAndAreSeenByTimers) {
  RoomBuilder("Room_A").place("Recorder", 0, 0, {{"param", 9.0}}).addTo(w);
  // Creation code already finds the placed Recorder. The values seen are 0 in onCreate, which then
  // writes 5, and 9 from the block by the time the timer fires.
  w.setRoomCreationCode("Room_A", [](World& world) { requireFirst<Recorder>(world)->timer[0] = 1; });
  w.start();
  auto* r = requireFirst<Recorder>(w);
  EXPECT_EQ(r->seenInCreate, 0);
  EXPECT_EQ(r->param, 9);
  w.step();
  EXPECT_EQ(r->seenInTimer, 9);
}

TEST_F(WorldTest, RoomChangeIsDeferredToTheEndOfTheFrame) {
  RoomBuilder("Room_A").place("Recorder", 0, 0, {{"tag", "a"}}).addTo(w);
  RoomBuilder("Room_B").place("Recorder", 0, 0, {{"tag", "b"}}).addTo(w);
  w.start();
  EXPECT_TRUE(w.gotoRoom("Room_B"));
  // The request is accepted, but the current room stays in place until the frame has run all its
  // phases.
  EXPECT_EQ(w.roomName(), "Room_A");
  trace_.clear();
  w.step();
  EXPECT_EQ(w.roomName(), "Room_B");
  // Room A ran its whole frame, then ended; B's instance was created and started.
  EXPECT_EQ(trace_[0], "a:begin");
  std::vector<std::string> tail(trace_.end() - 3, trace_.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"a:roomend", "r:create", "b:roomstart"}));
  EXPECT_EQ(std::find(trace_.begin(), trace_.end(), "a:destroy"), trace_.end()) << "no destroy event on room end";
}

TEST_F(WorldTest, TheFrameEndHookSeesTheFrameWholeAfterItsRoomChange) {
  RoomBuilder("Room_A").place("Recorder", 0, 0, {{"tag", "a"}}).place("Killer", 0, 0).addTo(w);
  RoomBuilder("Room_B").place("Recorder", 40, 0, {{"tag", "b"}}).addTo(w);
  w.start();
  struct Seen {
    std::uint64_t frame;
    std::string room;
    std::size_t instances;
    double x;
  };
  std::vector<Seen> seen;
  // first returns null when the room holds no active Recorder, and -1 is recorded in that case.
  w.setFrameEndHook([&](World& world) {
    trace("hook");
    auto* r = world.first<Recorder>();
    seen.push_back({world.frameCount(), world.roomName(), world.instances().size(), r ? double(r->x) : -1.0});
  });
  // Frame 1: the killer destroys A's recorder and the room changes to B at the frame's end.
  EXPECT_TRUE(w.gotoRoom("Room_B"));
  trace_.clear();
  w.step();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].frame, 1u);
  EXPECT_EQ(seen[0].room, "Room_B") << "after the room change";
  EXPECT_EQ(seen[0].instances, 1u) << "B's recorder only: A's destroyed one and its killer are gone";
  EXPECT_EQ(seen[0].x, 40);
  EXPECT_EQ(trace_.back(), "hook");
  EXPECT_EQ(trace_[trace_.size() - 2], "b:roomstart") << "the hook runs after the new room has started";
  // Frame 2: B's recorder moves during its step; the hook sees where it ended, once a frame.
  auto* b = w.first<Recorder>();
  ASSERT_NE(b, nullptr);
  // The Recorder starts at 40, so one frame at 3 pixels puts it at 43 by the time the hook runs.
  b->setHspeed(3);
  w.step();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].frame, 2u);
  EXPECT_EQ(seen[1].x, 43) << "after the built-in motion of the frame";
  w.setFrameEndHook({});
  w.step();
  EXPECT_EQ(seen.size(), 2u) << "an empty hook removes it";
}

TEST_F(WorldTest, MissingRoomIsLoggedAndChangesNothing) {
  RoomBuilder("Room_A").place("Recorder", 0, 0).addTo(w);
  w.start();
  // A refused request leaves nothing pending, which the following step shows by staying in Room_A.
  EXPECT_FALSE(w.gotoRoom("Room_Nowhere"));
  w.step();
  EXPECT_EQ(w.roomName(), "Room_A");
  EXPECT_TRUE(w.log().contains("Room_Nowhere"));
  EXPECT_TRUE(w.log().has("room.missing"));
}

TEST_F(WorldTest, PersistentRoomRoundTripKeepsStateAndRunsRoomStartOnly) {
  RoomBuilder("Room_P").persistent().place("Recorder", 0, 0, {{"tag", "p"}}).addTo(w);
  RoomBuilder("Room_B").addTo(w);
  w.start();
  auto* r = requireFirst<Recorder>(w);
  auto id = r->id();
  r->param = 77;
  // The frame that leaves the room still counts this down from 3 to 2.
  r->timer[2] = 3;
  w.gotoRoom("Room_B");
  w.step();
  EXPECT_FALSE(w.exists<Recorder>());
  EXPECT_EQ(w.find(id), nullptr);
  w.gotoRoom("Room_P");
  // The returning frame runs its phases in Room_B and enters Room_P only at its end, so the timer
  // is not counted down on the way back.
  trace_.clear();
  w.step();
  ASSERT_NE(w.find(id), nullptr);
  EXPECT_EQ(w.get<Recorder>(id)->param, 77);
  EXPECT_EQ(w.get<Recorder>(id)->timer[2], 2) << "one frame ran before leaving; none while away";
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "p:create"), 0);
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "p:roomstart"), 1);
}

// A room made persistent while it runs is kept, view included, and the next entry after the
// return starts from the room's own setting again; a room made non-persistent is not kept.
TEST_F(WorldTest, RoomPersistenceSwitchedWhileTheRoomRuns) {
  RoomBuilder("Room_L").place("Recorder", 0, 0, {{"tag", "l"}}).addTo(w);
  RoomBuilder("Room_B").addTo(w);
  w.start();
  EXPECT_FALSE(w.roomPersistent());
  // Looked up again by id after each visit, because whether the same instance still exists is
  // exactly what is being tested.
  auto id = requireFirst<Recorder>(w)->id();
  w.get<Recorder>(id)->param = 41;
  w.view().x = 123;
  w.view().y = 45;
  w.setRoomPersistent(true);
  EXPECT_TRUE(w.roomPersistent());
  w.gotoRoom("Room_B");
  w.step();
  // The other room starts with its own view, so the 123 and 45 found on return must have been
  // stored with Room_L.
  EXPECT_EQ(w.view().x, 0);
  w.gotoRoom("Room_L");
  trace_.clear();
  w.step();
  ASSERT_NE(w.find(id), nullptr) << "kept with its instances";
  EXPECT_EQ(w.get<Recorder>(id)->param, 41);
  EXPECT_EQ(w.view().x, 123);
  EXPECT_EQ(w.view().y, 45);
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "l:create"), 0);
  EXPECT_FALSE(w.roomPersistent()) << "the switch held for that visit only";

  // Switched on and off again before leaving: made anew on the next entry.
  w.setRoomPersistent(true);
  w.setRoomPersistent(false);
  w.gotoRoom("Room_B");
  w.step();
  w.gotoRoom("Room_L");
  w.step();
  EXPECT_EQ(w.find(id), nullptr);
  ASSERT_TRUE(w.exists<Recorder>());
  // 5 is what onCreate writes, and this layout's block sets only the tag. The 41 would still be
  // here had the old instance been kept.
  EXPECT_EQ(requireFirst<Recorder>(w)->param, 5) << "a fresh instance from the layout";
}

TEST_F(WorldTest, PersistentInstancesTravelAndGameRestartEndsThem) {
  RoomBuilder("Room_A").addTo(w);
  RoomBuilder("Room_B").addTo(w);
  w.start();
  auto* r = w.create<Recorder>(1, 2);
  r->persistent = true;
  r->tag = "g";
  auto id = r->id();
  w.gotoRoom("Room_B");
  trace_.clear();
  w.step();
  EXPECT_NE(w.find(id), nullptr);
  EXPECT_NE(std::find(trace_.begin(), trace_.end(), "g:roomend"), trace_.end());
  EXPECT_NE(std::find(trace_.begin(), trace_.end(), "g:roomstart"), trace_.end());
  // A restart ends even persistent instances and goes back to the first room added, but globals
  // are left as they were.
  w.globals().set("kept", 1.0);
  w.restartGame();
  w.step();
  EXPECT_EQ(w.find(id), nullptr);
  EXPECT_EQ(w.roomName(), "Room_A");
  EXPECT_TRUE(w.globals().has("kept"));
}

TEST_F(WorldTest, GameEndRunsGameEndForEveryInstance) {
  RoomBuilder("Room_A").place("Recorder", 0, 0).addTo(w);
  w.start();
  // Game end reaches inactive instances too. Being asleep, the Recorder gets no other event, so
  // the trace holds this one line.
  w.deactivateAll();
  w.endGame();
  trace_.clear();
  w.step();
  EXPECT_FALSE(w.running());
  EXPECT_EQ(trace_, (std::vector<std::string>{"r:gameend"}));
}

TEST_F(WorldTest, DrawOrderFollowsDepthThenCreation) {
  RoomBuilder("Room_A")
      .place("Recorder", 0, 0, {{"tag", "front"}, {"depth", -10.0}})
      .place("Recorder", 0, 0, {{"tag", "back"}, {"depth", 10.0}})
      .place("Recorder", 0, 0, {{"tag", "mid1"}})
      .place("Recorder", 0, 0, {{"tag", "mid2"}})
      .addTo(w);
  w.start();
  // Keeps the draw events and cuts the five characters of ":draw", so "back:draw" becomes "back".
  // The size check comes first because size() - 5 is unsigned and would wrap on a shorter string.
  auto draws = [&] {
    std::vector<std::string> d;
    for (auto& t : trace_)
      if (t.size() > 5 && t.substr(t.size() - 5) == ":draw") d.push_back(t.substr(0, t.size() - 5));
    return d;
  };
  trace_.clear();
  w.step();
  EXPECT_EQ(draws(), (std::vector<std::string>{"back", "mid1", "mid2", "front"}));
  // Depths change between frames and the next draw must sort anew, highest first: back 10, late 5,
  // mid2 at the default, front -10, mid1 -20. Before that, mid1 and mid2 tied and kept creation
  // order.
  w.with<Recorder>([](Recorder& r) {
    if (r.tag == "mid1") r.depth = -20;
  });
  auto* late = w.create<Recorder>(0, 0);
  late->tag = "late";
  late->depth = 5;
  trace_.clear();
  w.step();
  EXPECT_EQ(draws(), (std::vector<std::string>{"back", "late", "mid2", "front", "mid1"}));
}

TEST_F(WorldTest, QueriesIncludeDescendantsAndSkipInactive) {
  struct Base : Instance {};
  struct Child : Base {};
  w.kinds().add<Base>("Base");
  w.kinds().add<Child, Base>("Child");
  RoomBuilder("Room_A").place("Child", 10, 0).place("Base", 50, 0).place("Child", 100, 0).addTo(w);
  w.start();
  EXPECT_EQ(w.count<Base>(), 3);
  EXPECT_EQ(w.count<Child>(), 2);
  EXPECT_EQ(requireFirst<Base>(w)->x, 10);
  EXPECT_EQ(w.nth<Base>(1)->x, 50);
  // From x 60 the distances are 50, 10 and 40, so the one at 50 wins.
  EXPECT_EQ(w.nearest<Base>(60, 0)->x, 50);
  EXPECT_EQ(w.furthest(w.kinds().id<Base>(), 0, 0)->x, 100);
  // The first Base is the Child at 10, since a query for a kind also finds its descendants. That
  // leaves the Child at 100 as the first active Child.
  w.deactivate(*requireFirst<Base>(w));
  EXPECT_EQ(requireFirst<Child>(w)->x, 100);
  EXPECT_EQ(w.count<Base>(), 2);
  w.deactivateKind(w.kinds().id<Base>());
  EXPECT_EQ(w.randomInstance(w.kinds().id<Base>()), nullptr);
  // Wakes both children, including the one put to sleep on its own earlier. The plain Base at 50
  // stays inactive, so the count is 2 and not 3.
  w.activateKind(w.kinds().id<Child>());
  EXPECT_EQ(w.count<Base>(), 2);
}

TEST_F(WorldTest, ActivatedDuringAPhaseJoinsFromTheNextPhase) {
  struct Waker : Instance {
    void onBeginStep() override { world().activateAll(); }
  };
  w.kinds().add<Waker>("Waker");
  // The waker is placed first, so it wakes the Recorder before that one's turn would have come;
  // even so, the Recorder waits for the next phase.
  RoomBuilder("Room_A").place("Waker", 0, 0).place("Recorder", 0, 0).addTo(w);
  w.start();
  w.deactivate(*requireFirst<Recorder>(w));
  trace_.clear();
  w.step();
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "r:begin"), 0);
  EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "r:step"), 1);
}

// Drawing is two phases: what a room-space draw handler makes or wakes joins from the interface
// layer of the same frame; what an interface-layer handler makes or wakes, from the next frame.
TEST_F(WorldTest, MadeOrWokenWhileDrawingJoinsFromTheNextDrawPhase) {
  struct DrawMaker : Instance {
    bool armed = false, inRoom = true;  // where it makes and wakes: room space or the interface layer
    void act() {
      // One shot: act clears the flag, so the second frame of each pass makes nothing new and
      // shows the settled order.
      if (!armed) return;
      armed = false;
      world().create<Recorder>(0, 0)->tag = "made";
      world().activateAll();
    }
    void onDraw() override {
      if (inRoom) act();
    }
    void onDrawGui() override {
      if (!inRoom) act();
    }
  };
  w.kinds().add<DrawMaker>("DrawMaker");
  RoomBuilder("Room_A").place("DrawMaker", 0, 0).place("Recorder", 0, 0, {{"tag", "woken"}}).addTo(w);
  w.start();
  const std::vector<std::string> wholeFrame = {"woken:begin", "made:begin", "woken:step", "made:step", "woken:end",
                                               "made:end",    "woken:draw", "made:draw",  "woken:gui",  "made:gui"};
  for (bool inRoom : {true, false}) {
    SCOPED_TRACE(inRoom ? "in room space" : "on the interface layer");
    // Removes the instance left by the previous pass, so the first Recorder found next is again
    // the placed one. On the first pass there is nothing to remove.
    w.with<Recorder>([&](Recorder& r) {
      if (r.tag == "made") w.destroy(&r);
    });
    w.deactivate(*requireFirst<Recorder>(w));
    auto* maker = requireFirst<DrawMaker>(w);
    maker->armed = true;
    maker->inRoom = inRoom;
    trace_.clear();
    w.step();
    // The placed Recorder sleeps when the frame begins, so no begin, step, end or draw line
    // appears for it in either case.
    const std::vector<std::string> sameFrame =
        inRoom ? std::vector<std::string>{"r:create", "woken:gui", "made:gui"} : std::vector<std::string>{"r:create"};
    EXPECT_EQ(trace_, sameFrame);
    trace_.clear();
    w.step();
    EXPECT_EQ(trace_, wholeFrame);
  }
}

TEST_F(WorldTest, MotionCouplesSpeedDirectionAndComponents) {
  RoomBuilder("Room_A").place("Quiet", 0, 0).addTo(w);
  w.start();
  auto* q = requireFirst<Quiet>(w);
  q->motionSet(90, 4);
  // Direction 90 points up while y grows downwards, so vspeed is negative. Setting hspeed to 3
  // then gives the components (3, -4) and a speed of 5.
  EXPECT_NEAR(q->vspeed(), -4, 1e-9);
  EXPECT_NEAR(q->hspeed(), 0, 1e-9);
  q->setHspeed(3);
  EXPECT_NEAR(q->speed(), 5, 1e-9);
  // (3, -4) on screen is up and to the right: atan(4/3) counter-clockwise from east.
  const double upRight = std::atan2(4.0, 3.0) * 180 / std::numbers::pi;
  EXPECT_NEAR(q->direction(), upRight, 1e-9);
  q->setSpeed(0);
  EXPECT_NEAR(q->direction(), upRight, 1e-9) << "speed 0 keeps the direction";
  q->setSpeed(2);
  // Speed 2 along the kept direction splits as 2 * 3/5 = 1.2 and 2 * -4/5 = -1.6.
  EXPECT_NEAR(q->hspeed(), 1.2, 1e-9) << "direction survived speed 0";
  EXPECT_NEAR(q->vspeed(), -1.6, 1e-9) << "direction survived speed 0";
  q->setSpeed(0);
  // Gravity is added before the move: the first frame reaches speed 0.5 and y 0.5, the second
  // speed 1.0 and y 1.5.
  q->gravity = 0.5;
  w.step();
  w.step();
  EXPECT_NEAR(q->y, 1.5, 1e-9);  // 0.5 then 1.0
}

TEST_F(WorldTest, CreateOfUnknownKindIsLoggedNotFatal) {
  RoomBuilder("Room_A").place("NoSuchKind", 0, 0).place("Recorder", 0, 0, {{"nofield", 1.0}, {"tag", 3.0}}).addTo(w);
  w.start();
  EXPECT_EQ(w.count<Recorder>(), 1);
  EXPECT_TRUE(w.log().contains("NoSuchKind"));
  EXPECT_TRUE(w.log().contains("nofield"));
  EXPECT_TRUE(w.log().contains("wrong type"));
  for (const char* code : {"room.unknown_kind", "room.unknown_field", "room.field_type"})
    EXPECT_EQ(w.log().countCode(code), 1u) << code;
  // Each bad entry costs one error and no more: the unknown kind is skipped, and the Recorder is
  // still made without the two bad values. This is counted before the create call below, which
  // logs under a code of its own.
  EXPECT_EQ(w.log().countSeverity(engine::Severity::Error), 3u);
  EXPECT_EQ(w.create("Nope", 0, 0), nullptr);
  EXPECT_TRUE(w.log().has("instance.unknown_kind"));
}

// Both worlds register the same type and use the same room name, but only the first places an
// instance, so a shared registry or instance list would upset the counts.
TEST(WorldIsolation, TwoWorldsShareNothing) {
  TestWorld a, b;
  struct K : Instance {};
  a.kinds().add<K>("K");
  b.kinds().add<K>("K");
  RoomBuilder("R").place("K", 0, 0).addTo(a);
  RoomBuilder("R").addTo(b);
  a.start();
  b.start();
  EXPECT_EQ(a.count<K>(), 1);
  EXPECT_EQ(b.count<K>(), 0);
}

}  // namespace
