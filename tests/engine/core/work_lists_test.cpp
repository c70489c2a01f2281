// The frame visits only instances that have something to do in a phase (armed timers, motion,
// frames to animate, a moved position). These tests pin that the shortcuts change nothing a game
// can see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

using engine::Instance;
using testing_support::RoomBuilder;
using testing_support::TestWorld;

namespace {

std::vector<std::string>* gLog = nullptr;

// Its timer 0 arms timer 0 of the instances named by `arms` (by creation index) to 1.
struct Armer : Instance {
  int index = 0;
  std::vector<Instance*> arms;
  void onTimer(int n) override {
    if (gLog) gLog->push_back("fire" + std::to_string(index) + ":" + std::to_string(n));
    for (Instance* o : arms) o->timer[0] = 1;
  }
};

struct ArmedAtBirth : Instance {
  ArmedAtBirth() {
    timer[3] = 2;
    setHspeed(1.5);
  }
  int fired = 0;
  void onTimer(int) override { ++fired; }
};

struct Animated : Instance {
  int ends = 0;
  void onAnimationEnd() override { ++ends; }
};

class WorkLists : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log_;
    w.kinds().add<Armer>("Armer");
    w.kinds().add<ArmedAtBirth>("ArmedAtBirth");
    w.kinds().add<Animated>("Animated");
    engine::SpriteDef one;
    one.name = "sOne";
    w.assets().addSprite(one);
    engine::SpriteDef three;
    three.name = "sThree";
    three.frames = 3;
    w.assets().addSprite(three);
    RoomBuilder("Room_A").place("Armer", 0, 0).place("Armer", 0, 0).place("Armer", 0, 0).addTo(w);
    w.start();
    for (int i = 0; i < 3; ++i) armers.push_back(w.nth<Armer>(i));
    for (int i = 0; i < 3; ++i) armers[static_cast<std::size_t>(i)]->index = i;
  }
  void TearDown() override { gLog = nullptr; }
  std::vector<std::string> log_;
  std::vector<Armer*> armers;
  TestWorld w;
};

TEST_F(WorkLists, TimerArmedDuringTheTimerPhaseFollowsCreationOrder) {
  // The middle one fires and arms both neighbours to 1: the one after it is still ahead in this
  // frame's walk and fires at once; the one before it was passed and fires next frame.
  armers[1]->arms = {armers[0], armers[2]};
  armers[1]->timer[0] = 1;
  w.step();
  EXPECT_EQ(log_, (std::vector<std::string>{"fire1:0", "fire2:0"}));
  log_.clear();
  w.step();
  EXPECT_EQ(log_, (std::vector<std::string>{"fire0:0"}));
  log_.clear();
  w.stepN(3);
  EXPECT_TRUE(log_.empty());
}

TEST_F(WorkLists, InstanceMadeDuringTheTimerPhaseWaitsForTheNextFrame) {
  struct Maker : Instance {
    Instance* made = nullptr;
    void onTimer(int) override {
      made = world().create("Armer", 0, 0);
      made->timer[0] = 1;
      static_cast<Armer*>(made)->index = 9;
    }
  };
  w.kinds().add<Maker>("Maker");
  auto* m = static_cast<Maker*>(w.create("Maker", 0, 0));
  m->timer[0] = 1;
  w.step();
  EXPECT_TRUE(log_.empty());
  w.step();
  EXPECT_EQ(log_, (std::vector<std::string>{"fire9:0"}));
}

TEST_F(WorkLists, ConstructorsMayArmTimersAndSetMotion) {
  auto* a = static_cast<ArmedAtBirth*>(w.create("ArmedAtBirth", 10, 0));
  w.stepN(2);
  EXPECT_EQ(a->fired, 1);
  EXPECT_DOUBLE_EQ(a->x, 13);
  a->setHspeed(0);
  w.stepN(2);
  EXPECT_DOUBLE_EQ(a->x, 13);
  a->gravity = 1;  // a plain field write starts the motion again
  w.step();
  EXPECT_DOUBLE_EQ(a->y, 1);
}

TEST_F(WorkLists, PreviousPositionIsTheFrameStartPosition) {
  Armer* a = armers[0];
  a->x = 5;
  w.step();
  EXPECT_EQ(a->xprevious, 5);
  struct Mover : Instance {
    void onStep() override { x += 2; }
  };
  w.kinds().add<Mover>("Mover");
  Instance* m = w.create("Mover", 0, 0);
  w.step();
  EXPECT_EQ(m->xprevious, 0);
  EXPECT_EQ(m->x, 2);
  w.step();
  EXPECT_EQ(m->xprevious, 2);
  EXPECT_EQ(a->xprevious, 5) << "an instance that stood still keeps it";
}

TEST_F(WorkLists, AnimationFollowsSpriteChanges) {
  auto* an = static_cast<Animated*>(w.create("Animated", 0, 0));
  an->sprite_index = w.assets().sprite("sOne");
  w.stepN(3);
  EXPECT_EQ(an->ends, 3) << "a one-frame sprite ends its animation every frame";
  Instance* plain = armers[0];
  plain->sprite_index = w.assets().sprite("sThree");
  w.stepN(2);
  EXPECT_DOUBLE_EQ(plain->image_index, 2);
  plain->sprite_index = w.assets().sprite("sOne");
  plain->image_index = 0;
  w.stepN(2);
  EXPECT_DOUBLE_EQ(plain->image_index, 0);
  plain->sprite_index = w.assets().sprite("sThree");
  w.step();
  EXPECT_DOUBLE_EQ(plain->image_index, 1) << "back on the list after leaving it";
}

TEST_F(WorkLists, ListsSurviveDestroyAndRoomChanges) {
  armers[0]->timer[0] = 3;
  armers[1]->timer[0] = 3;
  armers[1]->setHspeed(1);
  armers[2]->persistent = true;
  armers[2]->timer[5] = 4;
  w.destroy(armers[0]);
  RoomBuilder("Room_B").addTo(w);
  w.gotoRoom("Room_B");
  w.stepN(3);
  EXPECT_TRUE(log_.empty());
  w.step();
  EXPECT_EQ(log_, (std::vector<std::string>{"fire2:5"}));
}

}  // namespace
