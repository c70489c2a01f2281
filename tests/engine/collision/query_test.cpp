/*
 * Fixes the exact answers of the collision queries with instances at known pixels, where the index
 * property test compares against a scan. Most tests place a probe or name a point, rectangle or
 * circle, then compare the result with numbers worked out by hand at the very edge of a mask.
 * Boxes are inclusive pixel ranges, while points and exact shapes are measured on the continuous
 * area those pixels cover. The last test uses a world of its own for the events of leaving the
 * room or view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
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

namespace {

// Sets a box, a slope and a disc in one row with wide gaps between them, so a small probe meets
// one at a time and a wrong answer points to one shape.
class Queries : public CollisionWorld {
 protected:
  void SetUp() override {
    CollisionWorld::SetUp();
    block = make<Block>(32, 32, sBlock);    // pixels 32..47 x 32..47
    slope = make<Slope>(96, 32, sSlope);    // solid where x + y >= 144, inside 96..111 x 32..47
    disc = make<Block>(160, 32, sDisc);     // centre (168, 40), radius 8
  }
  Instance* block = nullptr;
  Instance* slope = nullptr;
  Instance* disc = nullptr;
};

// A probe's sprite, place, scale and angle, with whether it should then meet any of the three
// solids.
struct PlaceCase {
  const char* what;
  const char* sprite;
  double x, y;
  double xscale, yscale, angle;
  bool meets;
};

// A 16 pixel probe at x 16 covers 16 to 31 and only touches the block, which starts at 32; at 17
// it shares column 32. Positions round first: 16.49 becomes 16, 16.5 becomes 17 and 47.5 becomes
// 48. Mirrored at x 48, the probe covers 32 to 47.
TEST_F(Queries, MyMaskAtAPlaceMeetsSolids) {
  // For the slope, the small probe at (102, 34) has its far corner at (106, 38), and 106 + 38 =
  // 144 only touches the diagonal; one pixel right gives 145. For the disc, the corner (162, 34)
  // is about 8.5 from the centre, beyond the radius of 8.
  const PlaceCase cases[] = {
      {"touching the left edge", "sBlock", 16, 32, 1, 1, 0, false},
      {"one pixel into the left edge", "sBlock", 17, 32, 1, 1, 0, true},
      {"touching the right edge", "sBlock", 48, 32, 1, 1, 0, false},
      {"on the right edge column", "sBlock", 47, 32, 1, 1, 0, true},
      {"corners touching diagonally", "sBlock", 16, 16, 1, 1, 0, false},
      {"corners overlapping by a pixel", "sBlock", 17, 17, 1, 1, 0, true},
      {"a fraction below a half rounds down", "sBlock", 16.49, 32, 1, 1, 0, false},
      {"a half rounds up", "sBlock", 16.5, 32, 1, 1, 0, true},
      {"a half rounds up away from the right edge", "sBlock", 47.5, 32, 1, 1, 0, false},
      {"double width, touching", "sBlock", 0, 32, 2, 1, 0, false},
      {"double width, one pixel in", "sBlock", 1, 32, 2, 1, 0, true},
      {"mirrored grows to the left", "sBlock", 48, 32, -1, 1, 0, true},
      {"mirrored, touching", "sBlock", 32, 32, -1, 1, 0, false},
      {"quarter turn, touching the bottom", "sBar", 32, 80, 1, 1, 90, false},
      {"quarter turn, one pixel up", "sBar", 32, 79, 1, 1, 90, true},
      {"minus a quarter turn, touching the top", "sBar", 40, 0, 1, 1, -90, false},
      {"minus a quarter turn, one pixel down", "sBar", 40, 1, 1, 1, -90, true},
      {"45 degrees: boxes overlap, shapes apart", "sCentred", 21, 21, 1, 1, 45, false},
      {"45 degrees: a corner pokes in", "sCentred", 20.8, 40, 1, 1, 45, true},
      {"slope: against the hypotenuse", "sSmall", 102, 34, 1, 1, 0, false},
      {"slope: one pixel into it", "sSmall", 103, 34, 1, 1, 0, true},
      {"disc: in its box but off the round", "sSmall", 158, 30, 1, 1, 0, false},
      {"disc: into the round", "sSmall", 161, 33, 1, 1, 0, true},
      {"a probe without a mask", "sNoMask", 32, 32, 1, 1, 0, false},
      {"a mask box inside the sprite, clear", "sInset", 20, 32, 1, 1, 0, false},
      {"a mask box inside the sprite, in", "sInset", 21, 32, 1, 1, 0, true},
  };
  // Starts far below the solids, so a hit can only come from the place passed to the query.
  Probe* p = make<Probe>(0, 300, sBlock);
  for (const auto& c : cases) {
    p->sprite_index = world.assets().sprite(c.sprite);
    p->image_xscale = c.xscale;
    p->image_yscale = c.yscale;
    p->image_angle = c.angle;
    EXPECT_EQ(placeMeeting(world, *p, c.x, c.y, solid()), c.meets) << c.what;
    EXPECT_EQ(placeMeeting<Solid>(world, *p, c.x, c.y), c.meets) << c.what;
    // Moved there for real, the same answer comes from the index.
    p->x = c.x;
    p->y = c.y;
    // The 0, 0 is an offset from where the probe now stands, not a position in the room.
    EXPECT_EQ(instanceMeets(world, *p, 0, 0, *block) || instanceMeets(world, *p, 0, 0, *slope) ||
                  instanceMeets(world, *p, 0, 0, *disc),
              c.meets)
        << c.what;
    std::vector<Instance*> hits;
    world.spatial()->overlapping(*p, solid(), hits);
    EXPECT_EQ(!hits.empty(), c.meets) << c.what;
    // Moved away again, so the next case once more depends only on the place it asks about.
    p->x = 0;
    p->y = 300;
  }
}

// The two masks cover 300 to 315 and 304 to 319, so a probe at 300 meets both, and the
// single-result query must give the one created first.
TEST_F(Queries, ExcludedInstancesAndCreationOrder) {
  Instance* a = make<Block>(300, 300, sBlock);
  Instance* b = make<Glass>(304, 300, sBlock);
  Probe* p = make<Probe>(0, 0, sBlock);
  EXPECT_EQ(instancePlace(world, *p, 300, 300, solid()), a);
  EXPECT_EQ(instancePlace(world, *p, 300, 300, solid(), a), b);
  EXPECT_EQ(instancePlaceList(world, *p, 300, 300, solid()), (std::vector<Instance*>{a, b}));
  EXPECT_EQ(instancePlaceList(world, *p, 300, 300, solid(), a), (std::vector<Instance*>{b}));
  EXPECT_TRUE(placeMeeting(world, *p, 300, 300, solid(), a));
  world.deactivate(*b);
  EXPECT_FALSE(placeMeeting(world, *p, 300, 300, solid(), a)) << "a deactivated instance is found by nothing";
  EXPECT_EQ(instancePlace(world, *p, 300, 300, solid(), a), nullptr);
  world.activate(*b);
  EXPECT_EQ(instancePlace<Glass>(world, *p, 300, 300), b);
  world.destroy(a);
  EXPECT_EQ(instancePlaceList(world, *p, 300, 300, solid()), (std::vector<Instance*>{b})) << "gone at once";
  // The caller never meets itself, whatever it asks.
  p->x = 300;
  p->y = 300;
  // kAll takes in the probe's own kind, so only the rule about the caller keeps it out of this
  // list.
  EXPECT_EQ(instancePlaceList(world, *p, 300, 300, kAll), (std::vector<Instance*>{b}));
}

TEST_F(Queries, KindsIncludeTheirDescendants) {
  Instance* g = make<Glass>(300, 100, sBlock);
  Instance* t = make<Thing>(300, 100, sBlock);
  Probe* p = make<Probe>(0, 0, sBlock);
  EXPECT_EQ(instancePlaceList(world, *p, 300, 100, solid()), (std::vector<Instance*>{g}));
  // Glass and Block are both children of Solid, so asking for one does not find the other.
  EXPECT_EQ(instancePlaceList(world, *p, 300, 100, world.kinds().id<Block>()), (std::vector<Instance*>{}));
  EXPECT_EQ(instancePlaceList(world, *p, 300, 100, kAll), (std::vector<Instance*>{g, t}));
  EXPECT_FALSE(placeMeeting(world, *p, 300, 100, engine::kNoKind)) << "no kind finds nothing";
}

TEST_F(Queries, MasksFollowTheirSpriteFrameAndBorrowedMask) {
  Probe* p = make<Probe>(0, 0, sBlock);
  Instance* f = make<Block>(300, 200, sFrames);
  EXPECT_TRUE(placeMeeting(world, *p, 300, 200, solid()));
  f->image_index = 1;  // a frame with an empty mask
  EXPECT_FALSE(placeMeeting(world, *p, 300, 200, solid()));
  // 2.5 drops its fraction to 2, and 2 modulo the two frames is 0, whose mask is full.
  f->image_index = 2.5;  // frames wrap: frame 0 again
  EXPECT_TRUE(placeMeeting(world, *p, 300, 200, solid()));

  Instance* m = make<Block>(400, 200, sNoMask);
  EXPECT_FALSE(placeMeeting(world, *p, 400, 200, solid())) << "a mask-less instance is found by nothing";
  EXPECT_TRUE(world.bbox(*m).none);
  m->mask_index = sSmall;  // drawn as one sprite, colliding as another
  EXPECT_TRUE(placeMeeting(world, *p, 400, 200, solid()));
  // The borrowed mask is 4 pixels wide and covers 400 to 403, so a probe starting at 403 still
  // shares one column.
  EXPECT_TRUE(placeMeeting(world, *p, 403, 200, solid()));
  EXPECT_FALSE(placeMeeting(world, *p, 404, 200, solid())) << "the small mask ends at 403";
  engine::BBox b = world.bbox(*m);
  EXPECT_EQ(b.left, 400);
  EXPECT_EQ(b.right, 403);
}

// A point question and the name of the solid it should return; precise chooses between the exact
// shape and its box.
struct PointCase {
  const char* what;
  double x, y;
  bool precise;
  const char* found;  // "block", "slope", "disc" or ""
};

// Pixels 32 to 47 fill the area from 32 up to, but not including, 48, so 47.99 is inside and 48 is
// not. On the slope 104 + 40 = 144 is just solid. The disc's corner point is 7.5 from the centre
// both ways, about 10.6 in all, so only its box holds it.
TEST_F(Queries, PointsRectanglesAndCircles) {
  auto name = [&](Instance* i) -> std::string {
    // "other" marks an unexpected instance, so it cannot be mistaken for finding nothing.
    return i == block ? "block" : i == slope ? "slope" : i == disc ? "disc" : i ? "other" : "";
  };
  const PointCase points[] = {
      {"left edge column", 32, 40, true, "block"},
      {"just left of it", 31.99, 40, true, ""},
      {"right edge column", 47, 40, true, "block"},
      {"inside the last pixel", 47.99, 40, true, "block"},
      {"past the right edge", 48, 40, true, ""},
      {"slope: on the hypotenuse", 104, 40, true, "slope"},
      {"slope: just above it", 104, 39.9, true, ""},
      {"slope: above it, by box", 104, 39.9, false, "slope"},
      {"disc: box corner, exact", 160.5, 32.5, true, ""},
      {"disc: box corner, by box", 160.5, 32.5, false, "disc"},
      {"disc: centre", 168, 40, true, "disc"},
  };
  for (const auto& c : points) EXPECT_EQ(name(collisionPoint(world, c.x, c.y, solid(), c.precise)), c.found) << c.what;
  EXPECT_EQ(collisionPoint(world, 40, 40, solid(), true, block), nullptr) << "notme is left out";

  // The rectangle ends with column 31, right beside the block; ending at 32 makes it share a
  // column.
  EXPECT_EQ(name(collisionRectangle(world, 20, 40, 31, 45, solid(), true)), "");
  EXPECT_EQ(name(collisionRectangle(world, 31, 45, 20, 40, solid(), true)), "") << "corners in any order";
  EXPECT_EQ(name(collisionRectangle(world, 20, 40, 32, 45, solid(), true)), "block");
  EXPECT_EQ(name(collisionRectangle(world, 96, 32, 100, 36, solid(), true)), "") << "above the slope";
  EXPECT_EQ(name(collisionRectangle(world, 96, 32, 100, 36, solid(), false)), "slope");
  // Equal top and bottom still cover one row of pixels, and the results come in creation order.
  EXPECT_EQ(collisionRectangleList(world, 0, 40, 639, 40, solid(), false),
            (std::vector<Instance*>{block, slope, disc}));
  EXPECT_EQ(collisionRectangleList(world, 0, 32, 161, 33, solid(), true), (std::vector<Instance*>{block, slope}))
      << "the disc's round does not reach the corner of its box";
  EXPECT_EQ(collisionRectangleList(world, 0, 32, 161, 33, solid(), false),
            (std::vector<Instance*>{block, slope, disc}));

  // The circle's lowest point is 20 + 12 = 32, exactly the block's top edge, and touching is not
  // meeting.
  EXPECT_EQ(name(collisionCircle(world, 40, 20, 12, solid(), true)), "") << "touching the top edge";
  EXPECT_EQ(name(collisionCircle(world, 40, 20, 12.5, solid(), true)), "block");
  // The corner of the disc's box is about 5.7 away, within the radius of 6. The centres are about
  // 17 apart, more than 6 + 8, so the round shapes stay clear of each other.
  EXPECT_EQ(name(collisionCircle(world, 156, 28, 6, solid(), false)), "disc") << "reaches the disc's box";
  EXPECT_EQ(name(collisionCircle(world, 156, 28, 6, solid(), true)), "") << "but not the round";
  EXPECT_EQ(name(collisionCircle(world, 40, 40, 0, solid(), true)), "block") << "radius 0 is the point";
}

TEST_F(Queries, PointInOneKindButNotAnother) {
  make<Block>(300, 300, sBlock);
  make<Glass>(308, 300, sBlock);  // overlaps the block's right half
  // True when a solid holds the point and no glass does. The block covers 300 to 315 and the glass
  // 308 to 323, so only the block's left half blocks.
  auto blocking = [&](double x) {
    return pointInKindButNot(world, x, 305, solid(), world.kinds().id<Glass>());
  };
  EXPECT_TRUE(blocking(302)) << "block only";
  EXPECT_FALSE(blocking(310)) << "in both: the glass lets it through";
  EXPECT_FALSE(blocking(320)) << "glass only";
  EXPECT_FALSE(blocking(330)) << "in nothing";
}

TEST_F(Queries, BoxGapsAndBoxToPoint) {
  Probe* p = make<Probe>(16, 32, sBlock);  // pixels 16..31, beside the block
  // The gap is taken between pixel numbers: 32 - 31 = 1 for boxes side by side, and 0 needs a
  // shared column.
  EXPECT_DOUBLE_EQ(boxGap(world, *p, *block), 1);
  p->x = 17;
  EXPECT_DOUBLE_EQ(boxGap(world, *p, *block), 0);
  p->x = 0;
  p->y = 0;
  // The probe now ends at 15 in both directions, so each axis is 32 - 15 = 17 apart.
  EXPECT_DOUBLE_EQ(boxGap(world, *p, *block), std::hypot(17, 17));
  EXPECT_DOUBLE_EQ(boxGap<Solid>(world, *p), std::hypot(17, 17)) << "the nearest solid";
  // With no Thing in the room there is no nearest one, so the answer is infinity and any "closer
  // than" test fails.
  EXPECT_EQ(boxGap(world, *p, world.kinds().id<Thing>()), std::numeric_limits<double>::infinity());
  p->sprite_index = sNoMask;  // counts as its point
  EXPECT_DOUBLE_EQ(boxGap(world, *p, *block), std::hypot(32, 32));

  EXPECT_DOUBLE_EQ(boxToPoint(world, *block, 50, 40), 3);
  // Distance runs from the number of the last column, 47, so 47.5 is half a pixel away even though
  // a point query finds the block there.
  EXPECT_DOUBLE_EQ(boxToPoint(world, *block, 47.5, 40), 0.5);
  EXPECT_DOUBLE_EQ(boxToPoint(world, *block, 40, 40), 0);
  EXPECT_DOUBLE_EQ(boxToPoint(world, *block, 44, 50), 3);
}

TEST_F(Queries, MoveUntilContact) {
  Probe* p = make<Probe>(0, 32, sBlock);
  // Direction 0 is to the right and 100 is the furthest it may go. The probe stops at 16, covering
  // 16 to 31, and true reports the contact.
  EXPECT_TRUE(moveContact(world, *p, 0, 100, solid()));
  EXPECT_EQ(p->x, 16) << "stops with its edge beside the block";
  EXPECT_TRUE(moveContact(world, *p, 0, 100, solid())) << "already against it: no move";
  EXPECT_EQ(p->x, 16);
  p->x = 0;
  // The way is clear for the full 10.5, so the probe moves all of it, fraction included, and the
  // result is false.
  EXPECT_FALSE(moveContact(world, *p, 0, 10.5, solid()));
  EXPECT_DOUBLE_EQ(p->x, 10.5);
  p->x = 32;
  p->y = 0;
  EXPECT_TRUE(moveContact<Solid>(world, *p, 270, 0));  // straight down, default distance
  EXPECT_EQ(p->x, 32);
  EXPECT_EQ(p->y, 16);
  p->x = 36;  // inside the block
  p->y = 36;
  // Moving up would lead out of the block, but the overlap is found before any movement, so it
  // returns true at once.
  EXPECT_TRUE(moveContact(world, *p, 90, 50, solid()));
  EXPECT_EQ(p->y, 36) << "an instance that already meets the kind stays";
}

TEST_F(Queries, BoundingBoxesFollowScaleAndRotation) {
  Probe* p = make<Probe>(100, 200, sCentred);  // origin in the middle
  auto box = [&] {
    engine::BBox b = world.bbox(*p);
    return std::vector<int>{b.left, b.top, b.right, b.bottom};
  };
  // The origin is 8 pixels in, so the box runs from 100 - 8 = 92 to 107. Doubling the width grows
  // it both ways around the origin, to 84 and 115.
  EXPECT_EQ(box(), (std::vector<int>{92, 192, 107, 207}));
  p->image_xscale = 2;
  EXPECT_EQ(box(), (std::vector<int>{84, 192, 115, 207}));
  p->image_xscale = 1;
  p->sprite_index = sBar;  // 32x8, origin at the top left
  p->image_angle = 90;
  // A quarter turn counterclockwise about the top left corner sends the 32 pixel length upwards,
  // to rows 168 to 199, and the 8 pixel height to the right.
  EXPECT_EQ(box(), (std::vector<int>{100, 168, 107, 199}));
  p->image_angle = 45;  // the pixels the turned area reaches into
  engine::BBox b = world.bbox(*p);
  EXPECT_EQ(b.left, 100);
  // The turned bar reaches about 28.3 to the right, so it enters 29 columns and the last one is
  // 128. Downwards it reaches about 5.7, which gives 6 rows and a last row of 205.
  EXPECT_EQ(b.right, 100 + static_cast<int>(std::ceil(32 * std::sqrt(0.5) + 8 * std::sqrt(0.5))) - 1);
  EXPECT_EQ(b.bottom, 200 + static_cast<int>(std::ceil(8 * std::sqrt(0.5))) - 1);
}

// The outside events use the same inclusive boxes: a box whose last column is 0 is still in.
struct Outsider : Instance {
  // Counts calls, so a test can tell one event on leaving from one in every frame outside.
  int roomEvents = 0, viewEvents = 0;
  void onOutsideRoom() override { ++roomEvents; }
  void onOutsideView() override { ++viewEvents; }
};

// Both events fire on the change from inside to outside, so the box has to come back in before
// either can fire again. The test walks one 16 pixel box across each border by a single column.
TEST(OutsideEvents, FireWhenTheBoxLeavesTheRoomOrView) {
  testing_support::TestWorld w;
  engine::SpriteDef d;
  d.name = "s16";
  d.width = d.height = 16;
  engine::SpriteId s = w.assets().addSprite(d);
  w.kinds().add<Outsider>("Outsider");
  testing_support::RoomBuilder("Room_A").size(640, 360).view(0, 0, 320, 180).addTo(w);
  w.start();
  auto* o = w.create<Outsider>(-15, 100);  // pixels -15..0
  o->sprite_index = s;
  w.step();
  EXPECT_EQ(o->roomEvents, 0);
  o->x = -16;  // pixels -16..-1
  w.step();
  w.step();
  EXPECT_EQ(o->roomEvents, 1) << "once when it leaves, not every frame";
  o->x = 639;
  w.step();
  EXPECT_EQ(o->roomEvents, 1) << "back in";
  // The box has been outside the view since x was -16 and has not come back, so 639 adds no second
  // event.
  EXPECT_EQ(o->viewEvents, 1) << "but outside the 320 px view";
  o->x = 640;
  w.step();
  EXPECT_EQ(o->roomEvents, 2);
  // Back inside the view, which makes the next move to 320 count as leaving again.
  o->x = 304;  // pixels 304..319: the view's last column
  w.step();
  o->x = 320;
  w.step();
  EXPECT_EQ(o->viewEvents, 2);
}

}  // namespace
