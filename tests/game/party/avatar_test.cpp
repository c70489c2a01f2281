// The party avatar in small rooms built in code: its pixel stepping (slopes included), the jump
// and its cut, the wall cling and jump, both directions held, the speed factor of the rooms and
// zones, the fall out through the room's rule, and the touch rules of the bomb and the jar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/party/avatar.h"
#include "game/party/round.h"
#include "game/platformer/death.h"
#include "game/platformer/devices.h"
#include "game/platformer/slots.h"
#include "party_fixture.h"

namespace {

using quorvel::Obj_Multiplayer_Minigames_Player;
using testing_support::PartyWorld;
using testing_support::RoomBuilder;

// A 640 x 360 room: a floor at y 320, a wall from x 400 up to the ceiling, a one-pixel-per-pixel
// slope rising to the right at x 96, and beyond the wall a slow zone, a fast one and one of each.
struct AvatarRoom : PartyWorld {
  explicit AvatarRoom(const std::string& name = "Room_AvatarTest") {
    RoomBuilder b(name);
    b.size(640, 360).view(0, 0, 640, 360);
    for (int x = 0; x < 640; x += 32) b.place("oBlock", x, 320);
    for (int y = 0; y < 320; y += 32) b.place("oBlock", 400, y);
    b.place("oSlopeR", 96, 288);
    b.place("Obj_Ralentizador", 448, 288);
    b.place("Obj_Potenciador", 480, 288);
    b.place("Obj_Ralentizador", 512, 288);
    b.place("Obj_Potenciador", 512, 288);
    b.addTo(w);
    enter(name);
    pad = quorvel::playerSlots(w).joinWritten(1);
  }
  // An avatar of slot 1 that may move, at (x, y).
  Obj_Multiplayer_Minigames_Player& avatar(double x, double y) {
    auto* a = w.create<Obj_Multiplayer_Minigames_Player>(x, y);
    a->setPlayer("Player1");
    a->CanMove = true;
    return *a;
  }
  void hold(quorvel::ControlState c) { pad->write(c); }
  quorvel::WrittenControls* pad = nullptr;
};

quorvel::ControlState keys(bool left, bool right, bool jump = false, bool hold = false, bool release = false) {
  quorvel::ControlState c;
  c.left = left;
  c.right = right;
  c.jump = jump;
  c.jumpHold = hold;
  c.jumpRelease = release;
  return c;
}

TEST(PartyAvatar, ItIsDroppedOntoTheFloorAndStandsUntilItMayMove) {
  AvatarRoom t;
  auto* a = t.w.create<Obj_Multiplayer_Minigames_Player>(200, 250);
  // Its box is 16 px with the origin at the centre: it stands with its bottom on the floor at 320.
  EXPECT_EQ(a->y, 312);
  t.hold(keys(false, true, true));
  t.w.stepN(5);
  EXPECT_EQ(a->x, 200);
  EXPECT_EQ(a->h, 0);
  // No more than 100 px: higher up it stays in the air.
  auto* high = t.w.create<Obj_Multiplayer_Minigames_Player>(250, 100);
  EXPECT_EQ(high->y, 200);
}

TEST(PartyAvatar, VerticalStepsAreWholePixelsRoundedUp) {
  struct Case {
    double v;
    double moved;
  } cases[] = {{0.25, 1}, {-7.7, -8}, {2, 2}, {-0.1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    AvatarRoom t;
    auto& a = t.avatar(200, 150);
    a.CanMove = false;  // no gravity: only the end step's move
    a.v = c.v;
    const double y0 = a.y;
    t.w.step();
    EXPECT_EQ(a.y - y0, c.moved);
  }
}

TEST(PartyAvatar, TheJumpCutKeepsAQuarterOfAGroundRiseButNotAWallJumpsFasterRise) {
  // v before the frame; gravity (0.5 while rising) comes first, then the cut on the release.
  struct Case {
    double before;
    double after;
  } cases[] = {{-8.2, -7.7}, {-5.5, -1.25}, {-7.5, -1.75}, {-0.4, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    AvatarRoom t;
    auto& a = t.avatar(200, 150);
    t.w.step();  // in the air from now on
    a.v = c.before;
    t.hold(keys(false, false, false, false, true));
    t.w.step();
    EXPECT_DOUBLE_EQ(a.v, c.after);
  }
}

TEST(PartyAvatar, AGroundJumpRisesAtTheJumpHeight) {
  AvatarRoom t;
  auto& a = t.avatar(200, 250);
  t.w.step();
  ASSERT_TRUE(a.onGround);
  const double y0 = a.y;
  t.hold(keys(false, false, true, true));
  t.w.step();
  EXPECT_EQ(a.v, -7);
  EXPECT_EQ(a.y, y0 - 7);
  EXPECT_EQ(a.state, Obj_Multiplayer_Minigames_Player::JUMP);
}

TEST(PartyAvatar, WallJumpsPushAwayHarderWhilePressingTowardTheWall) {
  struct Case {
    bool towardWall;
    double h;
  } cases[] = {{true, -6.3}, {false, -5.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.towardWall);
    AvatarRoom t;
    // In the air against the wall's left face (the wall at x 400, the box 8 px either side).
    auto& a = t.avatar(392, 150);
    t.w.step();
    ASSERT_TRUE(a.cRight);
    t.hold(keys(false, c.towardWall, true, true));
    t.w.step();
    // Read before the end step's move: a wall jump sets v -7.7 and h away from the wall.
    EXPECT_NEAR(a.h, c.h, 1e-9);
    EXPECT_EQ(a.facing, Obj_Multiplayer_Minigames_Player::LEFT);
    EXPECT_LT(a.x, 392);
  }
}

TEST(PartyAvatar, BothDirectionsHeldKeepTheSpeed) {
  AvatarRoom t;
  auto& a = t.avatar(200, 250);
  t.hold(keys(false, true));
  t.w.stepN(3);
  const double h = a.h;
  ASSERT_GT(h, 0);
  t.hold(keys(true, true));
  t.w.stepN(3);
  EXPECT_EQ(a.h, h);
  t.hold(keys(false, false));
  t.w.step();
  EXPECT_LT(a.h, h);
}

TEST(PartyAvatar, ItWalksUpAOnePixelSlopeAndStopsAtAWall) {
  AvatarRoom t;
  auto& a = t.avatar(70, 250);
  const double y0 = a.y;
  t.hold(keys(false, true));
  t.w.stepN(10);
  EXPECT_LT(a.y, y0) << "climbed the slope";
  EXPECT_TRUE(a.onGround || a.state == Obj_Multiplayer_Minigames_Player::RUN);
  t.w.stepN(80);
  EXPECT_EQ(a.x, 392) << "stopped by the wall's face";
  EXPECT_EQ(a.h, 0);
}

TEST(PartyAvatar, TheSpeedFactorOfTheZones) {
  struct Case {
    double x;
    double m;
  } cases[] = {{464, 0.5}, {496, 1.6}, {528, 1.6}, {200, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    AvatarRoom t;
    auto& a = t.avatar(c.x, 300);
    a.CanMove = false;
    t.w.step();
    EXPECT_DOUBLE_EQ(a.m, c.m);
    EXPECT_DOUBLE_EQ(a.maxH, 5.5 * c.m);
    EXPECT_DOUBLE_EQ(a.jumpHeight, 7 * c.m);
    EXPECT_EQ(a.clingTime, 4);
  }
}

// A carried thing for the tests: carried by one slot, at a factor.
class TestCarried : public quorvel::oParPartyCarried {
 public:
  std::string carrier = "Player1";
  double factor = 1.5;
  int touches = 0;
  bool carriedBy(const Obj_Multiplayer_Minigames_Player& a) const override { return a.Player == carrier; }
  double carrierFactor() const override { return factor; }
  void carrierTouches(Obj_Multiplayer_Minigames_Player&, Obj_Multiplayer_Minigames_Player& other) override {
    ++touches;
    carrier = other.Player;
  }
};

TEST(PartyAvatar, InTheCarriedGamesTheZonesDoNothingAndTheCarrierTakesItsFactor) {
  for (const char* room : {"Room_Multiplayer_Minigames_SuicideSquad", "Room_Multiplayer_Minigames_GiveMeMyJelly"}) {
    SCOPED_TRACE(room);
    PartyWorld t;
    t.w.kinds().add<TestCarried, quorvel::oParPartyCarried>("TestCarried");
    t.enter(room);
    t.w.create<quorvel::Obj_Ralentizador>(0, 0);
    auto* carried = t.w.create<TestCarried>(600, 0);
    auto* a = t.w.create<Obj_Multiplayer_Minigames_Player>(16, 16);
    auto* b = t.w.create<Obj_Multiplayer_Minigames_Player>(16, 16);
    a->setPlayer("Player1");
    b->setPlayer("Player2");
    t.w.step();
    EXPECT_DOUBLE_EQ(a->m, 1.5);
    EXPECT_DOUBLE_EQ(b->m, 1) << "the slow zone counts for nothing here";
    // Overlapping, the carrier's touch hands it on once in the frame (the other's own touch then
    // finds itself the carrier, and this test's thing simply passes it back).
    EXPECT_GE(carried->touches, 1);
  }
}

TEST(PartyAvatar, TheBombPassesOnceUntilItsTimerAndTheJarIsDropped) {
  std::string victim = "Player1";
  bool canPass = true;
  double timer = -1;
  EXPECT_TRUE(quorvel::passBomb(victim, canPass, timer, "Player1", "Player2"));
  EXPECT_EQ(victim, "Player2");
  EXPECT_FALSE(canPass);
  EXPECT_EQ(timer, 20);
  // The other's run in the same frame finds it may not pass.
  EXPECT_FALSE(quorvel::passBomb(victim, canPass, timer, "Player2", "Player1"));
  EXPECT_EQ(victim, "Player2");
  // A touch by someone who does not carry it changes nothing.
  canPass = true;
  EXPECT_FALSE(quorvel::passBomb(victim, canPass, timer, "Player3", "Player1"));

  std::string picker = "Player4";
  bool canPick = true;
  EXPECT_FALSE(quorvel::dropJar(picker, canPick, "Player1"));
  EXPECT_TRUE(quorvel::dropJar(picker, canPick, "Player4"));
  EXPECT_EQ(picker, "None");
  EXPECT_FALSE(canPick);
}

// A rule that writes down what it hears.
class HeardRule : public quorvel::DeathRule {
 public:
  std::vector<quorvel::Death> heard;
  int avatarsWhenHeard = -1;
  engine::World* w = nullptr;
  bool died(engine::World& world, const quorvel::Death& d) override {
    heard.push_back(d);
    avatarsWhenHeard = world.count<Obj_Multiplayer_Minigames_Player>();
    return false;
  }
  void comeBack(engine::World&, const quorvel::Death&) override {}
};

TEST(PartyAvatar, AFallOutIsADeathTheRoomsRuleHearsBeforeTheBodyGoes) {
  PartyWorld t;
  RoomBuilder("Room_AvatarPit").size(640, 360).view(0, 0, 640, 360).addTo(t.w);
  t.enter("Room_AvatarPit");
  auto* owner = t.w.create<quorvel::Obj_Multiplayer_Minigames_Welcome>(-100, -100);
  owner->timer[0] = -1;
  auto rule = std::make_shared<HeardRule>();
  quorvel::installDeathRule(t.w, *owner, rule);
  auto* a = t.w.create<Obj_Multiplayer_Minigames_Player>(300, 300);
  a->setPlayer("Player3");
  a->CanMove = true;
  const engine::InstanceId id = a->id();
  ASSERT_TRUE(t.w.pumpUntil([&] { return !rule->heard.empty(); }, 60));
  ASSERT_EQ(rule->heard.size(), 1u);
  EXPECT_EQ(rule->heard[0].slot, 3);
  EXPECT_EQ(rule->heard[0].how, quorvel::DeathKind::Fall);
  EXPECT_GT(rule->heard[0].y, 410);
  EXPECT_EQ(rule->avatarsWhenHeard, 1) << "the victim still counts when the rule hears of it";
  t.w.step();
  EXPECT_EQ(t.w.find(id), nullptr);
}

TEST(PartyAvatar, TheNameLabelShowsForItsFirstSecondsOnly) {
  AvatarRoom t;
  auto& a = t.avatar(200, 250);
  auto labelDrawn = [&] {
    t.gfx->clear();
    t.w.step();
    const auto texts = t.gfx->texts();
    return std::find(texts.begin(), texts.end(), "Player1") != texts.end();
  };
  EXPECT_TRUE(labelDrawn());
  t.w.stepN(200);
  EXPECT_TRUE(labelDrawn());
  t.w.stepN(10);
  EXPECT_FALSE(labelDrawn());
  (void)a;
}

// The party's sounds keep full gain whatever the single player's effects volume says, silent
// included: the hop of a ground jump and the kill's sound alike.
TEST(PartyAvatar, ItsHopAndItsDeathPlayAtFullGainWhateverTheEffectsVolume) {
  for (const double volume : {0.0, 3.0, 10.0}) {
    SCOPED_TRACE(volume);
    AvatarRoom t;
    auto log = std::make_unique<testing_support::SoundLog>();
    testing_support::SoundLog* sounds = log.get();
    t.w.setAudio(std::move(log));
    quorvel::saveGame(t.w).set("Sys_SFXVol", volume);
    auto& a = t.avatar(200, 250);
    t.w.step();
    ASSERT_TRUE(a.onGround);
    t.hold(keys(false, false, true, true));
    t.w.step();
    ASSERT_EQ(sounds->played, std::vector<std::string>{"S_Hop"});
    EXPECT_EQ(sounds->gains[0], 1.0);
    quorvel::partyKill(t.w, a, quorvel::KillTest::None);
    ASSERT_EQ(sounds->count("S_SpikeDeath"), 1);
    EXPECT_EQ(sounds->gains.back(), 1.0);
  }
}

}  // namespace
