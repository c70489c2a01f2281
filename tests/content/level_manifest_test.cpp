// The level manifest: for every level room, the parameter blocks of its configured instances in
// the order the level generator places them, left to right. These tests hold the manifest to the
// make of the levels: which kinds each room configures and how many, the values every block may
// take, how often the levels use each value, and the rooms whose values are fixed one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/json_text.h"
#include "game/core/save_keys.h"

namespace {

using nlohmann::json;

// QUORVEL_SOURCE_DIR is fixed at build time, so these tests read the manifest in the source tree
// and not a copy beside the test binary. The path is also put into the load failure message below.
const std::string kManifest = std::string(QUORVEL_SOURCE_DIR) + "/content/levels/manifest.json";
// Seven full chapters and eight levels of the last: 7 * 10 + 8 = 78. As a bound on the room list
// it covers indexes 0 to 77 and leaves out Room_C8_Lvl9, which has no blocks, and Room_C8_Lvl10,
// which has 20.
constexpr int kPlayedRooms = 78;  // chapter 1, level 1 to chapter 8, level 8

// Reads and parses the manifest on the first call and hands out the same tree afterwards, so every
// test shares one parse. A file that can't be read or parsed becomes a JSON null instead of an
// exception. rooms() turns that null into an empty list, and the tests then fail on their size or
// count checks.
const json& manifest() {
  static const json tree = [] {
    engine::files::ReadResult r = engine::files::readWhole(kManifest);
    if (!r.ok()) return json();
    std::optional<json> t = engine::parseJsonText(r.data, 8);
    return t ? *t : json();
  }();
  return tree;
}

// Gives each caller its own copy of the room list, so a test can index or change it without
// touching the shared tree. The shape checks must come first, in this order: the tree is const
// here, and operator[] on a const JSON object must not be asked for a key it lacks. A tree of the
// wrong shape gives an empty list, over which a loop simply runs zero times, so a test that loops
// needs some check that fails on an empty list.
std::vector<json> rooms() {
  const json& m = manifest();
  if (!m.is_object() || !m.contains("rooms") || !m["rooms"].is_array()) return {};
  return std::vector<json>(m["rooms"].begin(), m["rooms"].end());
}

// Flattens the blocks of the first 78 rooms into one list, in room order and then block order.
// "Played" is decided by position alone, so the result is right only while the manifest keeps play
// order, which HoldsEveryLevelRoomInPlayOrder checks.
std::vector<json> blocksOfPlayedRooms() {
  std::vector<json> all;
  std::vector<json> rs = rooms();
  // The second bound keeps a short or empty manifest from being indexed past its end; the totals
  // then come out too low and the calling test reports it.
  for (int i = 0; i < kPlayedRooms && i < static_cast<int>(rs.size()); ++i)
    for (const json& b : rs[i]["blocks"]) all.push_back(b);
  return all;
}

// The pointer leads into rs and is valid only while that vector lives unchanged. Callers must
// therefore keep the list in a named variable; passing rooms() directly would leave the pointer
// dangling. The result is null when no room has the name, and the first match when several do.
const json* roomNamed(const std::vector<json>& rs, const std::string& name) {
  for (const json& r : rs)
    if (r.value("room", "") == name) return &r;
  return nullptr;
}

// A block without a kind gives the empty string, which matches none of the kinds tested for and so
// ends up as an unknown kind instead of being skipped.
std::string kindOf(const json& b) { return b.value("kind", ""); }
// True only for a saw that moves and whose Direction is exactly the one given: "H", "V" or
// "Circle". A static saw has an empty Mode, so it fails here for each direction, and the saw tests
// exclude one another.
bool isSaw(const json& b, const char* direction) {
  return kindOf(b) == "Obj_Sierra" && b.value("Mode", "") == "Move" && b.value("Direction", "") == direction;
}
// The "?" default matters: a saw with no Mode field at all must not pass as one whose Mode is the
// empty string. Such a block is neither static nor moving, so countRoom finds no column for it and
// the sum check fails.
bool isStaticSaw(const json& b) { return kindOf(b) == "Obj_Sierra" && b.value("Mode", "?").empty(); }
// Five kinds share one column and one value check because their only parameter is "direction". A
// kind added to this set also joins the direction tallies, including the expected number of
// distinct kinds.
bool isDirectionOnly(const json& b) {
  static const std::set<std::string> kinds = {"Obj_Laser", "Obj_OjoVerde", "Obj_OjoRojo", "Obj_OjoAzul", "Obj_Enemy3"};
  return kinds.count(kindOf(b)) > 0;
}

// One room's blocks counted by the columns of the level table.
struct RoomRow {
  // Points at a string literal. The comparison below looks at the address and not the text, so two
  // rows with equal names can still compare unequal.
  const char* room;
  // The members stand in the column order of kTable, which fills them by position. All counts are
  // ints, so a member moved or inserted here without the same change in each row would compile and
  // silently shift the numbers. blocks is the total, the others are its parts.
  int blocks, staticSaws, lineH, lineV, circle, directionOnly, dashers, crushers;
  // reversedSwitches counts some of the blocks already in switches. It is a detail of that column
  // and not a part of the total of its own.
  int machinegun, shotgun, lasergun, railH, railV, switches, reversedSwitches, circleMovers, walkers, acidGuns;
  int push0, push1, push2, push3, up, down;
  // The default comparison goes member by member, and for room that means comparing pointers. A
  // caller must first give both rows the same pointer, as
  // EveryRoomConfiguresTheKindsOfItsRowInTheTable does.
  bool operator==(const RoomRow&) const = default;
};

// Puts each block of a room into one column by an if-else chain whose conditions exclude one
// another. For Room_C6_Lvl3 this gives 9 static saws, 3 vertical ones, 2 direction-only blocks, 4
// dashers, 2 rail movers each way and 2 switch movers, 24 blocks together; one of the switch
// movers also raises reversedSwitches. The room must hold a "blocks" entry, since the const
// operator[] does not create one.
RoomRow countRoom(const json& room) {
  // The empty braces set each count to zero; without them the increments below would start from
  // indeterminate values.
  RoomRow c{};
  // Leaves a valid, empty name in place of a null pointer. The caller fills in the real one if it
  // compares whole rows.
  c.room = "";
  for (const json& b : room["blocks"]) {
    const std::string k = kindOf(b);
    // Counted before the kind is looked at, so a block that no branch takes still raises the
    // total. That gap between the total and the sum of the columns is what exposes an unknown
    // kind.
    ++c.blocks;
    if (isStaticSaw(b)) ++c.staticSaws;
    else if (isSaw(b, "H")) ++c.lineH;
    else if (isSaw(b, "V")) ++c.lineV;
    else if (isSaw(b, "Circle")) ++c.circle;
    else if (isDirectionOnly(b)) ++c.directionOnly;
    else if (k == "Obj_Enemy5") ++c.dashers;
    else if (k == "Obj_Enemy8") ++c.crushers;
    else if (k == "Obj_GunGive") {
      // What is neither "machinegun" nor "shotgun" falls into lasergun, a misspelt or absent Gun
      // included. The sum still adds up then; the spelling is checked in
      // EveryValueIsOneItsKindAccepts.
      const std::string g = b.value("Gun", "");
      (g == "machinegun" ? c.machinegun : g == "shotgun" ? c.shotgun : c.lasergun) += 1;
    } else if (k == "oRailMoverH") ++c.railH;
    else if (k == "oRailMoverV") ++c.railV;
    else if (k == "oSwitchMoverH" || k == "oSwitchMoverV") {
      // Horizontal and vertical switch movers share one column, unlike the rail movers, which have
      // one each.
      ++c.switches;
      // Having a "frame" field is what marks a reversed switch; its value is not looked at here.
      // The value test holds that field to 1.
      c.reversedSwitches += b.contains("frame") ? 1 : 0;
    } else if (k == "oCircleMover") ++c.circleMovers;
    else if (k == "Obj_Enemy0") ++c.walkers;
    else if (k == "Obj_AcidGun") ++c.acidGuns;
    else if (k == "oPushBlock") {
      // A missing Type becomes -1 and, like each value other than 0, 1 and 2, is counted in push3.
      // The value test is the one that restricts Type to 0 to 3.
      int t = b.value("Type", -1);
      (t == 0 ? c.push0 : t == 1 ? c.push1 : t == 2 ? c.push2 : c.push3) += 1;
    } else if (k == "Obj_GravityChange") (b.value("Type", "") == "Up" ? c.up : c.down) += 1;
  }
  return c;
}

// clang-format off
const RoomRow kTable[] = {
    // room            blocks static H   V circle dir dash crush mg  sg  lg railH railV sw rev cm walk acid push 0..3     up down
    {"Room_C1_Lvl1",   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C1_Lvl2",   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C1_Lvl3",   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C1_Lvl4",   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C1_Lvl5",   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C1_Lvl6",   1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0},
    {"Room_C1_Lvl7",   1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0},
    {"Room_C1_Lvl8",   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C1_Lvl9",   2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C1_Lvl10",  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C2_Lvl1",  16,  8,  3,  5,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C2_Lvl2",   9,  5,  0,  3,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0},
    {"Room_C2_Lvl3",  24, 18,  0,  0,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  0,  0,  0,  0,  0},
    {"Room_C2_Lvl4",   8,  4,  0,  0,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C2_Lvl5",  15,  9,  0,  0,  6,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C2_Lvl6",   1,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C2_Lvl7",   4,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C2_Lvl8",   8,  7,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C2_Lvl9",   7,  6,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C2_Lvl10", 18, 17,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C3_Lvl1",   7,  1,  0,  2,  3,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0},
    {"Room_C3_Lvl2",   9,  0,  1,  4,  1,  3,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C3_Lvl3",   3,  1,  0,  0,  0,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C3_Lvl4",   6,  1,  2,  0,  0,  3,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C3_Lvl5",  22, 17,  0,  3,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0},
    {"Room_C3_Lvl6",   5,  1,  1,  1,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0},
    {"Room_C3_Lvl7",   8,  4,  0,  0,  2,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0},
    {"Room_C3_Lvl8",   4,  1,  0,  0,  1,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0},
    {"Room_C3_Lvl9",   5,  0,  1,  3,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C3_Lvl10", 12,  8,  0,  3,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C4_Lvl1",   9,  6,  0,  0,  2,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C4_Lvl2",   5,  0,  1,  3,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0},
    {"Room_C4_Lvl3",   7,  5,  0,  0,  0,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C4_Lvl4",   2,  0,  0,  0,  1,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C4_Lvl5",   8,  0,  0,  2,  5,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C4_Lvl6",   4,  3,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C4_Lvl7",   6,  3,  0,  0,  2,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C4_Lvl8",   3,  0,  0,  0,  1,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C4_Lvl9",  12,  4,  2,  2,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  0,  0,  0},
    {"Room_C4_Lvl10",  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  0,  0,  0},
    {"Room_C5_Lvl1",   7,  3,  0,  0,  1,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0},
    {"Room_C5_Lvl2",   8,  4,  0,  1,  1,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C5_Lvl3",  11,  9,  0,  0,  0,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C5_Lvl4",  19, 11,  0,  4,  1,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0},
    {"Room_C5_Lvl5",  21,  5,  1,  0,  1,  0, 14,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C5_Lvl6",  10,  0,  1,  0,  0,  1,  8,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C5_Lvl7",   7,  4,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  0,  0,  0,  0,  0},
    {"Room_C5_Lvl8",  17,  7,  0,  0,  1,  3,  6,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C5_Lvl9",  29, 20,  2,  0,  2,  1,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C5_Lvl10",  8,  6,  1,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C6_Lvl1",  19,  8,  0,  0,  0,  2,  0,  0,  0,  0,  0,  2,  3,  0,  0,  1,  0,  0,  1,  2,  0,  0,  0,  0},
    {"Room_C6_Lvl2",  11,  4,  2,  0,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0},
    {"Room_C6_Lvl3",  24,  9,  0,  3,  0,  2,  4,  0,  0,  0,  0,  2,  2,  2,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C6_Lvl4",  13,  4,  0,  0,  0,  2,  2,  0,  0,  0,  0,  0,  3,  1,  1,  1,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C6_Lvl5",  24, 10,  0,  0,  2,  0,  0,  0,  0,  0,  0,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  5,  5},
    {"Room_C6_Lvl6",  18,  7,  0,  0,  2,  2,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  3,  3},
    {"Room_C6_Lvl7",   4,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  1},
    {"Room_C6_Lvl8",  20,  4,  0,  1,  0,  2,  7,  0,  0,  0,  0,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  2},
    {"Room_C6_Lvl9",  10,  6,  1,  0,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0},
    {"Room_C6_Lvl10", 41, 36,  1,  0,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  1},
    {"Room_C7_Lvl1",   7,  5,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  1},
    {"Room_C7_Lvl2",  10,  5,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  0,  0,  0,  0,  0,  1,  0,  0,  0,  1,  1},
    {"Room_C7_Lvl3",  37, 15,  0,  0,  0,  3,  0, 18,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0},
    {"Room_C7_Lvl4",  12,  1,  0,  0,  2,  0,  0,  7,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0},
    {"Room_C7_Lvl5",  18, 10,  0,  0,  0,  0,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  2},
    {"Room_C7_Lvl6",  16, 11,  1,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C7_Lvl7",  15,  2,  2,  3,  2,  0,  0,  1,  1,  2,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C7_Lvl8",   5,  1,  0,  0,  0,  2,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0},
    {"Room_C7_Lvl9",  17, 10,  1,  1,  0,  0,  0,  0,  1,  0,  1,  0,  0,  1,  1,  0,  0,  0,  0,  0,  0,  0,  1,  1},
    {"Room_C7_Lvl10", 33, 25,  1,  3,  0,  1,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  1},
    {"Room_C8_Lvl1",  23, 19,  1,  1,  0,  0,  0,  1,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C8_Lvl2",  52, 48,  1,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  1},
    {"Room_C8_Lvl3",  13, 10,  0,  0,  0,  1,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0},
    {"Room_C8_Lvl4",  17,  8,  3,  0,  1,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  1,  2},
    {"Room_C8_Lvl5",  36, 25,  0,  0,  1,  1,  2,  2,  1,  0,  0,  0,  1,  1,  0,  0,  0,  0,  0,  0,  1,  1,  0,  0},
    {"Room_C8_Lvl6",  19, 11,  0,  0,  0,  0,  0,  0,  5,  0,  0,  0,  0,  1,  0,  0,  0,  0,  1,  0,  1,  0,  0,  0},
    {"Room_C8_Lvl7",  26, 22,  0,  0,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  1},
    {"Room_C8_Lvl8",  37, 28,  1,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  0,  0,  2,  4},
    {"Room_C8_Lvl9",   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    {"Room_C8_Lvl10", 20, 16,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  2},
};
// clang-format on

TEST(LevelManifest, HoldsEveryLevelRoomInPlayOrder) {
  // Checks the frame the other tests lean on: 80 rooms, in order, each with an array of blocks. If
  // this one fails, look here first, because counting by position and reading "blocks" elsewhere
  // take it for granted.
  std::vector<json> rs = rooms();
  // Must be an ASSERT: the loop indexes 80 rooms without a bound of its own. A manifest that
  // failed to load shows up here as size 0.
  ASSERT_EQ(rs.size(), 80u) << "the manifest did not load or lacks rooms: " << kManifest;
  // Runs on through both loops and equals (chapter - 1) * 10 + level - 1, so chapter 6, level 5 is
  // index 54.
  int i = 0;
  for (int chapter = 1; chapter <= 8; ++chapter)
    for (int level = 1; level <= 10; ++level, ++i) {
      SCOPED_TRACE(i);
      // The expected name comes from the game's own naming function, so a change in how the game
      // names its rooms shows up here.
      EXPECT_EQ(rs[i].value("room", ""), quorvel::levelRoomName(chapter, level));
      // Just "room" and "blocks". A third key, such as a misspelt or newly added field, fails.
      EXPECT_EQ(rs[i].size(), 2u);
      ASSERT_TRUE(rs[i].contains("blocks") && rs[i]["blocks"].is_array());
    }
}

// Compares each room with the table row at the same index. The table is thus tied to manifest
// order as well as to the names.
TEST(LevelManifest, EveryRoomConfiguresTheKindsOfItsRowInTheTable) {
  std::vector<json> rs = rooms();
  // Equal sizes let one index serve both lists; without this stop a longer manifest would read
  // past the end of kTable.
  ASSERT_EQ(rs.size(), std::size(kTable));
  for (std::size_t i = 0; i < rs.size(); ++i) {
    SCOPED_TRACE(kTable[i].room);
    // Compares text, as the left side is a std::string. It stops the test at the first misplaced
    // room, since each later row would be held against the wrong room.
    ASSERT_EQ(rs[i].value("room", ""), kTable[i].room);
    RoomRow got = countRoom(rs[i]);
    // Gives both rows the same pointer, so the comparison of the whole row comes down to the
    // counts. With the "" from countRoom it would not.
    got.room = kTable[i].room;
    // Covers each column, reversedSwitches included, but a failure says only that the rows differ.
    // The check of the total after it prints two numbers to start from.
    EXPECT_TRUE(got == kTable[i]);
    EXPECT_EQ(got.blocks, kTable[i].blocks);
    // The columns must add up to the total, which proves that no block slipped through countRoom
    // unsorted. reversedSwitches is left out on purpose: those blocks are in switches already, and
    // Room_C6_Lvl3 would come to 25 instead of its 24.
    EXPECT_EQ(got.staticSaws + got.lineH + got.lineV + got.circle + got.directionOnly + got.dashers + got.crushers +
                  got.machinegun + got.shotgun + got.lasergun + got.railH + got.railV + got.switches + got.circleMovers +
                  got.walkers + got.acidGuns + got.push0 + got.push1 + got.push2 + got.push3 + got.up + got.down,
              got.blocks)
        << "a block of a kind the table has no column for";
  }
}

// Adds up the rooms before the last two and compares the sums with fixed totals. Where the row
// test points at a single room, this one catches a table and a manifest that were changed together
// without keeping the overall numbers. A deliberate change of a played room has to update the row
// and these totals.
TEST(LevelManifest, PlayedRoomsAddUpToTheTotalsByKind) {
  std::vector<json> rs = rooms();
  // The loop below indexes up to kPlayedRooms without looking at the size again.
  ASSERT_GE(rs.size(), static_cast<std::size_t>(kPlayedRooms));
  std::map<std::string, int> got;
  for (int i = 0; i < kPlayedRooms; ++i) {
    RoomRow c = countRoom(rs[i]);
    // operator[] starts a new key at 0, and += creates the key even when it adds nothing. All 17
    // keys therefore exist after the first room, and a kind that vanished would show as 0 and not
    // as a missing entry.
    got["blocks"] += c.blocks;
    got["static"] += c.staticSaws;
    got["H"] += c.lineH;
    got["V"] += c.lineV;
    got["circle"] += c.circle;
    got["direction"] += c.directionOnly;
    got["dasher"] += c.dashers;
    got["crusher"] += c.crushers;
    // The three guns are joined here; their split of 11, 3 and 4 is checked in
    // PlayedRoomsUseEachValueAsOftenAsTheLevelsDo.
    got["gun"] += c.machinegun + c.shotgun + c.lasergun;
    got["railH"] += c.railH;
    got["railV"] += c.railV;
    got["switch"] += c.switches;
    got["circleMover"] += c.circleMovers;
    got["push"] += c.push0 + c.push1 + c.push2 + c.push3;
    got["gravity"] += c.up + c.down;
    got["walker"] += c.walkers;
    got["acid"] += c.acidGuns;
  }
  // The sixteen parts add up to the 967 of "blocks". When one is edited, "blocks" has to follow by
  // the same amount, and so does the count at the end of EveryValueIsOneItsKindAccepts.
  const std::map<std::string, int> want = {
      {"blocks", 967}, {"static", 546},    {"H", 32},       {"V", 53},      {"circle", 67},  {"direction", 54},
      {"dasher", 51},  {"crusher", 30},    {"gun", 18},     {"railH", 8},   {"railV", 11},   {"switch", 9},
      {"circleMover", 2}, {"push", 33},    {"gravity", 50}, {"walker", 2},  {"acid", 1}};
  // Compares whole maps, so a failure prints both sides with all their keys at once.
  EXPECT_EQ(got, want);
}

// Every block carries exactly the fields of its kind, each within the values the objects accept.
TEST(LevelManifest, EveryValueIsOneItsKindAccepts) {
  // Has to be asked before num reads the field: on a const block operator[] must not be given a
  // missing key, and a value that is no number would throw. within and oneOf keep that order
  // through the short circuit of &&.
  auto isNum = [](const json& b, const char* f) { return b.contains(f) && b[f].is_number(); };
  auto num = [](const json& b, const char* f) { return b[f].get<double>(); };
  // Both ends belong to the range. The slack of 1e-9 only forgives rounding at the ends; 8.8
  // against an upper limit of 8.7 still fails.
  auto within = [&](const json& b, const char* f, double lo, double hi) {
    return isNum(b, f) && num(b, f) >= lo - 1e-9 && num(b, f) <= hi + 1e-9;
  };
  // Compares doubles exactly. That works because the decimal text in the manifest and the literal
  // here, 4.7 for example, are read to the same double; a value that was calculated could miss by
  // a rounding error.
  auto oneOf = [&](const json& b, const char* f, std::initializer_list<double> set) {
    return isNum(b, f) && std::find(set.begin(), set.end(), num(b, f)) != set.end();
  };
  // Collects the field names alone. Comparing them as a set finds missing and surplus fields in
  // one step, whatever order they were written in.
  auto fields = [](const json& b) {
    std::set<std::string> s;
    for (auto it = b.begin(); it != b.end(); ++it) s.insert(it.key());
    return s;
  };
  using Set = std::set<std::string>;
  // Guards against a test that passes because it looped over nothing: with an unreadable manifest
  // it stays 0 and the last check fails.
  int checked = 0;
  for (const json& room : rooms()) {
    int index = 0;
    for (const json& b : room["blocks"]) {
      // Names the room, the position and the full text of the block in each failure below, which
      // would otherwise show only a false condition.
      SCOPED_TRACE(room.value("room", "") + " block " + std::to_string(index++) + ": " + b.dump());
      // Stops before kindOf, whose value() call throws on anything that is not an object.
      ASSERT_TRUE(b.is_object());
      const std::string k = kindOf(b);
      // A working copy that shrinks: "kind" and the optional fields are erased as they are
      // recognised, and what is left must equal the mandatory fields of the kind. An optional
      // field therefore has to be erased before the EXPECT_EQ of its branch.
      Set f = fields(b);
      f.erase("kind");
      if (k == "Obj_Sierra") {
        // erase returns how many keys it removed, 0 or 1, so this line both takes "depth" out of
        // the set and remembers that it was there.
        bool hasDepth = f.erase("depth") > 0;
        if (isStaticSaw(b)) {
          EXPECT_EQ(f, (Set{"Mode"}));
          if (hasDepth) {
            // The depths allowed differ by the sort of saw: -50, 0 and 1 here, 1, 2 and 3 for a
            // circle saw.
            EXPECT_TRUE(oneOf(b, "depth", {-50, 0, 1}));
          }
        } else if (isSaw(b, "H") || isSaw(b, "V")) {
          const bool h = isSaw(b, "H");
          // Line saws take no depth. It was already erased from f, so the comparison of the fields
          // could no longer notice it.
          EXPECT_FALSE(hasDepth);
          // Written with + so that both erases run; || would stop after the first and leave "p2"
          // in the set, failing the comparison below for a correct block. One end alone also sets
          // track, and the loop over both names then fails on the one that is missing.
          bool track = f.erase("p1") + f.erase("p2") > 0;
          EXPECT_EQ(f, (Set{"Mode", "Direction", "Speed"}));
          // Each direction has its own limits, and they are the extremes the levels really use: 2
          // and 8.7 for horizontal saws, 1.8 and 8.8 for vertical ones.
          EXPECT_TRUE(h ? within(b, "Speed", 2, 8.7) : within(b, "Speed", 1.8, 8.8));
          if (track) {
            // Each end is checked by itself and no order is asked for, because a track may run
            // backwards: the saw in Room_C6_Lvl2 goes from 3665 to 2959.
            for (const char* p : {"p1", "p2"}) EXPECT_TRUE(h ? within(b, p, -26, 6800) : within(b, p, -46, 1225)) << p;
          }
        } else {
          // Only circle saws are left at this point. A saw with an unknown Mode or Direction ends
          // the test here, before it is judged by fields it doesn't have.
          ASSERT_TRUE(isSaw(b, "Circle"));
          EXPECT_EQ(f, (Set{"Mode", "Direction", "R", "Angle"}));
          EXPECT_TRUE(within(b, "R", 25, 200));
          // The range passes through zero, so zero is excluded separately; the sign tells which
          // way the saw turns. The && keeps num from reading a field that within found missing.
          EXPECT_TRUE(within(b, "Angle", -4, 6) && num(b, "Angle") != 0);
          if (hasDepth) {
            EXPECT_TRUE(oneOf(b, "depth", {1, 2, 3}));
          }
        }
      } else if (isDirectionOnly(b)) {
        EXPECT_EQ(f, (Set{"direction"}));
        // Angles are kept as written and not brought into 0 to 360: -40 is accepted, while the
        // equivalent 320 is not.
        EXPECT_TRUE(within(b, "direction", -40, 310));
      } else if (k == "Obj_Enemy5") {
        EXPECT_EQ(f, (Set{"direction", "InitialSpeed", "ChangeTime", "AngleJump"}));
        // Dashers face along an axis only, unlike the direction-only kinds, which may take angles
        // in between.
        EXPECT_TRUE(oneOf(b, "direction", {0, 90, 180, 270}));
        EXPECT_TRUE(oneOf(b, "InitialSpeed", {5, 6, 7, 8, 9, 10, 12, 15}));
        EXPECT_TRUE(oneOf(b, "ChangeTime", {2, 5, 6, 7, 8, 10, 15, 20, 30, 45}));
        EXPECT_TRUE(oneOf(b, "AngleJump", {90, -90, 180, -180}));
      } else if (k == "Obj_Enemy8") {
        EXPECT_EQ(f, (Set{"MovSpeed"}));
        EXPECT_TRUE(oneOf(b, "MovSpeed", {4, 6, 10, 12}));
      } else if (k == "Obj_GunGive") {
        EXPECT_EQ(f, (Set{"Gun"}));
        const std::string g = b.value("Gun", "");
        EXPECT_TRUE(g == "machinegun" || g == "shotgun" || g == "lasergun");
      } else if (k == "oRailMoverH") {
        EXPECT_EQ(f, (Set{"vx"}));
        // A rail mover may start either way, so the range has both signs and zero is ruled out by
        // hand. The vertical movers need no such exception, as their range lies wholly above zero.
        EXPECT_TRUE(within(b, "vx", -3.7, 4) && num(b, "vx") != 0);
      } else if (k == "oRailMoverV") {
        EXPECT_EQ(f, (Set{"vy"}));
        EXPECT_TRUE(within(b, "vy", 2.8, 3.8));
      } else if (k == "oSwitchMoverH" || k == "oSwitchMoverV") {
        // The field is optional and stands only on movers that start reversed. With no "frame" the
        // erase returns 0 and nothing more is asked; an explicit 0 fails.
        if (f.erase("frame")) {
          EXPECT_TRUE(oneOf(b, "frame", {1}));
        }
        EXPECT_EQ(f, (Set{"spd"}));
        EXPECT_TRUE(oneOf(b, "spd", {4, 4.7, 5}));
      } else if (k == "oCircleMover") {
        EXPECT_EQ(f, (Set{"radius", "spd"}));
        EXPECT_TRUE(oneOf(b, "radius", {45, 52}));
        EXPECT_TRUE(oneOf(b, "spd", {3, 3.5}));
      } else if (k == "oPushBlock") {
        EXPECT_EQ(f, (Set{"Type"}));
        // oneOf compares as double and would let 1.0 pass, so the integer type is demanded as
        // well.
        EXPECT_TRUE(b["Type"].is_number_integer() && oneOf(b, "Type", {0, 1, 2, 3}));
      } else if (k == "Obj_GravityChange") {
        EXPECT_EQ(f, (Set{"Type"}));
        const std::string t = b.value("Type", "");
        EXPECT_TRUE(t == "Up" || t == "Down");
      } else if (k == "Obj_Enemy0") {
        EXPECT_EQ(f, (Set{"dir"}));
        EXPECT_TRUE(oneOf(b, "dir", {1}));
      } else if (k == "Obj_AcidGun") {
        EXPECT_EQ(f, (Set{"mirror"}));
        EXPECT_TRUE(oneOf(b, "mirror", {1}));
      } else {
        // Records the failure and carries on, so one run lists each unknown block, and the block
        // still counts in checked.
        ADD_FAILURE() << "unknown kind";
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 987);  // the played rooms' 967 and the last room's 20
}

using Tally = std::map<double, int>;
// Counts how often each number occurs in one field among the blocks that pred accepts. Blocks
// without the field, or with something other than a number in it, are left out silently, so the
// counts are complete only if they add up to the number of blocks of that kind. Keys are doubles,
// so 7 and 7.0 in the manifest fall on the same entry.
template <class Pred>
Tally tally(const std::vector<json>& blocks, Pred pred, const char* field) {
  Tally t;
  for (const json& b : blocks)
    if (pred(b) && b.contains(field) && b[field].is_number()) ++t[b[field].get<double>()];
  return t;
}

// Holds the spread of values and not only their limits. The expected tallies tie in with the
// totals by kind: a played block that is added, removed or altered usually changes a number here
// and one there.
TEST(LevelManifest, PlayedRoomsUseEachValueAsOftenAsTheLevelsDo) {
  const std::vector<json> all = blocksOfPlayedRooms();
  // Builds a predicate for one kind. It captures the pointer and not a copy of the text, which is
  // fine for the string literals passed below, as they live as long as the program.
  auto kind = [](const char* k) { return [k](const json& b) { return kindOf(b) == k; }; };
  auto circle = [](const json& b) { return isSaw(b, "Circle"); };

  // The counts 24 + 17 + 8 + 2 give the 51 dashers of the totals, so none lacks a direction. The
  // turns in the next line, 34 + 16 + 1, give 51 as well.
  EXPECT_EQ(tally(all, kind("Obj_Enemy5"), "direction"), (Tally{{90, 24}, {270, 17}, {0, 8}, {180, 2}}));
  EXPECT_EQ(tally(all, kind("Obj_Enemy5"), "AngleJump"), (Tally{{180, 34}, {90, 16}, {-90, 1}}));
  std::map<std::string, int> guns, gravity;
  // Gun and the gravity Type are strings, which tally leaves out, so they are counted by hand.
  for (const json& b : all) {
    if (kindOf(b) == "Obj_GunGive") ++guns[b.value("Gun", "")];
    if (kindOf(b) == "Obj_GravityChange") ++gravity[b.value("Type", "")];
  }
  EXPECT_EQ(guns, (std::map<std::string, int>{{"machinegun", 11}, {"shotgun", 3}, {"lasergun", 4}}));
  EXPECT_EQ(gravity, (std::map<std::string, int>{{"Up", 24}, {"Down", 26}}));
  // Type is a number for push blocks, so tally serves here: 17 + 7 + 7 + 2 are the 33 push blocks.
  EXPECT_EQ(tally(all, kind("oPushBlock"), "Type"), (Tally{{0, 17}, {1, 7}, {2, 7}, {3, 2}}));

  int clockwise = 0, counterClockwise = 0;
  // Sums the tally by sign: negative angles turn clockwise, the others counter-clockwise. Together
  // 42 + 25 make the 67 circle saws. A zero would land among the counter-clockwise ones, but the
  // value test rules it out.
  for (const auto& [angle, n] : tally(all, circle, "Angle")) (angle < 0 ? clockwise : counterClockwise) += n;
  EXPECT_EQ(counterClockwise, 42);
  EXPECT_EQ(clockwise, 25);

  // Drawing depths: on seven static saws and four circle saws, nowhere else.
  int staticDepths = 0, circleDepths = 0, otherDepths = 0;
  // The nested conditional picks one of the three counters itself and not its value, so the ++ in
  // front raises the chosen one.
  for (const json& b : all)
    if (b.contains("depth")) ++(isStaticSaw(b) ? staticDepths : isSaw(b, "Circle") ? circleDepths : otherDepths);
  EXPECT_EQ(staticDepths, 7);
  EXPECT_EQ(circleDepths, 4);
  EXPECT_EQ(otherDepths, 0);

  // The blocks that only turn a turret or a crawler: 28 distinct directions, 270 the most used
  // (6), then 70 (4); every one of the five kinds placed at least twice.
  Tally directions = tally(all, isDirectionOnly, "direction");
  // The size has to be checked before the lookups that follow, because operator[] adds an entry of
  // 0 for a direction that is absent and would change the count.
  EXPECT_EQ(directions.size(), 28u);
  EXPECT_EQ(directions[270], 6);
  EXPECT_EQ(directions[70], 4);
  for (const auto& [d, n] : directions)
    if (d != 270 && d != 70) {
      // Keeps 270 and 70 the two most used: the other 26 directions share the remaining 54 - 6 - 4
      // = 44 blocks, at most three apiece.
      EXPECT_LT(n, 4) << d;
    }
  // A map is sorted by key, so its first entry is the smallest direction and its last the largest.
  EXPECT_EQ(directions.begin()->first, -40);
  EXPECT_EQ(directions.rbegin()->first, 310);
  std::map<std::string, int> placed;
  for (const json& b : all)
    if (isDirectionOnly(b)) ++placed[kindOf(b)];
  // Equal to the size of the set in isDirectionOnly, so each of its kinds occurs in a played room.
  // The loop after it could not report an absent kind, as that would have no entry.
  EXPECT_EQ(placed.size(), 5u);
  for (const auto& [k, n] : placed) EXPECT_GE(n, 2) << k;

  // Switch movers: three of the nine start reversed; every speed of the set is used.
  int reversed = 0;
  std::set<double> switchSpeeds;
  for (const json& b : all)
    if (kindOf(b) == "oSwitchMoverH" || kindOf(b) == "oSwitchMoverV") {
      reversed += b.contains("frame") ? 1 : 0;
      // A mover without "spd" would enter the set as 0 and break the comparison below, so it can't
      // go unnoticed.
      switchSpeeds.insert(b.value("spd", 0.0));
    }
  EXPECT_EQ(reversed, 3);
  EXPECT_EQ(switchSpeeds, (std::set<double>{4, 4.7, 5}));
}

// The values the levels hold once only, or only in the rooms named here.
TEST(LevelManifest, ExtremeValuesStandInTheirRooms) {
  // Each case finds the played blocks that meet a condition and compares the rooms they stand in.
  // This pins a rare value to its place, where the tallies above would accept it in another room.
  std::vector<json> rs = rooms();
  struct Extreme {
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    bool (*match)(const json&);
    // A multiset with one entry for each matching block, so a room is listed as often as it holds
    // such a block. "Room_C5_Lvl8" stands six times under the fastest dasher because six dashers
    // there start at 15.
    std::multiset<std::string> rooms;
  };
  // The default given to value() in each condition is chosen not to match, so a block without the
  // field is never taken for an extreme. That is why the slowest saw uses 9.0, where the usual 0.0
  // would count as below 2.
  const Extreme cases[] = {
      {"rail mover starting leftward", [](const json& b) { return kindOf(b) == "oRailMoverH" && b.value("vx", 0.0) < 0; },
       {"Room_C6_Lvl5"}},
      {"circle saw of R 25", [](const json& b) { return isSaw(b, "Circle") && b.value("R", 0.0) == 25; }, {"Room_C6_Lvl9"}},
      {"circle saw of R 200", [](const json& b) { return isSaw(b, "Circle") && b.value("R", 0.0) == 200; },
       {"Room_C3_Lvl1", "Room_C5_Lvl4", "Room_C7_Lvl4"}},
      {"circle saw of Angle -4", [](const json& b) { return isSaw(b, "Circle") && b.value("Angle", 0.0) == -4; },
       {"Room_C6_Lvl10", "Room_C6_Lvl10"}},
      {"circle saw of Angle 6", [](const json& b) { return isSaw(b, "Circle") && b.value("Angle", 0.0) == 6; },
       {"Room_C3_Lvl1", "Room_C5_Lvl8"}},
      {"slowest line saw", [](const json& b) { return isSaw(b, "V") && b.value("Speed", 9.0) < 2; },
       {"Room_C3_Lvl9", "Room_C3_Lvl9", "Room_C3_Lvl9"}},
      {"fastest line saw", [](const json& b) { return (isSaw(b, "V") || isSaw(b, "H")) && b.value("Speed", 0.0) > 8.7; },
       {"Room_C6_Lvl3", "Room_C6_Lvl3", "Room_C6_Lvl3"}},
      {"horizontal saw at 2", [](const json& b) { return isSaw(b, "H") && b.value("Speed", 0.0) == 2; }, {"Room_C2_Lvl1"}},
      {"horizontal saw at 8.7", [](const json& b) { return isSaw(b, "H") && b.value("Speed", 0.0) == 8.7; }, {"Room_C6_Lvl2"}},
      {"direction -40", [](const json& b) { return isDirectionOnly(b) && b.value("direction", 0.0) == -40; }, {"Room_C4_Lvl7"}},
      {"direction 310", [](const json& b) { return isDirectionOnly(b) && b.value("direction", 0.0) == 310; }, {"Room_C3_Lvl4"}},
      {"fastest dasher", [](const json& b) { return kindOf(b) == "Obj_Enemy5" && b.value("InitialSpeed", 0.0) == 15; },
       {"Room_C5_Lvl8", "Room_C5_Lvl8", "Room_C5_Lvl8", "Room_C5_Lvl8", "Room_C5_Lvl8", "Room_C5_Lvl8"}},
      {"longest dasher pause", [](const json& b) { return kindOf(b) == "Obj_Enemy5" && b.value("ChangeTime", 0.0) == 45; },
       {"Room_C5_Lvl8", "Room_C6_Lvl8"}},
      {"dasher turning clockwise", [](const json& b) { return kindOf(b) == "Obj_Enemy5" && b.value("AngleJump", 0.0) == -90; },
       {"Room_C6_Lvl4"}},
      {"mirrored acid gun", [](const json& b) { return kindOf(b) == "Obj_AcidGun"; }, {"Room_C8_Lvl4"}},
  };
  // The rooms are gathered in a sorted multiset, so neither the order of the blocks nor the order
  // in which a case names its rooms matters.
  for (const Extreme& e : cases) {
    std::multiset<std::string> got;
    for (int i = 0; i < kPlayedRooms && i < static_cast<int>(rs.size()); ++i)
      for (const json& b : rs[i]["blocks"])
        if (e.match(b)) got.insert(rs[i].value("room", ""));
    EXPECT_EQ(got, e.rooms) << e.what;
  }
}

// A line saw's track is given only where the level fixes it; elsewhere the generator draws it.
TEST(LevelManifest, LineSawTracksAreGivenExactlyWhereTheLevelsFixThem) {
  // One given track with the saw it belongs to. Room, direction and speed are part of the key, so
  // a right track on the wrong saw doesn't pass.
  struct Track {
    std::string room, direction;
    double speed, p1, p2;
    // Supplies the < that the multiset sorts by and the == of the final comparison, both going
    // through the members in order.
    auto operator<=>(const Track&) const = default;
  };
  // Repeated entries are meant: Room_C2_Lvl1 has four vertical saws with the same speed and track,
  // and dropping one of the four lines would fail the test. Adding or removing a p1 and p2 pair in
  // the manifest calls for the same change here.
  std::multiset<Track> want = {
      {"Room_C2_Lvl1", "H", 7.1, 214, 713},   {"Room_C2_Lvl1", "H", 2, 1082, 1296},
      {"Room_C2_Lvl1", "H", 8, 1408, 1775},   {"Room_C2_Lvl1", "V", 4.5, -46, 377},
      {"Room_C2_Lvl1", "V", 7, 270, 546},     {"Room_C2_Lvl1", "V", 7, 270, 546},
      {"Room_C2_Lvl1", "V", 7, 270, 546},     {"Room_C2_Lvl1", "V", 7, 270, 546},
      {"Room_C3_Lvl1", "V", 5, 198, 376},     {"Room_C3_Lvl1", "V", 5, 198, 376},
      {"Room_C3_Lvl2", "H", 5.6, 3077, 3600}, {"Room_C3_Lvl2", "V", 3, 151, 426},
      {"Room_C3_Lvl2", "V", 3, 151, 426},     {"Room_C3_Lvl2", "V", 3, 151, 426},
      {"Room_C3_Lvl2", "V", 3, 151, 426},     {"Room_C3_Lvl9", "V", 1.8, 166, 425},
      {"Room_C3_Lvl9", "V", 1.8, 166, 425},   {"Room_C3_Lvl9", "V", 1.8, 166, 425},
      {"Room_C6_Lvl2", "H", 8.7, 3665, 2959}, {"Room_C6_Lvl3", "V", 8.8, 118, 585},
      {"Room_C6_Lvl3", "V", 8.8, 118, 585},   {"Room_C6_Lvl3", "V", 8.8, 118, 585},
      {"Room_C7_Lvl7", "H", 6, 5253, 6800},   {"Room_C7_Lvl7", "H", 6, 5253, 6800},
      {"Room_C8_Lvl2", "H", 6.6, 3632, 4272},
  };
  std::multiset<Track> got;
  // Goes through all the rooms and not just the played ones, so a track in the last two would turn
  // up as an unexpected entry.
  for (const json& room : rooms()) {
    // Starts afresh in each room, far below the lowest track end in use, so the first horizontal
    // track passes whatever its position.
    double lastX = -1e9;
    for (const json& b : room["blocks"]) {
      // Looks at the fields and not at the kind, so a track on anything other than a line saw is
      // collected too and spoils the comparison.
      if (!b.contains("p1") && !b.contains("p2")) continue;
      // One end without the other is an error, and the next statement reads both without checking.
      ASSERT_TRUE(b.contains("p1") && b.contains("p2")) << b.dump();
      Track t{room.value("room", ""), b.value("Direction", ""), b.value("Speed", 0.0), b["p1"].get<double>(),
              b["p2"].get<double>()};
      got.insert(t);
      // Vertical saws are left out, as the ends of their tracks say nothing about where they stand
      // from left to right.
      if (t.direction == "H") {  // placed left to right where their tracks lie
        // The left end counts, whichever field holds it: 2959 for the track from 3665 to 2959.
        // Equal positions are allowed, as the two saws of Room_C7_Lvl7 share 5253.
        EXPECT_GE(std::min(t.p1, t.p2), lastX) << t.room;
        lastX = std::min(t.p1, t.p2);
      }
    }
  }
  EXPECT_EQ(got, want);
}

// Gravity switches start with "Up" and alternate as far as a room's counts allow; the extra
// switches of one side come last.
TEST(LevelManifest, GravitySwitchesAlternateFromUp) {
  // Builds the expected order from the room's own counts, so this checks only the order of the
  // switches; how many there are is the table's business. A room without any compares two empty
  // lists and passes.
  for (const json& room : rooms()) {
    std::vector<std::string> got;
    for (const json& b : room["blocks"])
      if (kindOf(b) == "Obj_GravityChange") got.push_back(b.value("Type", ""));
    int ups = static_cast<int>(std::count(got.begin(), got.end(), "Up"));
    // Whatever is not "Up" counts as down. A misspelt Type would still be caught, since the
    // expected list says "Down" in its place.
    int downs = static_cast<int>(got.size()) - ups;
    std::vector<std::string> want;
    // Takes one from each side in turn until both are used up. With 1 up and 2 down, as in
    // Room_C8_Lvl4, the first pass gives Up, Down and the second only Down. The side that ran out
    // falls below zero, which is harmless as the tests only ask for more than zero.
    while (ups > 0 || downs > 0) {
      if (ups-- > 0) want.push_back("Up");
      if (downs-- > 0) want.push_back("Down");
    }
    EXPECT_EQ(got, want) << room.value("room", "");
  }
  // The loop above passes on an empty manifest, so one known room is looked up to show that there
  // were switches to check. The list is kept in a variable because roomNamed returns a pointer
  // into it.
  const std::vector<json> rs = rooms();
  const json* c6l5 = roomNamed(rs, "Room_C6_Lvl5");
  ASSERT_NE(c6l5, nullptr);
  EXPECT_EQ(countRoom(*c6l5).up, 5);
}

// Compares a whole room with its blocks written out, in order. Both sides are compared as parsed
// JSON, so spacing and the order of the fields don't matter, while a missing or extra field does.
// The ASSERTs leave only this helper and not the calling test.
void expectRoomBlocks(const char* name, const std::vector<const char*>& want) {
  SCOPED_TRACE(name);
  std::vector<json> rs = rooms();
  const json* room = roomNamed(rs, name);
  ASSERT_NE(room, nullptr);
  const json& got = (*room)["blocks"];
  // Checked first so that got[i] stays within the array for each expected block.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], json::parse(want[i])) << "block " << i;
}

// The one room whose moving saws all carry a fixed track in a mix of both directions: 8 static, 3
// horizontal and 5 vertical saws make its 16 blocks. The same eight tracks are listed in the track
// test, so a change has to be made in both.
TEST(LevelManifest, FirstSawLevelValueByValue) {
  expectRoomBlocks("Room_C2_Lvl1", {
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Sierra", "Mode": "Move", "Direction": "H", "Speed": 7.1, "p1": 214, "p2": 713})",
      R"({"kind": "Obj_Sierra", "Mode": "Move", "Direction": "V", "Speed": 4.5, "p1": -46, "p2": 377})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Sierra", "Mode": "Move", "Direction": "V", "Speed": 7, "p1": 270, "p2": 546})",
      R"({"kind": "Obj_Sierra", "Mode": "Move", "Direction": "H", "Speed": 2, "p1": 1082, "p2": 1296})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Sierra", "Mode": "Move", "Direction": "H", "Speed": 8, "p1": 1408, "p2": 1775})",
      R"({"kind": "Obj_Sierra", "Mode": "Move", "Direction": "V", "Speed": 7, "p1": 270, "p2": 546})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Sierra", "Mode": "Move", "Direction": "V", "Speed": 7, "p1": 270, "p2": 546})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Sierra", "Mode": "Move", "Direction": "V", "Speed": 7, "p1": 270, "p2": 546})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
  });
}

// Covers 21 blocks: 14 dashers, 5 static saws, a circle saw and a horizontal saw. That last one
// has a Speed but no p1 and p2, so its track is not fixed here.
TEST(LevelManifest, FirstDasherLevelValueByValue) {
  expectRoomBlocks("Room_C5_Lvl5", {
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy5", "direction": 270, "InitialSpeed": 5, "ChangeTime": 10, "AngleJump": 90})",
      R"({"kind": "Obj_Enemy5", "direction": 270, "InitialSpeed": 5, "ChangeTime": 10, "AngleJump": 90})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy5", "direction": 270, "InitialSpeed": 5, "ChangeTime": 2, "AngleJump": 180})",
      R"({"kind": "Obj_Enemy5", "direction": 270, "InitialSpeed": 5, "ChangeTime": 2, "AngleJump": 180})",
      R"({"kind": "Obj_Enemy5", "direction": 270, "InitialSpeed": 5, "ChangeTime": 2, "AngleJump": 90})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy5", "direction": 0, "InitialSpeed": 6, "ChangeTime": 10, "AngleJump": 180})",
      R"({"kind": "Obj_Sierra", "Mode": "Move", "Direction": "H", "Speed": 4.9})",
      R"({"kind": "Obj_Enemy5", "direction": 0, "InitialSpeed": 5, "ChangeTime": 10, "AngleJump": 180})",
      R"({"kind": "Obj_Sierra", "Mode": "Move", "Direction": "Circle", "R": 135, "Angle": 2})",
      R"({"kind": "Obj_Enemy5", "direction": 0, "InitialSpeed": 5, "ChangeTime": 10, "AngleJump": 180})",
      R"({"kind": "Obj_Enemy5", "direction": 0, "InitialSpeed": 12, "ChangeTime": 2, "AngleJump": 180})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy5", "direction": 0, "InitialSpeed": 12, "ChangeTime": 2, "AngleJump": 180})",
      R"({"kind": "Obj_Enemy5", "direction": 90, "InitialSpeed": 10, "ChangeTime": 2, "AngleJump": 180})",
      R"({"kind": "Obj_Enemy5", "direction": 90, "InitialSpeed": 10, "ChangeTime": 2, "AngleJump": 180})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy5", "direction": 90, "InitialSpeed": 10, "ChangeTime": 2, "AngleJump": 180})",
      R"({"kind": "Obj_Enemy5", "direction": 90, "InitialSpeed": 5, "ChangeTime": 20, "AngleJump": 180})",
  });
}

// Covers 37 blocks, 18 of them crushers whose MovSpeed never falls along the room: four at 4, four
// at 6, eight at 10 and two at 12. The tallies don't look at MovSpeed, so this list is what holds
// the order and the numbers of those speeds.
TEST(LevelManifest, FirstCrusherLevelValueByValue) {
  expectRoomBlocks("Room_C7_Lvl3", {
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 4})",
      R"({"kind": "Obj_OjoAzul", "direction": 70})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 4})",
      R"({"kind": "oPushBlock", "Type": 0})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 4})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 4})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 6})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 6})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 6})",
      R"({"kind": "Obj_OjoRojo", "direction": 250})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 6})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 10})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 10})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 10})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 10})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 10})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 10})",
      R"({"kind": "Obj_Enemy3", "direction": 260})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 10})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 10})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 12})",
      R"({"kind": "Obj_Sierra", "Mode": ""})",
      R"({"kind": "Obj_Enemy8", "MovSpeed": 12})",
  });
}

}  // namespace
