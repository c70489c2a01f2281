// Players are slots: bodies read their slot's controls (a local binding or a written source), the
// room's death rule hears each death with its slot, the hazards that aim take the nearest body,
// the rumble goes to the pad of the slot hit, and the robot's running state is in the state hash.
#include "game/platformer/slots.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "death_fixture.h"
#include "engine/base/mathutil.h"
#include "engine/input/keys.h"
#include "game/core/save_keys.h"
#include "game/core/state_hash.h"
#include "game/hazards/arrows.h"
#include "game/hazards/aiming_turret.h"
#include "game/platformer/avatar.h"
#include "game/platformer/camera.h"
#include "player_fixture.h"

namespace {

namespace key = engine::input::key;
using death_test_fixture::LevelWorld;
using engine::input::PadButton;
using player_test::PlayerWorld;
using quorvel::ControlBinding;
using quorvel::ControlState;
using quorvel::oPlayer;
using quorvel::playerSlots;

ControlBinding secondKeys() { return player_test::secondPlayerBinding(); }

// A wide room with a floor whose top row is 320: a robot standing on it is at y = 312.
void floorRoom(PlayerWorld& w) {
  w.enterRoom(4000, 1000);
  w.floor(0, 3968, 320);
}

// The slot is set after the robot is made, so call this before the step in which that slot's
// controls should count.
oPlayer* robotOf(PlayerWorld& w, int slot, double x) {
  oPlayer* p = w.robot(x, 312);
  p->slot = slot;
  return p;
}

TEST(PlayerSlots, TwoBodiesWithTheirOwnBindingsMoveApart) {
  PlayerWorld w;
  floorRoom(w);
  playerSlots(w).joinLocal(2, secondKeys());
  oPlayer* one = robotOf(w, 1, 1000);
  oPlayer* two = robotOf(w, 2, 1100);
  w.step();

  w.in.hold(key::Left);  // slot 1's
  w.in.hold(key::L);     // slot 2's
  w.stepN(10);
  EXPECT_LT(one->x, 1000);
  EXPECT_GT(two->x, 1100);
  EXPECT_TRUE(one->kLeft && !one->kRight);
  EXPECT_TRUE(two->kRight && !two->kLeft);

  // Slot 2's jump key jumps slot 2 alone.
  w.in.releaseAll();
  // Ten steps with the keys up let both robots come to rest, so slot 1's IDLE state and zero v
  // below show that the jump key did not reach it.
  w.stepN(10);
  w.in.tap(key::I);
  w.step();
  EXPECT_EQ(two->state, oPlayer::JUMP);
  EXPECT_LT(two->v, 0);
  EXPECT_EQ(one->v, 0);
  EXPECT_EQ(one->state, oPlayer::IDLE);
}

TEST(PlayerSlots, AWrittenSourceSteersABodyWithNoDevicePressed) {
  PlayerWorld w;
  floorRoom(w);
  quorvel::WrittenControls* remote = playerSlots(w).joinWritten(5);
  ASSERT_NE(remote, nullptr);
  oPlayer* p = robotOf(w, 5, 1000);
  w.step();

  // One write lasts: the robot runs right for all five steps without a further message. A write
  // replaces the whole state, so the jump message below, which leaves right out, also lets go of
  // it.
  remote->write({.right = true});
  w.stepN(5);
  EXPECT_GT(p->x, 1000);
  EXPECT_EQ(p->state, oPlayer::RUN);

  // A jump written once presses once, and its hold stays until the next message. The same frame
  // releases a key of this keyboard, so the robot reads its controls in the key phase too: the
  // press must survive that first read.
  remote->write({.jump = true, .jumpHold = true});
  w.in.tap(key::Q);
  w.step();
  EXPECT_TRUE(p->kJump);
  EXPECT_EQ(p->state, oPlayer::JUMP);
  EXPECT_LT(p->v, 0);
  w.step();
  EXPECT_FALSE(p->kJump);
  EXPECT_TRUE(p->kJumpHold);
  remote->write({});
  w.step();
  EXPECT_FALSE(p->kJumpHold || p->kRight);
}

// A written self-destruct ends like other deaths, within the step after the write: the body is
// gone, and one Obj_PlayerDie marker carries the crush type and the body's slot.
TEST(PlayerSlots, AWrittenSelfDestructDestroysTheBodyAtItsStep) {
  PlayerWorld w;
  floorRoom(w);
  quorvel::WrittenControls* remote = playerSlots(w).joinWritten(2);
  robotOf(w, 2, 1000);
  w.step();
  remote->write({.selfDestruct = true});
  w.step();
  EXPECT_EQ(w.robotOrNull(), nullptr);
  ASSERT_EQ(w.count("Obj_PlayerDie"), 1);
  EXPECT_EQ(w.first<quorvel::Obj_PlayerDie>()->Type, "CrushSound");
  EXPECT_EQ(w.first<quorvel::Obj_PlayerDie>()->death().slot, 2);
}

TEST(PlayerSlots, SlotsOutsideOneToEightAndSlotsThatDoNotPlayReadNothing) {
  PlayerWorld w;
  floorRoom(w);
  // A key and a pad button are held so that there is something to read; with no device pressed,
  // the blank ControlState expected of the other slots would prove nothing.
  w.in.hold(key::Right);
  w.in.connectPad(0);
  w.in.holdPad(0, PadButton::PadRight);
  w.step();
  auto& slots = playerSlots(w);
  EXPECT_TRUE(quorvel::controlsOf(w, 1).right) << "slot 1 plays the single player's keys by default";
  // 0, 9 and -1 are out of range, while 2 and 8 are valid but have not joined; both sorts give
  // blank controls.
  for (int slot : {0, 2, 8, 9, -1}) EXPECT_EQ(quorvel::controlsOf(w, slot), ControlState{}) << "slot " << slot;
  EXPECT_EQ(slots.join(9, std::make_unique<quorvel::LocalControls>()), nullptr);
  EXPECT_EQ(slots.joinedPads(), std::vector<int>{0});
  slots.leave(1);
  EXPECT_EQ(quorvel::controlsOf(w, 1), ControlState{});
  EXPECT_TRUE(slots.joinedPads().empty());
}

// ------------------------------------------------------------------ the death rule

// Remembers what it heard; brings bodies back when told to.
struct HeardDeaths : quorvel::DeathRule {
  bool bringBack = true;
  std::vector<quorvel::Death> heard, cameBack;
  // The answer decides what follows the death marker: true leads to a later comeBack call, false
  // to none.
  bool died(engine::World&, const quorvel::Death& d) override {
    heard.push_back(d);
    return bringBack;
  }
  void comeBack(engine::World&, const quorvel::Death& d) override { cameBack.push_back(d); }
};

// A party room's stand-in: an instance that installs its own rule.
struct RuleOwner : engine::Instance {};

struct RuleRoom : PlayerWorld {
  // The test shares ownership of the rule, so what it heard can still be read after its owner is
  // destroyed and the room has let go of it.
  std::shared_ptr<HeardDeaths> rule = std::make_shared<HeardDeaths>();
  RuleOwner* owner = nullptr;
  RuleRoom() {
    kinds().add<RuleOwner>("RuleOwner");
    floorRoom(*this);
    owner = create<RuleOwner>(0, 0);
    quorvel::installDeathRule(*this, *owner, rule);
  }
};

TEST(DeathRule, ADeathReportsItsSlotAndKindToTheRoomsRule) {
  for (bool comesBack : {true, false}) {
    RuleRoom w;
    w.rule->bringBack = comesBack;
    oPlayer* p = robotOf(w, 3, 500);
    w.step();
    w.zone("Obj_Pinchos", p->x - 16, p->y - 16);
    w.step();
    ASSERT_EQ(w.robotOrNull(), nullptr);
    ASSERT_EQ(w.rule->heard.size(), 1u);
    const quorvel::Death& d = w.rule->heard[0];
    EXPECT_EQ(d.slot, 3);
    EXPECT_EQ(d.kind, w.kinds().id<oPlayer>());
    EXPECT_EQ(d.how, quorvel::DeathKind::Crush);
    EXPECT_EQ(d.x, 500);
    // The rule hears of the death in the step of the hit, but the return comes later: 35 steps are
    // enough for the Obj_PlayerDie marker to run out and for comeBack to be called, if it is going
    // to be.
    w.stepN(35);
    EXPECT_EQ(w.count("Obj_PlayerDie"), 0);
    ASSERT_EQ(w.rule->cameBack.size(), comesBack ? 1u : 0u);
    if (comesBack) EXPECT_EQ(w.rule->cameBack[0].slot, 3);
  }
}

TEST(DeathRule, ARoomWithoutARuleCountsNothingAndMakesNoRobot) {
  RuleRoom w;
  w.save().set("Data_TotalDeaths", 4);
  w.destroy(w.owner);  // the rule goes with the instance that installed it
  w.create<quorvel::Obj_Respawn>(64, 312);
  ASSERT_NE(w.robotOrNull(), nullptr) << "the respawn point makes the robot when none exists";
  w.robotOrNull()->killBy(quorvel::DeathKind::Fall);
  w.stepN(40);
  EXPECT_EQ(w.robotOrNull(), nullptr);
  EXPECT_TRUE(w.rule->heard.empty());
  // The saved total stays at 4: counting is left to a rule, and none is installed when this robot
  // dies.
  EXPECT_EQ(quorvel::saveNumber(w, "Data_TotalDeaths"), 4);
}

TEST(DeathRule, TheLevelsRuleBringsTheRobotBackInItsSlot) {
  LevelWorld w;
  w.step();
  oPlayer* p = w.robotOrNull();
  ASSERT_NE(p, nullptr);
  // The room's robot is given another slot and moved away from the respawn point, so a return that
  // fell back to the default slot, or happened at x 500, would show.
  p->slot = 2;
  p->x = 500;
  w.step();
  w.spikeUnderRobot();
  w.step();
  ASSERT_EQ(w.robotOrNull(), nullptr);
  EXPECT_EQ(w.controller()->Deaths, 1);
  w.stepN(35);
  ASSERT_NE(w.robotOrNull(), nullptr);
  EXPECT_EQ(w.robotOrNull()->slot, 2);
  EXPECT_EQ(w.robotOrNull()->x, death_test_fixture::kRespawnX);
}

// ------------------------------------------------------------------ any avatar kind

// A body of a player that is not the robot: it stands still and dies as every avatar does.
struct StillAvatar : quorvel::oParAvatar {
  void onCreate() override { mask_index = world().assets().sprite("sPlayerMask"); }
};

TEST(Avatars, TheDeadlyKindsKillEveryAvatarKindByTheirKindOfDeath) {
  PlayerWorld w;
  const engine::KindId kind = w.kinds().add<StillAvatar, quorvel::oParAvatar>("StillAvatar");
  quorvel::addDeadlyContacts(w, kind);
  floorRoom(w);
  struct Case {
    const char* deadly;
    const char* type;
  } cases[] = {{"Obj_Pinchos", "CrushSound"}, {"Obj_LavaUP", "BurnSound"}};
  for (const Case& c : cases) {
    auto* a = w.create<StillAvatar>(700, 312);
    a->slot = 4;
    // The body is followed by id, because its pointer must not be used once the hazard has
    // destroyed it. The step before the hazard is placed shows that the body survives without one.
    const engine::InstanceId body = a->id();
    w.step();
    ASSERT_NE(w.find(body), nullptr) << c.deadly;
    engine::Instance* hazard = w.zone(c.deadly, 684, 296);
    w.step();
    EXPECT_EQ(w.find(body), nullptr) << c.deadly;
    auto* marker = w.first<quorvel::Obj_PlayerDie>();
    ASSERT_NE(marker, nullptr) << c.deadly;
    EXPECT_EQ(marker->Type, c.type);
    EXPECT_EQ(marker->death().slot, 4);
    EXPECT_EQ(marker->death().kind, kind);
    // Both go before the next case: a leftover hazard would kill the next body too, and first()
    // could return the old marker.
    w.destroy(hazard);
    w.destroy(marker);
  }
}

TEST(Avatars, AimingHazardsTakeTheNearerOfTwoBodies) {
  for (bool secondNearer : {false, true}) {
    PlayerWorld w;
    floorRoom(w);
    playerSlots(w).joinLocal(2, secondKeys());
    auto* turret = w.create<quorvel::Obj_Enemy9>(1000, 250);
    // From the turret at x 1000 the horizontal distances are 100 to slot 1 and 500 to slot 2 in
    // the first pass, then 300 and 150 in the second. Both bodies stand at the same height, so the
    // nearer one changes slot between passes.
    oPlayer* one = robotOf(w, 1, secondNearer ? 700 : 1100);
    oPlayer* two = robotOf(w, 2, secondNearer ? 1150 : 1500);
    const oPlayer* nearer = secondNearer ? two : one;
    EXPECT_EQ(quorvel::nearestAvatar(w, 1000, 250), nearer);
    w.step();
    EXPECT_NEAR(turret->image_angle, engine::pointDirection(1000, 250, nearer->x, nearer->y), 1e-9)
        << (secondNearer ? "slot 2" : "slot 1") << " is nearer";
  }
}

// ------------------------------------------------------------------ pads

TEST(PlayerSlots, TheRumbleOfAHitGoesToThePadOfItsSlot) {
  struct Case {
    // Slot 2 reads pad 1 but slot 3 reads pad 3: a rumble sent to pad slot - 1 would pass the
    // first case and fail the last, so the pad has to come from the binding.
    int slot, pad;  // the slot hit and the pad its binding reads
  } cases[] = {{2, 1}, {1, 0}, {3, 3}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.save().set("Sys_GamePadVibration", 5);
    floorRoom(w);
    for (int pad = 0; pad < 4; ++pad) w.in.connectPad(pad);
    // Slot 1 keeps its default binding, which reads pad 0.
    if (c.slot != 1) {
      ControlBinding b = secondKeys();
      b.pad = c.pad;
      playerSlots(w).joinLocal(c.slot, b);
    }
    oPlayer* p = robotOf(w, c.slot, 500);
    w.step();
    p->killBy(quorvel::DeathKind::Crush);
    w.step();
    for (int pad = 0; pad < 4; ++pad)
      EXPECT_DOUBLE_EQ(w.input().pads[static_cast<std::size_t>(pad)].motorLeft, pad == c.pad ? 0.5 : 0)
          << "slot " << c.slot << ", pad " << pad;
  }
}

TEST(PlayerSlots, ARemoteSlotsHitRumblesNoPad) {
  PlayerWorld w;
  w.save().set("Sys_GamePadVibration", 5);
  floorRoom(w);
  w.in.connectPad(0);
  playerSlots(w).joinWritten(2);
  oPlayer* p = robotOf(w, 2, 500);
  w.step();
  p->killBy(quorvel::DeathKind::Crush);
  w.step();
  // The shake shows that the hit had its effect, so the still motor is due to slot 2 having a
  // written source. Pad 0 is connected but belongs to slot 1.
  EXPECT_EQ(w.first<quorvel::oCamera>()->screenShake, true);
  EXPECT_EQ(w.input().pads[0].motorLeft, 0);
}

// ------------------------------------------------------------------ the state hash

TEST(PlayerSlots, TheRobotsRunningStateAloneChangesTheStateHash) {
  struct Case {
    const char* what;
    void (*change)(oPlayer&);
  } cases[] = {
      {"horizontal speed", [](oPlayer& p) { p.h = 1.5; }},
      {"vertical speed", [](oPlayer& p) { p.v = -2; }},
      {"move state", [](oPlayer& p) { p.state = oPlayer::RUN; }},
      {"on the ground", [](oPlayer& p) { p.onGround = !p.onGround; }},
      {"a wall on the left", [](oPlayer& p) { p.cLeft = true; }},
      {"the gravity side", [](oPlayer& p) { p.Gravedad = quorvel::GravitySide::Up; }},
      {"the gun", [](oPlayer& p) { p.Gun = quorvel::GunKind::Shotgun; }},
      {"the rounds", [](oPlayer& p) { p.Bullets = 3; }},
      {"the slot", [](oPlayer& p) { p.slot = 2; }},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    floorRoom(w);
    oPlayer* p = robotOf(w, 1, 500);
    w.stepN(3);
    const std::uint64_t before = quorvel::gameStateHash(w);
    // Hashing twice with no step between must give the same number; with an unstable hash, the
    // inequality below would pass whatever the field does.
    ASSERT_EQ(quorvel::gameStateHash(w), before) << c.what;
    // No step follows the change, so this one field is the only difference between the two hashes.
    c.change(*p);
    EXPECT_NE(quorvel::gameStateHash(w), before) << c.what;
  }
}

}  // namespace
