// The content check refuses a room that makes its robot where it dies at once, and a level room
// that lacks what a level needs or places something far outside itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/room.h"
#include "engine/rooms/content_check.h"
#include "game/app/game.h"
#include "game/platformer/room_checks.h"
#include "game/platformer/player_fixture.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace {

using player_test::PlayerWorld;
using testing_support::RoomBuilder;

// Joins the log into one string for the failure messages; gtest evaluates what follows an EXPECT
// just when it fails.
std::string logText(engine::World& w) {
  std::string s;
  for (const auto& l : w.log().lines()) s += l + "\n";
  return s;
}

// A floor of blocks whose top row is y 320, from x 0 to 640; a robot standing on it is at y 312.
RoomBuilder floorRoom(const std::string& name = "Room_ReturnCheck") {
  RoomBuilder b(name);
  b.size(640, 360);
  // Twenty blocks (640 / 32) take instance numbers 0 to 19, so the first thing a test places after
  // them is instance 20, and the block at x 96 is instance 3. The expected messages spell these
  // numbers out: another floor would shift them.
  for (int x = 0; x < 640; x += 32) b.place("oBlock", x, 320);
  return b;
}

// One floor room with something added. The order in which place() puts things down sets their
// instance numbers, and refusal is matched as a part of the log, so a case may quote just the
// piece that matters.
struct ReturnCase {
  const char* name;
  std::function<void(RoomBuilder&)> place;
  const char* refusal;  // what the one problem says, or nullptr for a clear room
};

TEST(ReturnPlacesCheck, RefusesEveryPlaceWhereTheRobotIsMadeInsideWhatKillsIt) {
  const std::vector<ReturnCase> cases = {
      {"checkpoint over the floor",
       [](RoomBuilder& b) { b.place("Obj_CheckPointOff", 96, 288); }, nullptr},
      {"checkpoint buried in the floor",
       [](RoomBuilder& b) { b.place("Obj_CheckPointOff", 96, 320); },
       "CONTENT: Room_ReturnCheck: instance 20 (Obj_CheckPointOff): once it is passed, the robot comes back at (112, 336), inside instance 3 "
       "(oBlock), a solid: it is crushed there at once; move it into open space"},
      // The robot's box reaches 7 px below its point, which is 16 px below the checkpoint's corner.
      {"checkpoint whose robot only touches the floor",
       [](RoomBuilder& b) { b.place("Obj_CheckPointOff", 96, 296); }, nullptr},
      {"checkpoint whose robot sinks a pixel into the floor",
       [](RoomBuilder& b) { b.place("Obj_CheckPointOff", 96, 297); }, "(112, 313), inside instance 3 (oBlock)"},
      {"robot standing on the floor", [](RoomBuilder& b) { b.place("oPlayer", 112, 312); }, nullptr},
      {"robot on spikes",
       [](RoomBuilder& b) {
         b.place("Obj_Pinchos", 96, 304);
         b.place("oPlayer", 112, 312);
       },
       "CONTENT: Room_ReturnCheck: instance 21 (oPlayer): the robot starts at (112, 312), inside instance 20 (Obj_Pinchos), which kills it "
       "there at once"},
      {"robot beside spikes, edges touching",
       [](RoomBuilder& b) {
         // The spikes are 8 px right of the robot's point, where the two boxes share an edge
         // without overlapping: contact alone must not be refused.
         b.place("Obj_Pinchos", 120, 304);
         b.place("oPlayer", 112, 312);
       },
       nullptr},
      {"respawn point on retracted spikes that come out later",
       [](RoomBuilder& b) {
         // These spikes are refused although they start retracted, so the check can't go by
         // whether they kill at the moment they are made.
         b.place("Obj_PinchosSalir", 96, 304);
         b.place("Obj_Respawn", 112, 312);
       },
       "instance 21 (Obj_Respawn): the robot comes back at (112, 312), inside instance 20 (Obj_PinchosSalir)"},
      {"respawn point in a saw",
       [](RoomBuilder& b) {
         b.place("Obj_Sierra", 112, 300, {{"Mode", engine::Value(std::string())}});
         b.place("Obj_Respawn", 112, 312);
       },
       "inside instance 20 (Obj_Sierra), which kills it"},
      {"respawn point in a large push block",
       [](RoomBuilder& b) {
         // The robot's box ends at y 297 (290 + 7), well above the floor's top at 320, so a
         // refusal here has to come from the push block.
         b.place("oPushBlock", 112, 320, {{"Type", engine::Value(1.0)}});
         b.place("Obj_Respawn", 112, 290);
       },
       "inside instance 20 (oPushBlock), a solid"},
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    RoomBuilder b = floorRoom();
    c.place(b);
    const int problems = quorvel::checkReturnPlacesClear(w, b.build());
    EXPECT_EQ(problems, c.refusal ? 1 : 0) << logText(w);
    if (c.refusal) EXPECT_TRUE(w.log().contains(c.refusal)) << logText(w);
    EXPECT_EQ(w.instances().size(), 0u) << "what it placed to look is gone again";
  }
}

// Bad and clear places take turns in one room, which shows that the check goes on after its first
// problem and that a bad place doesn't spoil the next one.
TEST(ReturnPlacesCheck, NamesEveryBadPlaceOfARoomAndNothingElse) {
  PlayerWorld w;
  RoomBuilder b = floorRoom();
  b.place("oPlayer", 112, 330);            // 20: in the floor
  b.place("Obj_Respawn", 112, 312);        // 21: clear
  b.place("Obj_CheckPointOff", 300, 320);  // 22: in the floor
  b.place("Obj_CheckPointOff", 400, 288);  // 23: clear
  b.place("Obj_Enemy8", 560, 200, {{"MovSpeed", engine::Value(4.0)}});  // 24: a crusher near, facing the wall
  // The robot comes back 16 px right of and below a checkpoint's corner, so this one returns it to
  // (560, 200), exactly the crusher's own point.
  b.place("Obj_CheckPointOff", 544, 184);  // 25: inside the crusher
  EXPECT_EQ(quorvel::checkReturnPlacesClear(w, b.build()), 3) << logText(w);
  // The colon after the name pins the match to the instance a message is about; an obstacle is
  // named in the same form, as in "inside instance 3 (oBlock)".
  for (const char* who : {"instance 20 (oPlayer)", "instance 22 (Obj_CheckPointOff)", "instance 25 (Obj_CheckPointOff)"})
    EXPECT_TRUE(w.log().contains(std::string("Room_ReturnCheck: ") + who + ": ")) << who << "\n" << logText(w);
  EXPECT_FALSE(w.log().contains("instance 21 (Obj_Respawn)"));
  EXPECT_FALSE(w.log().contains("instance 23 (Obj_CheckPointOff)"));
  // The three problems themselves don't count here: they are logged at another severity than
  // Warning.
  EXPECT_EQ(w.log().countSeverity(engine::Severity::Warning), 0u) << "the crusher made to look says nothing\n"
                                                                   << logText(w);
}

// A level room as the level rooms are: a floor, a robot, its respawn point and a door.
RoomBuilder levelRoom(bool door = true, int robots = 1, bool respawn = true) {
  // The name makes this a level room: the same bare floor, when called Room_Fixture_Empty, is
  // asked for nothing at the end of the next test.
  RoomBuilder b = floorRoom("Room_C3_Lvl7");
  // With the default arguments the robot is instance 20, the respawn point 21 and the door 22, so
  // the next thing placed is 23. A second robot is instance 21, at x 176, and moves the others up
  // by one.
  for (int i = 0; i < robots; ++i) b.place("oPlayer", 112 + 64 * i, 312);
  if (respawn) b.place("Obj_Respawn", 112, 312);
  if (door) b.place("Obj_Door", 560, 320);
  return b;
}

TEST(LevelRoomCheck, ALevelRoomNeedsADoorOneRobotAndARespawnPoint) {
  struct Case {
    const char* name;
    RoomBuilder room;
    std::vector<std::string> refusals;
  };
  const std::vector<Case> cases = {
      {"complete", levelRoom(), {}},
      {"no door", levelRoom(false), {"Room_C3_Lvl7: the level room: has no door (Obj_Door) to leave it by"}},
      {"two robots", levelRoom(true, 2),
       {"Room_C3_Lvl7: instance 21 (oPlayer): a second robot: a level room places one (instance 20)"}},
      {"no robot, no respawn point, no door", levelRoom(false, 0, false),
       {"Room_C3_Lvl7: the level room: has no door", "Room_C3_Lvl7: the level room: has no robot (oPlayer)",
        "Room_C3_Lvl7: the level room: has no respawn point (Obj_Respawn)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    // The count is compared too, since finding the expected texts alone would not reveal an extra,
    // unwanted problem.
    EXPECT_EQ(quorvel::checkLevelRoomHolds(w, c.room.build()), static_cast<int>(c.refusals.size())) << logText(w);
    for (const std::string& r : c.refusals) EXPECT_TRUE(w.log().contains("CONTENT: " + r)) << r << "\n" << logText(w);
  }
  // Other rooms (the menus, the fixtures) need none of it.
  PlayerWorld w;
  EXPECT_EQ(quorvel::checkLevelRoomHolds(w, floorRoom("Room_Fixture_Empty").build()), 0);
}

TEST(LevelRoomCheck, RefusesWhatIsPlacedFurtherOutsideThanTheRoomsOwnSize) {
  // The room is 640 x 360: up to 640 px left or right of it, 360 above or below, is still fine.
  struct Case {
    double x, y;
    bool refused;
  };
  // The limits are inclusive: x may run from -640 to 1280 (640 + 640) and y from -360 to 720 (360
  // + 360); one pixel more is refused. -1e12 doesn't fit a 32-bit int, so the comparison has to
  // hold for such values too.
  const std::vector<Case> cases = {
      {-640, 100, false}, {-641, 100, true},  {1280, 100, false}, {1281, 100, true},  {100, -360, false},
      {100, -361, true},  {100, 720, false},  {100, 721, true},   {6e8, 100, true},   {100, -1e12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    PlayerWorld w;
    RoomBuilder b = levelRoom();
    b.place("Obj_Coin", c.x, c.y);  // instance 23
    EXPECT_EQ(quorvel::checkLevelRoomHolds(w, b.build()), c.refused ? 1 : 0) << logText(w);
    EXPECT_EQ(w.log().contains("Room_C3_Lvl7: instance 23 (Obj_Coin): placed at ("), c.refused) << logText(w);
    if (c.refused) EXPECT_TRUE(w.log().contains("further outside the room (640 x 360) than its own size"));
  }
}

TEST(LevelRoomCheck, TheContentCheckRunsBothOnEveryRoomAndListsEveryFault) {
  testing_support::TempDir dir;
  const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
  // checkContent gets a single directory, so the real sprites and sounds are copied next to the
  // made-up rooms folder, while the real rooms stay out of the count.
  for (const char* f : {"sprites", "sounds"})
    std::filesystem::copy(content + "/" + f, dir.path() + "/" + f, std::filesystem::copy_options::recursive);
  dir.write("rooms/order.txt", "Room_C2_Lvl4\n");
  // A floor of one block, a robot on it, a checkpoint buried in it, a second robot, no door, and
  // a screw far past the room's right edge.
  dir.write("rooms/Room_C2_Lvl4.tmj", R"({"type":"map","orientation":"orthogonal","width":20,"height":10,
      "tilewidth":32,"tileheight":32,"layers":[{"type":"objectgroup","name":"O","objects":[
      {"id":1,"type":"oBlock","x":96,"y":320,"point":true},
      {"id":2,"type":"oPlayer","x":112,"y":312,"point":true},
      {"id":3,"type":"Obj_Respawn","x":112,"y":312,"point":true},
      {"id":4,"type":"Obj_CheckPointOff","x":96,"y":320,"point":true},
      {"id":5,"type":"oPlayer","x":200,"y":312,"point":true},
      {"id":6,"type":"Obj_Coin","x":5000,"y":100,"point":true}]}]})");
  testing_support::TestWorld w;
  quorvel::registerGame(w);
  const engine::rooms::ContentReport r = engine::rooms::checkContent(w, dir.path());
  // A room read from a file is reported by its path and the map's object ids, not by room name and
  // instance number as in the tests above.
  const std::string file = dir.path() + "/rooms/Room_C2_Lvl4.tmj: ";
  // The checkpoint at (96, 320) returns the robot to (112, 336). The map is 20 x 10 tiles of 32
  // px, so 640 x 320, and x 5000 is past the limit of 1280. Object 5 is listed twice: as a second
  // robot, and as one placed after the respawn point.
  const std::vector<std::string> want = {
      file + "object 4 (Obj_CheckPointOff): once it is passed, the robot comes back at (112, 336), inside object 1 "
             "(oBlock), a solid",
      file + "object 5 (oPlayer): a second robot: a level room places one (object 2)",
      file + "object 6 (Obj_Coin): placed at (5000, 100), further outside the room (640 x 320) than its own size",
      file + "the level room: has no door (Obj_Door)",
      file + "object 5: the robot (oPlayer) comes after the respawn point object 3",
  };
  for (const std::string& m : want) EXPECT_TRUE(w.log().contains("CONTENT: " + m)) << m << "\n" << logText(w);
  EXPECT_EQ(r.problems, static_cast<int>(want.size())) << logText(w);
  EXPECT_EQ(r.rooms, 1);
}

}  // namespace
