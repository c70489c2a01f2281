// The parameter blocks a level room must give the kinds that have no defaults, checked when the
// room loads: a good block loads, a bad one refuses the room with the room, the instance and the
// field named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rooms/content_check.h"
#include "engine/rooms/rooms.h"
#include "game/app/game.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// One custom property of a map object. The value is pasted into the JSON as it stands, so a text
// has to bring its own quotes; str() adds them.
struct Prop {
  std::string name, type, value;  // value as JSON
};

// Builds one map object as JSON, a point at (64, 64). Nothing is escaped, so kind and property
// names must hold no quotes or backslashes. Without props the object still carries an empty
// "properties" array, which is how the cases for a missing block are made.
std::string object(int id, const std::string& kind, const std::vector<Prop>& props, double rotation = 0) {
  std::string s = R"({"id":)" + std::to_string(id) + R"(,"type":")" + kind + R"(","x":64,"y":64,"point":true,"rotation":)" +
                  std::to_string(rotation) + R"(,"properties":[)";
  for (std::size_t i = 0; i < props.size(); ++i) {
    // The comma goes before every property but the first, as JSON allows none after the last.
    if (i) s += ",";
    s += R"({"name":")" + props[i].name + R"(","type":")" + props[i].type + R"(","value":)" + props[i].value + "}";
  }
  return s + "]}";
}

// Wraps the objects in a map of 10 x 10 tiles with a single layer. Several objects must come
// already joined by commas. The layer's name, "Objects", turns up again in the messages the tests
// expect.
std::string room(const std::string& objects) {
  return R"({"type":"map","orientation":"orthogonal","width":10,"height":10,"tilewidth":32,"tileheight":32,
    "layers":[{"type":"objectgroup","name":"Objects","objects":[)" +
         objects + "]}]}";
}

Prop str(const std::string& name, const std::string& v) { return {name, "string", "\"" + v + "\""}; }
// std::to_string writes six decimals, so 8.8 goes in as 8.800000 and a whole number such as 2 as
// 2.000000, still under the type "float".
Prop num(const std::string& name, double v) { return {name, "float", std::to_string(v)}; }
Prop integer(const std::string& name, int v) { return {name, "int", std::to_string(v)}; }

// Joins the log into one text, printed when an expectation fails so that the loader's own reason
// is seen.
std::string logText(engine::World& w) {
  std::string s;
  for (const auto& l : w.log().lines()) s += l + "\n";
  return s;
}

TEST(RoomBlocks, GoodBlocksLoad) {
  struct Case {
    const char* what;
    std::string kind;
    std::vector<Prop> props;
    // Last and defaulted, so that only the rows about turned kinds need to give it.
    double rotation = 0;
  };
  // Each row gives just the fields its choice calls for: a static saw has no Direction, a line saw
  // adds Speed, p1 and p2, a circle saw R and Angle. The vertical saw runs from 1225 to -46, so p1
  // may be the larger end and a track may reach outside the room.
  const std::vector<Case> cases = {
      {"static saw", "Obj_Sierra", {str("Mode", "")}},
      {"static saw with a depth", "Obj_Sierra", {str("Mode", ""), num("depth", -50)}},
      {"line saw H", "Obj_Sierra", {str("Mode", "Move"), str("Direction", "H"), num("Speed", 2), num("p1", -26), num("p2", 6800)}},
      {"line saw V", "Obj_Sierra", {str("Mode", "Move"), str("Direction", "V"), num("Speed", 8.8), num("p1", 1225), num("p2", -46)}},
      {"circle saw", "Obj_Sierra", {str("Mode", "Move"), str("Direction", "Circle"), num("R", 200), num("Angle", -4)}},
      {"machine gun", "Obj_GunGive", {str("Gun", "machinegun")}},
      {"shotgun", "Obj_GunGive", {str("Gun", "shotgun")}},
      {"laser gun", "Obj_GunGive", {str("Gun", "lasergun")}},
      {"push block 0", "oPushBlock", {integer("Type", 0)}},
      {"push block 3", "oPushBlock", {integer("Type", 3)}},
      {"gravity switch up", "Obj_GravityChange", {str("Type", "Up")}},
      {"gravity switch down", "Obj_GravityChange", {str("Type", "Down")}},
      {"arrow shooter turned", "Obj_ArrowShooter", {}, 270},
      {"launcher turned", "Obj_MisilLauncher", {}, 90},
      {"alpha launcher", "Obj_MisilLauncherAlpha", {}, 180},
      {"spikes, lava, marker", "Obj_PinchosSalir", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each row keeps the log to that row alone; a shared one would carry lines
    // over from earlier rows.
    TestWorld w;
    // Must come before the load, which looks up the object's kind and fields in w.kinds().
    quorvel::registerGame(w);
    auto r = engine::rooms::loadRoomText(room(object(3, c.kind, c.props, c.rotation)), "Room_T", "Room_T.tmj", ".",
                                         w.kinds(), w.log());
    EXPECT_TRUE(r.room) << logText(w);
    // Asked for besides the room itself, so that a room which loads but reports a problem fails as
    // well.
    EXPECT_EQ(r.problems, 0) << logText(w);
  }
}

// Each row holds exactly one fault, and the test expects exactly one problem for it. The saw with
// Mode "Move" and nothing else must therefore be reported for Direction alone, not for Speed or a
// radius too, since which of those it needs depends on the direction.
TEST(RoomBlocks, BadBlocksRefuseTheRoomNamingInstanceAndField) {
  struct Case {
    const char* what;
    std::string kind;
    std::vector<Prop> props;
    // A fragment of the expected log line. Some rows repeat the object's prefix and others start
    // at the field; both work because the log is only searched for it.
    std::string message;
    double rotation = 0;
  };
  // To add a row, fill in everything except the field under test. The line saw without a speed
  // still gives p1 and p2, for example, or a second missing field could spoil the count of one
  // problem. The push-block rows use integer() for 4 and num() for 1.5, so a whole number out of
  // range and a fraction are both refused.
  const std::vector<Case> cases = {
      {"saw without a block", "Obj_Sierra", {}, "object 7 (Obj_Sierra): field \"Mode\": required"},
      {"saw of an unknown mode", "Obj_Sierra", {str("Mode", "Spin")}, "object 7 (Obj_Sierra): field \"Mode\": \"Spin\" is no saw mode"},
      {"saw's mode as a number", "Obj_Sierra", {num("Mode", 1)}, "field \"Mode\": takes a text, not a number"},
      {"moving saw without a direction", "Obj_Sierra", {str("Mode", "Move")},
       "object 7 (Obj_Sierra): field \"Direction\": required with Mode \"Move\""},
      {"moving saw of an unknown direction", "Obj_Sierra", {str("Mode", "Move"), str("Direction", "Diagonal")},
       "field \"Direction\": \"Diagonal\" is no saw direction"},
      {"line saw without a speed", "Obj_Sierra", {str("Mode", "Move"), str("Direction", "H"), num("p1", 0), num("p2", 100)},
       "object 7 (Obj_Sierra): field \"Speed\": required with Direction \"H\""},
      {"line saw without its track", "Obj_Sierra", {str("Mode", "Move"), str("Direction", "V"), num("Speed", 3), num("p1", 0)},
       "field \"p2\": required with Direction \"V\""},
      {"circle saw without a radius", "Obj_Sierra", {str("Mode", "Move"), str("Direction", "Circle"), num("Angle", 2)},
       "field \"R\": required with Direction \"Circle\""},
      {"circle saw without an angle", "Obj_Sierra", {str("Mode", "Move"), str("Direction", "Circle"), num("R", 50)},
       "field \"Angle\": required with Direction \"Circle\""},
      {"gun pick-up without a gun", "Obj_GunGive", {}, "object 7 (Obj_GunGive): field \"Gun\": required"},
      {"gun pick-up of no gun", "Obj_GunGive", {str("Gun", "bazooka")}, "field \"Gun\": \"bazooka\" is no gun"},
      {"push block without a type", "oPushBlock", {}, "object 7 (oPushBlock): field \"Type\": required"},
      {"gravity switch without a side", "Obj_GravityChange", {}, "object 7 (Obj_GravityChange): field \"Type\": required"},
      {"gravity switch to the left", "Obj_GravityChange", {str("Type", "Left")},
       "field \"Type\": \"Left\" is no gravity side (\"Up\" or \"Down\")"},
      {"push block of type 4", "oPushBlock", {integer("Type", 4)}, "field \"Type\": 4 is no push-block type"},
      {"push block of type 1.5", "oPushBlock", {num("Type", 1.5)}, "field \"Type\": 1.50 is no push-block type"},
      {"launcher turned 45 degrees", "Obj_MisilLauncher", {}, "object 7 (Obj_MisilLauncher): rotation 45", 45},
      {"arrow shooter turned 10 degrees", "Obj_ArrowShooter", {}, "rotation 10: this kind stands only", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    quorvel::registerGame(w);
    auto r = engine::rooms::loadRoomText(room(object(7, c.kind, c.props, c.rotation)), "Room_T", "Room_T.tmj", ".",
                                         w.kinds(), w.log());
    EXPECT_FALSE(r.room);
    EXPECT_EQ(r.problems, 1) << logText(w);
    // Checked for every row, so a fragment in the table that leaves out the object still can't
    // pass without the file, layer, id and kind being named. The 7 is the id given to object()
    // above.
    EXPECT_TRUE(w.log().contains("CONTENT: Room_T.tmj: layer \"Objects\", object 7 (" + c.kind + "): ")) << logText(w);
    EXPECT_TRUE(w.log().contains(c.message)) << logText(w);
  }
}

// The content check lists every faulty block of every room at once.
TEST(RoomBlocks, TheContentCheckListsEveryFaultyBlock) {
  // The check reads a content folder from disk, so this test writes a small one instead of passing
  // room text.
  testing_support::TempDir dir;
  // Sprites and sounds are valid but empty lists, which keeps the problem count below down to the
  // rooms' blocks.
  dir.write("sprites/sprites.json", R"({"sprites":[]})");
  dir.write("sounds/sounds.json", R"({"sounds":[]})");
  dir.write("rooms/order.txt", "Room_A\nRoom_B\n");
  // Two faulty objects and then a good static saw in one room: the check has to go on past the
  // first fault, and object 3 must add nothing to the count.
  dir.write("rooms/Room_A.tmj", room(object(1, "Obj_Sierra", {str("Mode", "Move")}) + "," +
                                     object(2, "oPushBlock", {}) + "," + object(3, "Obj_Sierra", {str("Mode", "")})));
  // A fault in the second room shows that a refused first room does not end the check.
  dir.write("rooms/Room_B.tmj", room(object(4, "Obj_GunGive", {str("Gun", "rifle")})));
  TestWorld w;
  quorvel::registerGame(w);
  const engine::rooms::ContentReport r = engine::rooms::checkContent(w, dir.path());
  for (const char* m : {"Room_A.tmj: layer \"Objects\", object 1 (Obj_Sierra): field \"Direction\": required",
                        "Room_A.tmj: layer \"Objects\", object 2 (oPushBlock): field \"Type\": required",
                        "Room_B.tmj: layer \"Objects\", object 4 (Obj_GunGive): field \"Gun\": \"rifle\" is no gun"})
    EXPECT_TRUE(w.log().contains(m)) << m << "\n" << logText(w);
  // Objects 1 and 2 of Room_A and object 4 of Room_B make three. A higher count would mean that
  // the good saw or the empty lists were reported, or that one fault was counted twice.
  EXPECT_EQ(r.problems, 3) << logText(w);
}

}  // namespace
