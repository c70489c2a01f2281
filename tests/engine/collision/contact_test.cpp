#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collision_fixture.h"
#include "engine/collision/index.h"

using collision_fixture::Block;
using collision_fixture::CollisionWorld;
using collision_fixture::Slope;
using collision_fixture::Solid;
using engine::Instance;
using engine::KindId;

namespace {

// Records its contacts with solids, and may destroy what it touches.
struct Toucher : Instance {
  std::vector<Instance*> seen;
  bool destroyOthers = false;
  void onContact(KindId, Instance& other) override {
    seen.push_back(&other);
    if (destroyOthers) world().destroy(&other);
  }
};

class Contacts : public CollisionWorld {
 protected:
  void SetUp() override {
    CollisionWorld::SetUp();
    world.kinds().add<Toucher>("Toucher");
    world.kinds().contact<Toucher, Solid>();
  }
};

TEST_F(Contacts, EveryOverlappingSolidInCreationOrderWithExactMasks) {
  Instance* a = make<Block>(100, 100, sBlock);
  Instance* touching = make<Block>(116, 100, sBlock);  // shares only an edge with the toucher
  Instance* slope = make<Slope>(110, 110, sSlope);     // its box overlaps, its solid half does not
  Instance* b = make<Block>(90, 90, sBlock);
  Instance* asleep = make<Block>(100, 100, sBlock);
  world.deactivate(*asleep);
  auto* t = make<Toucher>(100, 100, sBlock);  // pixels 100..115
  world.step();
  EXPECT_EQ(t->seen, (std::vector<Instance*>{a, b}));
  EXPECT_TRUE(engine::collision::boxesMeet(world.bbox(*t), world.bbox(*slope)));
  (void)touching;

  t->seen.clear();
  t->x = 400;
  world.step();
  EXPECT_TRUE(t->seen.empty()) << "moved away: the index follows";
}

TEST_F(Contacts, AnInstanceDestroyedByAContactIsNotSeenAgain) {
  Instance* a = make<Block>(100, 100, sBlock);
  auto* t1 = make<Toucher>(100, 100, sBlock);
  auto* t2 = make<Toucher>(104, 100, sBlock);
  t1->destroyOthers = true;
  world.step();
  EXPECT_EQ(t1->seen, (std::vector<Instance*>{a}));
  EXPECT_TRUE(t2->seen.empty()) << "the first handler to run destroyed it";
}

TEST_F(Contacts, BuiltInMotionMovesBeforeContacts) {
  make<Block>(200, 100, sBlock);
  auto* t = make<Toucher>(180, 100, sBlock);  // pixels 180..195: clear
  t->setHspeed(5);                            // after the motion phase: 185..200
  world.step();
  ASSERT_EQ(t->seen.size(), 1u);
  EXPECT_EQ(t->x, 185);
}

// A world builds no collision module of its own: contacts start with the index its builder
// installs, which learns the instances already in the room; installing again keeps that index.
TEST(InstalledIndex, ContactsRunOnceTheBuilderInstallsTheIndex) {
  engine::World w;
  w.log().setEcho(false);
  engine::SpriteDef d;
  d.name = "sBlock";
  d.width = d.height = 16;
  const engine::SpriteId s = w.assets().addSprite(d);
  w.kinds().add<Solid>("Solid");
  w.kinds().add<Block, Solid>("Block");
  w.kinds().add<Toucher>("Toucher");
  w.kinds().contact<Toucher, Solid>();
  testing_support::RoomBuilder("Room_Test").size(640, 480).addTo(w);
  w.start();
  Instance* b = w.create<Block>(100, 100);
  b->sprite_index = s;
  auto* t = w.create<Toucher>(104, 100);
  t->sprite_index = s;

  EXPECT_EQ(w.spatial(), nullptr);
  w.step();
  EXPECT_TRUE(t->seen.empty());

  engine::collision::installIndex(w);
  engine::SpatialSystem* index = w.spatial();
  ASSERT_NE(index, nullptr);
  engine::collision::installIndex(w);
  EXPECT_EQ(w.spatial(), index);
  w.step();
  EXPECT_EQ(t->seen, (std::vector<Instance*>{b}));
}

}  // namespace
