// The index must answer exactly as a scan of every active instance with freshly worked-out masks,
// whatever happens to the instances: moves, new sprites, masks, frames, scales and angles,
// activation, destruction, creation, frames run and room changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

#include "collision_fixture.h"

using namespace engine::collision;
using collision_fixture::Block;
using collision_fixture::CollisionWorld;
using collision_fixture::Glass;
using collision_fixture::Probe;
using collision_fixture::Slope;
using collision_fixture::Solid;
using collision_fixture::Thing;
using engine::Instance;
using engine::KindId;

namespace {

// Each step makes one random change with mutate(), then check() puts random questions to the real
// queries and compares the answers with scan(). The generator has a constant seed, so a failing
// step comes back when the same build runs again.
class IndexMatchesAScan : public CollisionWorld {
 protected:
  void SetUp() override {
    CollisionWorld::SetUp();
    testing_support::RoomBuilder("Room_Wide").size(2000, 300).addTo(world);
    // kNoSprite and sNoMask put instances without a mask into the mix, which queries must leave
    // out.
    sprites = {sBlock, sCentred, sSmall, sBar, sSlope, sDisc, sNoMask, sFrames, sInset, engine::kNoSprite};
    // Probe is not listed, so instances of that kind are found only through kAll.
    kinds = {world.kinds().id<Solid>(), world.kinds().id<Block>(), world.kinds().id<Glass>(),
             world.kinds().id<Thing>(), kAll};
    for (int n = 0; n < 120; ++n) spawn();
  }

  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
  // Both ends are included, so whole(0, 3) == 0 is true one time in four.
  int whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    // The vector must not be empty: a size of 0 would ask for the range 0 to -1, which the
    // distribution does not allow.
    return v[static_cast<std::size_t>(whole(0, static_cast<int>(v.size()) - 1))];
  }
  // One in four coordinates is fractional and the rest are whole, so edges often line up exactly.
  // Values reach 80 past both ends: a span of 300 gives -80 to 380.
  double coord(double span) { return whole(0, 3) == 0 ? real(-80, span + 80) : whole(-80, static_cast<int>(span) + 80); }

  void spawn() {
    Instance* i = nullptr;
    double x = coord(world.roomWidth()), y = coord(world.roomHeight());
    switch (whole(0, 4)) {
      case 0: i = world.create<Block>(x, y); break;
      case 1: i = world.create<Glass>(x, y); break;
      case 2: i = world.create<Slope>(x, y); break;
      case 3: i = world.create<Thing>(x, y); break;
      default: i = world.create<Probe>(x, y); break;
    }
    i->sprite_index = pick(sprites);
    // One in four is persistent, so a room change meets instances of both sorts.
    i->persistent = whole(0, 3) == 0;
  }

  Instance* anyInstance() {
    // The list also holds deactivated instances, so changes and questions can fall on them too.
    auto all = world.instances();
    return all.empty() ? nullptr : all[static_cast<std::size_t>(whole(0, static_cast<int>(all.size()) - 1))];
  }

  void mutate() {
    Instance* i = anyInstance();
    if (!i) return spawn();
    switch (whole(0, 13)) {
      case 0: i->x += whole(-3, 3); break;
      // Half a pixel is added half of the time, to land on the point where positions round.
      case 1: i->y += whole(-3, 3) + (whole(0, 1) ? 0.5 : 0); break;
      case 2: i->x = coord(world.roomWidth()), i->y = coord(world.roomHeight()); break;
      case 3: i->sprite_index = pick(sprites); break;
      case 4: i->mask_index = pick(sprites); break;
      case 5: i->image_index = whole(0, 3) + (whole(0, 1) ? 0.5 : 0); break;
      // Includes mirroring, a width of zero and a factor of 40, which makes a 16 pixel sprite 640
      // pixels wide, the full width of Room_Test.
      case 6: i->image_xscale = pick(std::vector<double>{1, 2, -1, 0.5, 0, 3.7, 40}); break;
      case 7: i->image_yscale = pick(std::vector<double>{1, 2, -1, 0.5, 0, -2.5}); break;
      // One in five gets a random amount on top of the listed angle; the others keep the round
      // value.
      case 8: i->image_angle = pick(std::vector<double>{0, 90, 180, 270, -90, 45, 30}) + (whole(0, 4) ? 0 : real(0, 360)); break;
      case 9: i->active() ? world.deactivate(*i) : world.activate(*i); break;
      // A new instance replaces the destroyed one, so this case does not drain the room.
      case 10: world.destroy(i), spawn(); break;
      case 11:
        // A frame: built-in motion moves some, contacts ask the index.
        i->setHspeed(real(-3, 3));
        world.step();
        break;
      case 12:
        if (whole(0, 1)) world.deactivateRegion(real(0, 300), real(0, 200), 200, 150, whole(0, 1));
        else world.activateRegion(real(0, 300), real(0, 200), 300, 300, true);
        break;
      default:
        // This case comes up once in 14 steps and changes room one time in ten, so about 43 of the
        // 6000 steps do so. The others just add an instance.
        if (whole(0, 9) == 0) {
          world.gotoRoom(world.roomName() == "Room_Test" ? "Room_Wide" : "Room_Test");
          world.step();
          while (world.instances().size() < 60) spawn();
        } else {
          spawn();
        }
        break;
    }
  }

  // The reference: every active instance, its mask worked out from scratch.
  std::vector<Instance*> scan(const Shape* probe, double px, double py, KindId k, bool precise,
                              const Instance* skip1, const Instance* skip2) {
    // Matches are collected in the order of world.instances(). The queries are compared as whole
    // lists, so they must return that same order, and the single-result ones must return its first
    // entry.
    std::vector<Instance*> out;
    for (Instance* i : world.instances()) {
      if (!i->active() || i == skip1 || i == skip2) continue;
      if (k != kAll && !i->isA(k)) continue;
      Shape s = maskShape(world.assets(), *i);
      if (s.none()) continue;
      // An imprecise question sees just the bounding box of the mask, so a slope or disc counts as
      // its full rectangle.
      Shape t = precise ? s : boxShape(s.box);
      // A null probe means a point question at px, py; otherwise px and py are unused.
      if (probe ? shapesMeet(*probe, t) : shapeHoldsPoint(t, px, py)) out.push_back(i);
    }
    return out;
  }

  std::string where(int step) {
    std::ostringstream s;
    s << "after step " << step << " in " << world.roomName() << " with " << world.instances().size()
      << " instances";
    return s.str();
  }

  void check(int step) {
    // self and except are drawn separately, so they may be the same instance, and either may be
    // deactivated.
    Instance* self = anyInstance();
    Instance* except = anyInstance();
    if (!self) return;
    KindId k = pick(kinds);
    double x = coord(world.roomWidth()), y = coord(world.roomHeight());

    // The mask is worked out as if self stood at x, y; self itself is not moved.
    Shape mine = maskShape(world.assets(), *self, x, y);
    auto expected = scan(&mine, 0, 0, k, true, self, except);
    ASSERT_EQ(instancePlaceList(world, *self, x, y, k, except), expected) << where(step);
    ASSERT_EQ(placeMeeting(world, *self, x, y, k, except), !expected.empty()) << where(step);
    ASSERT_EQ(instancePlace(world, *self, x, y, k, except), expected.empty() ? nullptr : expected.front())
        << where(step);

    // The contact lookup uses the place where self really stands, and is asked only for an active
    // instance.
    if (self->active()) {
      Shape here = maskShape(world.assets(), *self);
      std::vector<Instance*> hits;
      world.spatial()->overlapping(*self, k, hits);
      ASSERT_EQ(hits, scan(&here, 0, 0, k, true, self, nullptr)) << "contacts " << where(step);
    }

    bool precise = whole(0, 1);
    // Point, rectangle and circle questions have no calling instance, so only except is left out.
    auto pt = scan(nullptr, x, y, k, precise, except, nullptr);
    ASSERT_EQ(collisionPoint(world, x, y, k, precise, except), pt.empty() ? nullptr : pt.front()) << where(step);

    // The second corner may lie to the left of or above the first, so rectangles come in with
    // their corners in any order.
    double x2 = x + real(-60, 60), y2 = y + real(-60, 60);
    Shape rect = rectShape(x, y, x2, y2);
    ASSERT_EQ(collisionRectangleList(world, x, y, x2, y2, k, precise, except),
              scan(&rect, 0, 0, k, precise, except, nullptr))
        << where(step);

    double r = real(0.5, 40);
    Shape disc = discShape(x, y, r);
    auto circ = scan(&disc, 0, 0, k, precise, except, nullptr);
    ASSERT_EQ(collisionCircle(world, x, y, r, k, precise, except), circ.empty() ? nullptr : circ.front())
        << where(step);

    Instance* any = anyInstance();
    engine::BBox a = world.bbox(*any), b = maskShape(world.assets(), *any).box;
    ASSERT_EQ(a.none, b.none) << where(step);
    // Without a mask the edges mean nothing, so they are compared only when a box exists.
    if (!a.none) {
      ASSERT_EQ(a.left, b.left) << where(step);
      ASSERT_EQ(a.top, b.top) << where(step);
      ASSERT_EQ(a.right, b.right) << where(step);
      ASSERT_EQ(a.bottom, b.bottom) << where(step);
    }
  }

  std::mt19937 rng{20240611};
  std::vector<engine::SpriteId> sprites;
  std::vector<KindId> kinds;
};

TEST_F(IndexMatchesAScan, OverThousandsOfRandomChanges) {
  for (int step = 0; step < 6000; ++step) {
    mutate();
    // An ASSERT inside check() only leaves check(), so this wrapper is what ends the loop at the
    // first wrong answer.
    ASSERT_NO_FATAL_FAILURE(check(step));
  }
}

}  // namespace
