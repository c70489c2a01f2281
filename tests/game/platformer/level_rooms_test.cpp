// Chapter 1's level rooms, played through the real robot and level controller by a simple player
// who only holds right and jumps at walls, ledges, spikes, walkers and while sliding down a wall:
// each room is finishable at the robot's jump, near its gold time, without a death, and its door
// leads on; the last five hold exactly the parameter blocks their level asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/collision/collision.h"
#include "engine/input/keys.h"
#include "engine/rooms/rooms.h"
#include "game/core/records.h"
#include "game/core/save_keys.h"
#include "game/platformer/push_block.h"
#include "game/platformer/terrain.h"
#include "level_fixture.h"

namespace {

using level_test::LevelWorld;
using quorvel::oParSolid;
using quorvel::oPushBlock;
using quorvel::oPlayer;
namespace key = engine::input::key;
namespace col = engine::collision;

// Holds right throughout; jumps (holding the key to the top of the jump) when a wall that is no
// slope stands ahead, when the ground ends ahead, when spikes or a walker lie just ahead, and at
// once when it slides along a wall. A push block ahead that can still slide is pushed, not jumped.
class RightwardPlayer {
 public:
  void step(LevelWorld& w) {
    w.in.hold(key::Right);
    oPlayer* p = w.first<oPlayer>();
    if (!p) return;
    bool want = false;
    if (p->onGround) {
      bool wall = col::placeMeeting<oParSolid>(w, *p, p->x + 10, p->y) &&
                  col::placeMeeting<oParSolid>(w, *p, p->x + 10, p->y - 12);
      if (auto* block = col::instancePlace<oPushBlock>(w, *p, p->x + 10, p->y))
        wall = wall && col::placeMeeting<oParSolid>(w, *block, block->x + 1, block->y);
      const bool ledge = !col::placeMeeting<oParSolid>(w, *p, p->x + 14, p->y + 20);
      want = wall || ledge || hazardAhead(w, *p);
    } else {
      want = p->cRight;
    }
    if (held_) {
      ++heldFor_;
      // Keep the jump whole until its top; let go at once to jump again off a wall.
      if ((p->v >= 0 && heldFor_ > 2) || (want && !p->onGround && heldFor_ > 1)) {
        w.in.release(key::Up);
        held_ = false;
      }
    } else if (want) {
      w.in.hold(key::Up);
      held_ = true;
      heldFor_ = 0;
    }
  }

 private:
  // Spikes within a short run ahead, or a walker a little further (it may be coming).
  static bool hazardAhead(LevelWorld& w, const oPlayer& p) {
    const engine::KindId spikes = w.kinds().find("Obj_Pinchos"), walker = w.kinds().find("Obj_Enemy0");
    for (double d = 4; d <= kSpikeLook; d += 4)
      if (col::placeMeeting(w, p, p.x + d, p.y, spikes)) return true;
    for (double d = 4; d <= kWalkerLook; d += 4)
      if (col::placeMeeting(w, p, p.x + d, p.y, walker)) return true;
    return false;
  }
  static constexpr double kSpikeLook = 20, kWalkerLook = 40;  // px ahead
  bool held_ = false;
  int heldFor_ = 0;
};

class ContentLevelWorld : public LevelWorld {
 public:
  ContentLevelWorld() {
    engine::rooms::useRoomFiles(*this, std::string(QUORVEL_SOURCE_DIR) + "/content/rooms");
  }
};

TEST(FirstLevels, EachIsFinishedByHoldingRightAndJumpingNearItsGoldTime) {
  const char* rooms[] = {"Room_C1_Lvl1", "Room_C1_Lvl2", "Room_C1_Lvl3", "Room_C1_Lvl4", "Room_C1_Lvl5"};
  for (const char* room : rooms) {
    ContentLevelWorld w;
    if (!w.go(room)) {
      ADD_FAILURE() << room << " does not load";
      continue;
    }
    const std::string key = quorvel::levelKeyOfRoom(room);
    const double gold = quorvel::Scr_GetGoldTimes(w, key);
    RightwardPlayer player;
    bool died = false;
    const bool left = w.pumpUntil(
        [&] {
          died = died || w.count("Obj_PlayerDie") > 0;
          player.step(w);
          return w.roomName() != room || died;
        },
        static_cast<int>(gold * 2 * 30));
    ASSERT_TRUE(left) << room << ": the door was not reached; the robot stopped at "
                      << (w.first<oPlayer>() ? w.first<oPlayer>()->x : -1) << ", "
                      << (w.first<oPlayer>() ? w.first<oPlayer>()->y : -1);
    EXPECT_FALSE(died) << room;
    const double time = w.save().numberOr(quorvel::levelRecordKey("Story", "BestTime", key), -1);
    std::printf("%s: %.2f s (gold %.2f), %g screws, next %s\n", room, time, gold,
                w.save().numberOr("Data_Screws", 0), w.roomName().c_str());
    EXPECT_TRUE(quorvel::parseLevelRoomName(w.roomName())) << room << ": the door leads to " << w.roomName();
    EXPECT_GT(time, 0.6 * gold) << room;
    EXPECT_LT(time, 1.15 * gold) << room;
    EXPECT_GT(w.save().numberOr("Data_Screws", 0), 0) << room;
  }
}

// The rest of chapter 1 asks more of the same player: a push block to shift (6 and 7), spikes to
// jump (from 8 on), walkers to stomp or clear (9). Each is finished under its gold time.
// The tenth door leads on to the second chapter.
TEST(FirstLevels, TheRestOfTheChapterIsFinishedByTheSamePlayerUnderItsGoldTime) {
  // Where the push block ends, from where it stood: against the wall it is the step up to (6), in
  // the trench it bridges (7).
  const struct {
    const char* room;
    const char* next;
    double blockDx, blockDy;
    std::size_t walkers;  // met on the way, each still on its ground
  } levels[] = {{"Room_C1_Lvl6", "Room_C1_Lvl7", 512, 0, 0},
                {"Room_C1_Lvl7", "Room_C1_Lvl8", 352, 64, 0},
                {"Room_C1_Lvl8", "Room_C1_Lvl9", 0, 0, 0},
                {"Room_C1_Lvl9", "Room_C1_Lvl10", 0, 0, 2},
                {"Room_C1_Lvl10", "Room_C2_Lvl1", 0, 0, 0}};
  for (const auto& level : levels) {
    const char* room = level.room;
    ContentLevelWorld w;
    if (!w.go(room)) {
      ADD_FAILURE() << room << " does not load";
      continue;
    }
    const std::string key = quorvel::levelKeyOfRoom(room);
    const double gold = quorvel::Scr_GetGoldTimes(w, key);
    RightwardPlayer player;
    bool died = false;
    int frame = 0;
    double lastX = -1, lastY = -1, blockDx = 0, blockDy = 0;
    bool blockPassed = false;
    std::set<engine::InstanceId> walkersMet;
    const bool trace = std::getenv("QUORVEL_LEVEL_TRACE") != nullptr;
    const bool left = w.pumpUntil(
        [&] {
          died = died || w.count("Obj_PlayerDie") > 0;
          player.step(w);
          oPlayer* p = w.first<oPlayer>();
          // Where the block lies when the robot has gone past it (far behind him, the terrain it
          // rests on is culled and it falls away).
          if (auto* b = w.roomName() == room ? w.first<oPushBlock>() : nullptr; b && p && !blockPassed &&
                                                                                   p->x > b->x + 64) {
            blockPassed = true;
            blockDx = b->x - b->xstart;
            blockDy = b->y - b->ystart;
          }
          // The walkers the robot meets: within a jump of him, so still on their ground.
          if (p && w.roomName() == room)
            w.with(w.kinds().find("Obj_Enemy0"), [&](engine::Instance& e) {
              if (std::abs(e.x - p->x) < 48 && std::abs(e.y - p->y) < 48) walkersMet.insert(e.id());
            });
          if (p) {
            lastX = p->x;
            lastY = p->y;
            if (trace && frame % 10 == 0) std::printf("  %s %d: %.0f, %.0f\n", room, frame, lastX, lastY);
          }
          ++frame;
          return w.roomName() != room || died;
        },
        static_cast<int>(gold * 2 * 30));
    if (!left || died) {
      ADD_FAILURE() << room << (died ? ": the robot died" : ": the door was not reached") << "; last seen at "
                    << lastX << ", " << lastY;
      continue;
    }
    const double time = w.save().numberOr(quorvel::levelRecordKey("Story", "BestTime", key), -1);
    std::printf("%s: %.2f s (gold %.2f), %g screws, %g walkers stomped, next %s\n", room, time, gold,
                w.save().numberOr("Data_Screws", 0), w.save().numberOr("Data_EnemiesKilled", 0), w.roomName().c_str());
    EXPECT_GT(time, 0.7 * gold) << room;
    EXPECT_LE(time, gold) << room;
    EXPECT_GT(w.save().numberOr("Data_Screws", 0), 0) << room;
    EXPECT_EQ(w.roomName(), level.next) << room;
    EXPECT_EQ(blockDx, level.blockDx) << room << ": the push block";
    EXPECT_EQ(blockDy, level.blockDy) << room << ": the push block";
    EXPECT_EQ(walkersMet.size(), level.walkers) << room << ": the walkers met";
    if (w.roomName() == "Room_Menu") {
      EXPECT_EQ(w.game().MenuSection, 4) << room << ": not the challenge selector";
    }
  }
}

// What each of these rooms gives its placed instances: exactly these parameter blocks, in creation
// order, and no instance of the kinds that cannot do without one beyond those configured here.
TEST(FirstLevels, TheRestOfTheChapterHoldsExactlyItsParameterBlocks) {
  struct Block {
    std::string kind, field;
    double value;
  };
  const struct {
    const char* room;
    std::vector<Block> blocks;
  } rooms[] = {
      {"Room_C1_Lvl6", {{"oPushBlock", "Type", 0}}},
      {"Room_C1_Lvl7", {{"oPushBlock", "Type", 1}}},
      {"Room_C1_Lvl8", {}},
      {"Room_C1_Lvl9", {{"Obj_Enemy0", "dir", 1}, {"Obj_Enemy0", "dir", 1}}},
      {"Room_C1_Lvl10", {}},
  };
  const char* needBlock[] = {"Obj_Sierra", "Obj_Enemy5", "Obj_Enemy8", "Obj_GunGive", "oPushBlock", "Obj_GravityChange"};
  for (const auto& r : rooms) {
    ContentLevelWorld w;
    const auto load = engine::rooms::loadRoomFile(std::string(QUORVEL_SOURCE_DIR) + "/content/rooms/" + r.room + ".tmj",
                                                  w.kinds(), w.log());
    ASSERT_TRUE(load.room) << r.room;
    std::vector<const engine::PlacedInstance*> withBlock;
    std::map<std::string, int> placed;
    for (const auto& i : load.room->instances) {
      ++placed[i.kind];
      if (!i.params.empty()) withBlock.push_back(&i);
    }
    ASSERT_EQ(withBlock.size(), r.blocks.size()) << r.room;
    for (std::size_t b = 0; b < withBlock.size(); ++b) {
      const auto& got = *withBlock[b];
      EXPECT_EQ(got.kind, r.blocks[b].kind) << r.room << " block " << b;
      ASSERT_EQ(got.params.size(), 1u) << r.room << " block " << b;
      EXPECT_EQ(got.params[0].first, r.blocks[b].field) << r.room << " block " << b;
      EXPECT_TRUE(got.params[0].second.isNumber() && got.params[0].second.num() == r.blocks[b].value)
          << r.room << " block " << b;
    }
    for (const char* kind : needBlock) {
      int configured = 0;
      for (const auto& b : r.blocks) configured += b.kind == kind;
      EXPECT_EQ(placed[kind], configured) << r.room << ": " << kind;
    }
    for (const char* one : {"Obj_Controller", "Obj_Respawn", "Obj_Door", "oPlayer"})
      EXPECT_EQ(placed[one], 1) << r.room << ": " << one;
  }
}

// The window test plays the first level by the clock, not by looking: right held from the level's
// first frame and the jump held for 20 frames from each of these frames. Its keys reach the game
// a few frames late, each by its own lag, so the script must finish the level whatever they are.
const int kFirstLevelJumps[] = {33, 120, 166, 220};

TEST(FirstLevels, TheFirstIsFinishedByTheWindowTestsTimedKeysWhateverTheirLag) {
  // The lag of each press and release after right's, in frames.
  const std::vector<std::vector<int>> lags = {
      {0, 0, 0, 0, 0, 0, 0, 0}, {4, 4, 4, 4, 4, 4, 4, 4}, {0, 4, 0, 4, 0, 4, 0, 4},
      {4, 0, 4, 0, 4, 0, 4, 0}, {2, 3, 1, 4, 3, 0, 2, 2}, {-2, -2, -2, -2, -2, -2, -2, -2},
      {6, 6, 6, 6, 6, 6, 6, 6}, {0, 6, 6, 0, 0, 6, 6, 0},
  };
  for (std::size_t c = 0; c < lags.size(); ++c) {
    ContentLevelWorld w;
    ASSERT_NE(w.go("Room_C1_Lvl1"), nullptr);
    int frame = 0;
    w.in.hold(key::Right);
    const bool done = w.pumpUntil(
        [&] {
          const int f = frame++;
          for (std::size_t j = 0; j < std::size(kFirstLevelJumps); ++j) {
            if (f == kFirstLevelJumps[j] + lags[c][2 * j]) w.in.hold(key::Up);
            if (f == kFirstLevelJumps[j] + 20 + lags[c][2 * j + 1]) w.in.release(key::Up);
          }
          return w.roomName() != "Room_C1_Lvl1" || w.count("Obj_PlayerDie") > 0;
        },
        600);
    EXPECT_TRUE(done && w.count("Obj_PlayerDie") == 0) << "lags " << c << ": the robot stopped at "
                                                      << (w.first<oPlayer>() ? w.first<oPlayer>()->x.get() : -1);
    EXPECT_EQ(w.roomName(), "Room_C1_Lvl2") << "lags " << c;
  }
}

}  // namespace
