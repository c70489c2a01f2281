// The table of deadly kinds: each hazard registers itself, and the robot's handlers come out in
// the one contact order whatever the order of registration.
#include "game/platformer/deadly_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player_fixture.h"

namespace {

using quorvel::ContactRank;
using quorvel::DeadlyKinds;
using quorvel::DeathKind;

// The whole list is compared, so a kind that is missing, extra or moved fails; a new hazard the
// robot handles needs its name added here at its place in the order.
TEST(DeadlyKinds, TheRobotsHandlersRunInTheContactOrder) {
  player_test::PlayerWorld w;
  const engine::KindInfo* robot = w.kinds().info(w.kinds().find("oPlayer"));
  ASSERT_NE(robot, nullptr);
  std::vector<std::string> names;
  for (engine::KindId k : robot->contacts) names.push_back(w.kinds().name(k));
  EXPECT_EQ(names, (std::vector<std::string>{"Obj_BulletTurret", "Obj_Pinchos", "Obj_PinchosSalir",
                                             "Obj_Spike_RealityChange", "Obj_Sierra", "oParSolid", "Obj_Arrow",
                                             "Obj_LavaUP", "Obj_Flame", "Obj_TeleporterW0", "Obj_TeleporterW1"}));
}

// Kinds go in as 7, 3, 5, 4, so neither insertion order nor id order can give the expected 5, 3,
// 4, 7; only rank, with ties kept in order of adding, does.
TEST(DeadlyKinds, EntriesKeepRankOrderAndARegistrationAgainReplaces) {
  DeadlyKinds t;
  t.add(7, {.death = DeathKind::Burn, .rank = ContactRank::Flame});
  t.add(3, {.death = DeathKind::Crush, .rank = ContactRank::Saw});
  t.add(5, {.death = DeathKind::Crush, .rank = ContactRank::TurretBullet});
  t.add(4, {.death = DeathKind::Crush, .rank = ContactRank::Saw});  // same rank: after the earlier one
  t.add(engine::kNoKind, {});                                       // an unregistered kind
  // Reads the table afresh on each call, so the same lambda serves before and after kind 5 is
  // added again.
  auto order = [&] {
    std::vector<engine::KindId> ids;
    for (const auto& d : t.inOrder()) ids.push_back(d.kind);
    return ids;
  };
  EXPECT_EQ(order(), (std::vector<engine::KindId>{5, 3, 4, 7}));
  // The new rank moves kind 5 from the front to between Saw and Flame, and the list stays at four
  // entries.
  t.add(5, {.death = DeathKind::Burn, .rank = ContactRank::Lava});
  EXPECT_EQ(order(), (std::vector<engine::KindId>{3, 4, 5, 7}));
  ASSERT_NE(t.find(5), nullptr);
  EXPECT_EQ(t.find(5)->def.death, DeathKind::Burn);
  // Kind 6 was never added, so the lookup gives null.
  EXPECT_EQ(t.find(6), nullptr);
}

}  // namespace
