/*
 * Checks the registered hazard kinds and the shared lists that name kinds by string. Names are
 * looked up at run time, so a misspelt or unregistered one compiles and shows up only in a lookup
 * like these. The tests build a fresh world, look names up in its kind registry, and compare
 * parentage, list contents and the output of resolveKinds. That function drops unknown names and
 * logs them, so the tests look at both the size of its result and the world's log.
 */
#include "game/hazards/hazards.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/platformer/kind_lists.h"
#include "game/platformer/platformer_fixture.h"
#include "support/test_world.h"

namespace {

using platformer_test::GameWorld;

TEST(HazardKinds, EveryNamedKindExistsWithItsParent) {
  GameWorld w;
  const auto& k = w.kinds();
  for (const char* name :
       {"Obj_Pinchos", "Obj_PinchosSalir", "Obj_BulletTurret", "Obj_Sierra", "Obj_SierraCollider", "Obj_Arrow",
        "Obj_ArrowShooter", "Obj_LavaUP", "Obj_Flame", "Obj_Enemy0", "Obj_Enemy1", "Obj_Enemy2", "Obj_Enemy2_Bullet",
        "Obj_Enemy3", "Obj_Enemy4_Bullet", "Obj_Enemy5", "Obj_Enemy6", "Obj_Enemy6_Orb", "Obj_Enemy7", "Obj_Enemy8",
        "Obj_Enemy9_Bullet", "Obj_Enemy10", "Obj_Misil", "Obj_OndaExplosiva", "Obj_BulletDivisionBlue", "Obj_Laser",
        "Obj_MisilAlpha", "Obj_ThunderPort", "Obj_AcidGun_Bullet", "Obj_AcidGun_Residuo", "Obj_HyperLaser",
        "Obj_OjoVerde", "Obj_EnemyParent", "Obj_Enemy7_Generator", "Obj_GuidedTurret_Terminal", "Obj_GuidedTurret"}) {
    EXPECT_NE(k.find(name), engine::kNoKind) << name;
  }
  const engine::KindId enemy = k.find("Obj_EnemyParent");
  EXPECT_TRUE(k.isA(k.find("Obj_Enemy0"), enemy));
  EXPECT_TRUE(k.isA(k.find("Obj_Enemy3"), enemy));
  // Despite its name, Obj_Enemy1 does not descend from Obj_EnemyParent, so a test for that parent
  // does not cover it.
  EXPECT_FALSE(k.isA(k.find("Obj_Enemy1"), enemy));
  EXPECT_FALSE(k.isA(k.find("Obj_Sierra"), k.find("oParSolid")));
  w.enterRoom();
  auto* arrow = w.create("Obj_Arrow", 0, 0);
  ASSERT_NE(arrow, nullptr);
  // The value is read through the kind's field table by name, because create by name gives no
  // typed pointer to Obj_Arrow.
  EXPECT_DOUBLE_EQ(k.findField(arrow->kind(), "CanDmg")->get(*arrow).num(), 1);
}

TEST(SharedKindLists, AlwaysActiveListNamesFortyTwoDistinctKinds) {
  // The set folds duplicates together: 42 entries with one name repeated would leave 41 here and
  // fail.
  std::set<std::string_view> names(quorvel::kAlwaysActiveKinds.begin(), quorvel::kAlwaysActiveKinds.end());
  EXPECT_EQ(names.size(), 42u);
  GameWorld w;
  // Every hazard and terrain kind in it exists already; the rest come with their own kinds.
  for (const char* name : {"Obj_Sierra", "Obj_SierraCollider", "Obj_HyperLaser", "Obj_GuidedTurret_Terminal",
                           "Obj_GuidedTurret", "Obj_Misil", "Obj_MisilAlpha", "Obj_Enemy0", "Obj_Enemy3", "Obj_Enemy5",
                           "Obj_Enemy6", "Obj_Enemy6_Orb", "Obj_Enemy7_Generator", "Obj_Enemy7", "Obj_Enemy8",
                           "Obj_Enemy9_Bullet", "Obj_Enemy10", "oParRail", "oBlockNoDeactivation", "oSlopeR", "oSlopeL"}) {
    EXPECT_TRUE(names.count(name)) << name;
    EXPECT_NE(w.kinds().find(name), engine::kNoKind) << name;
  }
  EXPECT_FALSE(names.count("oBlock")) << "plain blocks are culled";
}

TEST(SharedKindLists, BeamStoppersHoldThePlainBlockAndNeverTheTransparentOne) {
  GameWorld w;
  const auto ids = quorvel::resolveKinds(w, quorvel::kBeamStoppingKinds);
  // Unregistered names are left out of the result, so a full count shows that none was dropped;
  // the set below then catches two entries resolving to the same kind.
  ASSERT_EQ(ids.size(), 6u) << "all six exist";
  std::set<engine::KindId> distinct(ids.begin(), ids.end());
  EXPECT_EQ(distinct.size(), 6u);
  const auto& k = w.kinds();
  const engine::KindId transparent = k.find("oBlockTransparent");
  EXPECT_TRUE(distinct.count(k.find("oBlock")));
  for (engine::KindId id : ids) {
    // Queries include descendants, so neither may count as the other.
    EXPECT_FALSE(k.isA(transparent, id)) << k.name(id);
    // Both directions matter: the check above keeps a beam from stopping at a transparent block,
    // this one keeps a query for transparent blocks from finding a beam stopper.
    EXPECT_FALSE(k.isA(id, transparent)) << k.name(id);
  }
}

TEST(SharedKindLists, EveryKindTheGameResolvesIsRegistered) {
  GameWorld w;
  auto allThere = [&](const auto& names) {
    const auto ids = quorvel::resolveKinds(w, names);
    for (std::string_view n : names) EXPECT_NE(w.kinds().find(n), engine::kNoKind) << n << " is not registered";
    EXPECT_EQ(ids.size(), names.size());
  };
  allThere(quorvel::kAlwaysActiveKinds);
  allThere(quorvel::kBeamStoppingKinds);
  EXPECT_EQ(w.log().countCode("kinds.unregistered"), 0u);
}

TEST(SharedKindLists, ANameThatIsNotRegisteredIsLeftOutAndLoggedOnce) {
  // A bare world with one kind added by hand, which leaves the other two names unknown.
  testing_support::TestWorld w;
  struct Plain : engine::Instance {};
  w.kinds().add<Plain>("Obj_Plain");
  constexpr std::array<std::string_view, 3> kNames = {"Obj_Nowhere", "Obj_Plain", "Obj_Elsewhere"};
  for (int pass = 0; pass < 3; ++pass) {
    const auto ids = quorvel::resolveKinds(w, kNames);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], w.kinds().find("Obj_Plain"));
  }
  // Two unknown names over three passes would give 6 entries if each pass logged them afresh; 2
  // means one for each name.
  EXPECT_EQ(w.log().countCode("kinds.unregistered"), 2u) << "once a name, however often the list is resolved";
  EXPECT_TRUE(w.log().contains("\"Obj_Nowhere\""));
  EXPECT_TRUE(w.log().contains("\"Obj_Elsewhere\""));
}

}  // namespace
