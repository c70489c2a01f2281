// The measurable rules of a level's shape (docs/levels.md), over every level room of the chapters
// that have been shaped: their floors climb and descend, with some levels spanning more than a
// screen's height; no long stretch of flat floor goes without a challenge; and a chapter shows
// its new kind alone first, near a place the robot comes back to. Every level room has its
// picture, drawn at the room's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/rooms/rooms.h"
#include "game/app/game.h"
#include "tools/lib/level_table.h"

namespace {

namespace fs = std::filesystem;
const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";
constexpr int kTile = 32;

// The chapters whose levels are not shaped yet: the level generator still lays them on one floor
// height. A chapter leaves this list once every one of its levels is reshaped.
const std::set<int> kPendingChapters = {};

// A screen's height in rows (the view is 360 px tall).
constexpr int kScreenRows = 11;
// The longest stretch of floor at one height, in columns, with nothing to jump, dodge or ride.
constexpr int kLongestPlainRun = 18;

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

bool isTerrain(const std::string& kind) {
  return kind == "oBlock" || kind == "oBlockNoDeactivation" || kind == "oBlockTransparent" || startsWith(kind, "oSlope") ||
         kind == "Obj_PlataformaAtravesable";
}

// What makes a challenge where it stands: a hazard, an enemy or turret, a mover, a push block,
// a gravity switch, a fading block (a saw's track markers count with their saw).
bool isChallenge(const std::string& kind) {
  static const char* const kPrefixes[] = {"Obj_Pinchos", "Obj_LavaUP", "Obj_Sierra", "oPushBlock", "Obj_GravityChange",
                                          "oRailMover",  "oSwitchMover", "oCircleMover", "Obj_Enemy", "Obj_Ojo",
                                          "Obj_Laser",   "Obj_Hyper",  "Obj_Thunder", "Obj_Flame", "Obj_Arrow",
                                          "Obj_Misil",   "Obj_Generador", "Obj_AcidGun", "Obj_GuidedTurret",
                                          "Obj_GunGive", "oFadeBlock"};
  for (const char* p : kPrefixes)
    if (startsWith(kind, p)) return true;
  return false;
}

// A level room read as a grid of terrain and its placed things.
struct RoomShape {
  std::string name;
  int cols = 0, rows = 0;
  std::vector<std::vector<bool>> solid;            // [column][row]
  std::vector<std::vector<bool>> oneWay;           // [column][row]: one-way platforms (also solid)
  std::vector<engine::PlacedInstance> things;      // everything that is not terrain
  bool solidAt(int c, int r) const { return c >= 0 && c < cols && r >= 0 && r < rows && solid[c][r]; }
  // The floor of a column: the first solid row below an open one, from the top; none for a pit.
  std::optional<int> floor(int c) const {
    for (int r = 1; r < rows; ++r)
      if (solidAt(c, r) && !solidAt(c, r - 1)) return r;
    return std::nullopt;
  }
};

RoomShape shapeOf(const std::string& room) {
  static engine::World& world = *[] {
    auto* w = new engine::World;  // the kinds, for every room read; kept for the whole run
    w->log().setEcho(false);
    quorvel::registerGame(*w);
    return w;
  }();
  RoomShape s;
  s.name = room;
  const auto load = engine::rooms::loadRoomFile(kContent + "/rooms/" + room + ".tmj", world.kinds(), world.log());
  if (!load.room) return s;
  s.cols = load.room->width / kTile;
  s.rows = load.room->height / kTile;
  s.solid.assign(static_cast<std::size_t>(s.cols), std::vector<bool>(static_cast<std::size_t>(s.rows), false));
  s.oneWay = s.solid;
  for (const auto& p : load.room->instances) {
    if (!isTerrain(p.kind)) {
      s.things.push_back(p);
      continue;
    }
    const int c0 = static_cast<int>(p.x) / kTile, r0 = static_cast<int>(p.y) / kTile;
    const int w = std::max(1, static_cast<int>(p.xscale.value_or(1.0))), h = std::max(1, static_cast<int>(p.yscale.value_or(1.0)));
    for (int c = c0; c < c0 + w; ++c)
      for (int r = r0; r < r0 + h; ++r)
        if (c >= 0 && c < s.cols && r >= 0 && r < s.rows) {
          s.solid[c][r] = true;
          if (p.kind == "Obj_PlataformaAtravesable") s.oneWay[c][r] = true;
        }
  }
  return s;
}

int chapterOf(const std::string& room) {
  int c = 0, l = 0;
  return std::sscanf(room.c_str(), "Room_C%d_Lvl%d", &c, &l) == 2 ? c : 0;
}

// The rows between the highest and the lowest floor of the path (the walls at its ends left out).
int floorSpan(const RoomShape& s) {
  int top = s.rows, bottom = -1;
  for (int c = 1; c + 1 < s.cols; ++c)
    if (auto f = s.floor(c)) top = std::min(top, *f), bottom = std::max(bottom, *f);
  return bottom < 0 ? 0 : bottom - top;
}

// The columns a challenge reaches behind and ahead of its place: a circle saw sweeps its whole
// circle, whose radius the parameter block gives; the alpha launcher's missile chases the robot
// down the run ahead for as long as it lives (200 frames at 5.5 px a frame, 34 columns); anything
// else the column beside it.
struct Reach {
  int back = 1, ahead = 1;
};
Reach reachInColumns(const engine::PlacedInstance& p) {
  if (p.kind == "Obj_MisilLauncherAlpha") return {1, 34};
  if (!startsWith(p.kind, "Obj_Sierra")) return {};
  bool circle = false;
  double radius = 0;
  for (const auto& [name, value] : p.params) {
    if (name == "Direction" && value.isString()) circle = value.str() == "Circle";
    if (name == "R" && !value.isString()) radius = value.num();
  }
  const int r = circle ? std::max(1, static_cast<int>(std::ceil(radius / kTile))) : 1;
  return {r, r};
}

// The longest run of columns with floor at one height and no challenge on or beside them.
int longestPlainRun(const RoomShape& s) {
  std::vector<bool> busy(static_cast<std::size_t>(s.cols), false);
  for (const auto& p : s.things)
    if (isChallenge(p.kind)) {
      const int at = static_cast<int>(p.x) / kTile;
      const Reach reach = reachInColumns(p);
      for (int c = at - reach.back; c <= at + reach.ahead; ++c)
        if (c >= 0 && c < s.cols) busy[c] = true;
    }
  int best = 0, run = 0;
  for (int c = 1; c + 1 < s.cols; ++c) {
    const auto f = s.floor(c);
    if (!f || busy[c]) {
      run = 0;
    } else {
      run = (run > 0 && s.floor(c - 1) == f) ? run + 1 : 1;
    }
    best = std::max(best, run);
  }
  return best;
}

std::map<int, std::vector<std::string>> shapedChapters() {
  std::map<int, std::vector<std::string>> out;
  for (const std::string& room : quorvel::levelRooms(kContent))
    if (!kPendingChapters.count(chapterOf(room))) out[chapterOf(room)].push_back(room);
  return out;
}

TEST(LevelShape, TheShapedChaptersClimbAndDescend) {
  const auto chapters = shapedChapters();
  ASSERT_TRUE(chapters.count(1)) << "chapter 1, made by hand, is always measured";
  for (const auto& [chapter, rooms] : chapters) {
    int tall = 0, shaped = 0;
    for (const std::string& room : rooms) {
      const RoomShape s = shapeOf(room);
      ASSERT_GT(s.cols, 0) << room << " does not load";
      const int span = floorSpan(s);
      if (span >= kScreenRows) ++tall;
      if (span >= 5) ++shaped;
    }
    // Some levels run over more than a screen's height; most rise or fall five rows or more.
    EXPECT_GE(tall, 2) << "chapter " << chapter << ": levels whose floors span a screen's height";
    EXPECT_GE(shaped, static_cast<int>(rooms.size()) * 7 / 10) << "chapter " << chapter << ": levels with shape";
  }
}

// A one-way climb: a column of at least two one-way strips stacked a row apart, the lowest a row
// above solid floor (each one a hop up through the next).
bool hasOneWayClimb(const RoomShape& s) {
  for (int c = 0; c < s.cols; ++c)
    for (int r = 1; r + 1 < s.rows; ++r)
      if (s.oneWay[c][r] && s.oneWay[c][r - 1] && s.solidAt(c, r + 1) && !s.oneWay[c][r + 1]) return true;
  return false;
}

TEST(LevelShape, FromChapterThreeSomeClimbsGoUpOneWayStrips) {
  for (const auto& [chapter, rooms] : shapedChapters()) {
    if (chapter < 3) continue;
    int climbs = 0;
    for (const std::string& room : rooms) climbs += hasOneWayClimb(shapeOf(room)) ? 1 : 0;
    EXPECT_GE(climbs, 3) << "chapter " << chapter << ": levels with a one-way climb";
  }
}

TEST(LevelShape, NoLongStretchOfFloorGoesWithoutAChallenge) {
  for (const auto& [chapter, rooms] : shapedChapters())
    for (const std::string& room : rooms) EXPECT_LE(longestPlainRun(shapeOf(room)), kLongestPlainRun) << room;
}

TEST(LevelShape, AChapterShowsItsNewKindAloneFirst) {
  // The kind each shaped chapter brings in.
  // Chapter 3 on: the first of the chapter's new filler kinds (popping spikes, lava, patrollers,
  // thunder ports, hyper lasers, the drone).
  const std::map<int, std::string> newKind = {
      {1, "Obj_Pinchos"}, {2, "Obj_Sierra"},     {3, "Obj_PinchosSalir"},
      {4, "Obj_LavaUP"},  {5, "Obj_Enemy1"},     {6, "Obj_ThunderPort"},
      {7, "Obj_HyperLaser"}, {8, "Obj_GuidedTurret_Terminal"}};
  for (const auto& [chapter, rooms] : shapedChapters()) {
    ASSERT_TRUE(newKind.count(chapter)) << "chapter " << chapter << " is shaped: name the kind it brings in";
    const std::string& kind = newKind.at(chapter);
    bool seen = false;
    for (const std::string& room : rooms) {
      const RoomShape s = shapeOf(room);
      const engine::PlacedInstance* first = nullptr;
      for (const auto& p : s.things)
        if (p.kind == kind && (!first || p.x < first->x)) first = &p;
      if (!first) continue;
      seen = true;
      // Nothing else dangerous within six columns of it.
      for (const auto& p : s.things)
        if (isChallenge(p.kind) && !startsWith(p.kind, kind.c_str()) && std::abs(p.x - first->x) <= 6 * kTile)
          ADD_FAILURE() << room << ": the first " << kind << " (x " << first->x << ") has a " << p.kind << " beside it (x "
                        << p.x << ")";
      // A mistake there is cheap: the start or a checkpoint lies at most 40 columns before it.
      double comeBack = -1e9;
      for (const auto& p : s.things)
        if ((p.kind == "Obj_Respawn" || startsWith(p.kind, "Obj_CheckPoint")) && p.x <= first->x) comeBack = std::max(comeBack, p.x);
      EXPECT_LE(first->x - comeBack, 40 * kTile) << room << ": the first " << kind << " is far from where the robot comes back";
      break;
    }
    EXPECT_TRUE(seen) << "chapter " << chapter << " never places " << kind;
  }
}

// The pictures in docs/levels/ are drawn at 4 px a tile: a picture of another size is of an older
// room (run build/default/draw_level_maps).
TEST(LevelShape, EveryLevelRoomHasItsPicture) {
  for (const std::string& room : quorvel::levelRooms(kContent)) {
    const RoomShape s = shapeOf(room);
    const fs::path png = fs::path(QUORVEL_SOURCE_DIR) / "docs" / "levels" / (room + ".png");
    std::ifstream in(png, std::ios::binary);
    ASSERT_TRUE(in) << png << " is missing: run build/default/draw_level_maps";
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    auto be32 = [&](int at) {
      return static_cast<int>((std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
                              (std::uint32_t{head[at + 2]} << 8) | head[at + 3]);
    };
    EXPECT_EQ(be32(16), s.cols * 4) << room << ": the picture is of an older room: run build/default/draw_level_maps";
    EXPECT_EQ(be32(20), s.rows * 4) << room << ": the picture is of an older room: run build/default/draw_level_maps";
  }
}

}  // namespace
