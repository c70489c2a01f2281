// Instances stand within the world's bound, where their collision shapes are exact: a move past
// it holds the instance at the bound (logged once), and a room placing one past it is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "collision_fixture.h"
#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/rooms/rooms.h"

namespace {

using collision_fixture::Block;
using collision_fixture::CollisionWorld;
using engine::kWorldLimit;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Positions near and past the bound on both sides, with where an instance moved there stands.
struct Move {
  double to, held;
};
const std::vector<Move> kMoves = {
    {kWorldLimit - 1, kWorldLimit - 1}, {kWorldLimit, kWorldLimit},   {kWorldLimit + 1, kWorldLimit},
    {5e8, kWorldLimit},                 {6e8, kWorldLimit},           {7e8, kWorldLimit},
    {1e12, kWorldLimit},                {kInf, kWorldLimit},          {-kWorldLimit + 1, -kWorldLimit + 1},
    {-kWorldLimit, -kWorldLimit},       {-kWorldLimit - 0.5, -kWorldLimit}, {-6e8, -kWorldLimit},
    {-kInf, -kWorldLimit},
};

using WorldLimit = CollisionWorld;

TEST_F(WorldLimit, AMovePastTheBoundHoldsTheInstanceThereAndSaysSoOnce) {
  for (const Move& m : kMoves) {
    SCOPED_TRACE(engine::numToText(m.to));
    world.log().clear();
    Block* b = make<Block>(0, 0, world.assets().sprite("sBlock"));
    b->x = m.to;
    b->y = m.to;
    EXPECT_EQ(b->x, m.held);
    EXPECT_EQ(b->y, m.held);
    const bool past = std::fabs(m.to) > kWorldLimit;
    EXPECT_EQ(world.log().countCode("instance.world_limit"), past ? 1u : 0u);
    if (past) EXPECT_TRUE(world.log().contains("beyond the world's bound of 100000000 px: held at"));
    if (past) {
      b->x = m.to * 2;  // past it again: said once is enough
      EXPECT_EQ(b->x, m.held);
      EXPECT_EQ(world.log().countCode("instance.world_limit"), 1u);
    }
    world.destroy(b);
  }
}

TEST_F(WorldLimit, TwoInstancesMeetExactlyWhenTheirBoxesShareAPixelWhereverTheyAreMoved) {
  // Two 16 x 16 boxes meet exactly when their x differ by less than 16 (same y). Far out, two
  // positions once fell on one clamped place and every mask there met every other.
  const std::vector<std::pair<double, double>> pairs = {
      {kWorldLimit - 100, kWorldLimit - 90}, {kWorldLimit - 100, kWorldLimit - 84}, {kWorldLimit - 16, kWorldLimit},
      {kWorldLimit - 15, kWorldLimit},       {6e8, 7e8},                            {6e8, kWorldLimit - 40},
      {-6e8, -7e8},                          {-kWorldLimit, -kWorldLimit + 15.4},   {1e12, -1e12},
  };
  const engine::SpriteId box = world.assets().sprite("sBlock");
  for (const auto& [ax, bx] : pairs) {
    SCOPED_TRACE(engine::numToText(ax) + " and " + engine::numToText(bx));
    Block* a = make<Block>(0, 0, box);
    Block* b = make<Block>(0, 0, box);
    a->x = ax;
    b->x = bx;
    a->y = b->y = kWorldLimit - 8;
    const bool shareAPixel = std::fabs(std::floor(a->x + 0.5) - std::floor(b->x + 0.5)) < 16;
    EXPECT_EQ(engine::collision::placeMeeting(world, *a, a->x, a->y, world.kinds().id<Block>()), shareAPixel);
    world.destroy(a);
    world.destroy(b);
  }
}

TEST_F(WorldLimit, ARoomPlacingAnInstancePastTheBoundIsRefused) {
  struct Case {
    std::string object;  // the object's fields
    const char* refusal;  // nullptr when the room loads
  };
  const std::vector<Case> cases = {
      {R"("x":100000000,"y":-100000000)", nullptr},
      {R"("x":100000001,"y":0)", "object 1 (Block): placed at (100000001, 0), beyond the world's bound of 100000000 px"},
      {R"("x":0,"y":-6e8)", "object 1 (Block): placed at (0, -600000000), beyond the world's bound"},
      {R"("x":0,"y":0,"properties":[{"name":"x","type":"float","value":1e9}])",
       "object 1 (Block): field \"x\": 1000000000 is beyond the world's bound"},
      {R"("x":0,"y":0,"properties":[{"name":"y","type":"float","value":-99999999}])", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    world.log().clear();
    const std::string map = R"({"type":"map","orientation":"orthogonal","width":2,"height":2,"tilewidth":32,
        "tileheight":32,"layers":[{"type":"objectgroup","name":"O","objects":[{"id":1,"type":"Block","point":true,)" +
                            c.object + "}]}]}";
    const engine::rooms::RoomLoad load =
        engine::rooms::loadRoomText(map, "Room_Far", "Room_Far.tmj", ".", world.kinds(), world.log());
    EXPECT_EQ(load.room.has_value(), c.refusal == nullptr);
    if (c.refusal) EXPECT_TRUE(world.log().contains(std::string("CONTENT: Room_Far.tmj: layer \"O\", ") + c.refusal));
  }
}

}  // namespace
