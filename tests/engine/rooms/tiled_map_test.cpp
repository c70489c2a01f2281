/*
 * Feeds Tiled maps, as JSON text or as files in a temporary directory, to the room loader and
 * checks the rooms, instances and log messages that come out. The fixture registers a few small
 * kinds in a TestWorld, whose kinds and log the loader is given. Helper functions build the map
 * text around the part a test cares about. Several tests look at the loaded room alone, while
 * others put it into the world and start or step it to see the instances at work. The log keeps
 * its lines from one load to the next, so a loop that looks for messages clears it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rooms/rooms.h"
#include "support/require.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using engine::PlacedInstance;
using engine::rooms::loadRoomFile;
using engine::rooms::loadRoomText;
using engine::rooms::RoomLoad;
using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::requireFirst;

namespace {

// Notes what it saw of its parameters: the block must come after create and before the timer.
struct Probe : engine::Instance {
  double Speed = 0;
  std::string Mode;
  // No test here gives Speed the value -1, so any other value in these fields proves that the
  // handler ran.
  double seenInCreate = -1, seenInTimer = -1;
  void onCreate() override {
    seenInCreate = Speed;
    Speed = 5;  // a parameter block must override this
    // The timer runs out in the first step, so one step() after start() is enough to fill
    // seenInTimer.
    timer[0] = 1;
  }
  void onTimer(int) override { seenInTimer = Speed; }
};
// Has no fields of its own and serves where only the kind and its place matter.
struct Block : engine::Instance {};
// A kind with fields that have no default, and its child, which inherits them.
struct Needy : engine::Instance {
  // The 0 here does not count as a default for a room file: SetUp registers both fields with
  // requiredField, so an object that leaves one out is reported and the room is refused.
  double Speed = 0;
  std::string Mode;
};
struct NeedyChild : Needy {};
// A kind that stands only at right angles.
struct Axial : engine::Instance {};
// The pure virtual function means no object of this type can be made, so the kind can be
// registered but not placed.
struct Abstract : engine::Instance {
  virtual void mustOverride() = 0;
};

// A 4 x 3 map of 32 px tiles around the given layers; tiles 0 and 1 of its tileset place
// Block and Probe, tile 2 has no type.
std::string mapJson(const std::string& layers, const std::string& mapProps = "[]",
                    const std::string& tilesetExtra = "") {
  // The arguments are pasted in as raw JSON: layers and mapProps must be whole arrays, and
  // tilesetExtra must start with a comma when it is not empty. With firstgid 1, tile number 1 is
  // Block, 2 is Probe with its own Mode and Speed, and 3 is the tile without a type. Number 0 is
  // an empty cell.
  return R"({"type":"map","orientation":"orthogonal","width":4,"height":3,"tilewidth":32,"tileheight":32,
    "infinite":false,"properties":)" +
         mapProps + R"(,
    "tilesets":[{"firstgid":1,"name":"t","tilewidth":32,"tileheight":32,"tilecount":3,"columns":3)" +
         tilesetExtra + R"(,
      "tiles":[{"id":0,"type":"Block"},{"id":1,"type":"Probe",
        "properties":[{"name":"Mode","type":"string","value":"FromTile"},{"name":"Speed","type":"float","value":1}]}]}],
    "layers":)" +
         layers + "}";
}

// Takes the objects as a comma-separated list without brackets, but props as a whole array. The
// result is one layer, so a caller still has to put it inside [ and ] to make a list of layers.
std::string objectLayer(const std::string& objects, const std::string& props = "[]") {
  return R"({"type":"objectgroup","name":"Objects","properties":)" + props + R"(,"objects":[)" + objects + "]}";
}

// `levels` group layers one inside another around `inner` (a list of layers), each group with
// the members `extra` (ending in a comma) too.
std::string nestedGroups(int levels, const std::string& inner, const std::string& extra = "") {
  const std::string open = R"([{"type":"group","name":"G",)" + extra + R"("layers":)";
  std::string s;
  // Each level adds the opening text and the two closing characters "}]", so this is the exact
  // final length. It spares repeated copying when a test asks for 100000 levels.
  s.reserve(levels * (open.size() + 2) + inner.size());
  for (int i = 0; i < levels; ++i) s += open;
  s += inner;
  for (int i = 0; i < levels; ++i) s += "}]";
  return s;
}

// Each test gets a new fixture object and so its own world, kinds and log. Nothing registered or
// logged in one test can reach another.
class TiledMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.kinds().add<Probe>("Probe");
    // The fields of a kind are registered after the kind itself. Speed and Mode are the names that
    // map properties must use, and a property under another name is refused unless it is a
    // built-in such as depth.
    w.kinds().field("Speed", &Probe::Speed);
    w.kinds().field("Mode", &Probe::Mode);
    w.kinds().add<Block>("Block");
    w.kinds().add<Abstract>("Abstract");
    w.kinds().add<Needy>("Needy");
    w.kinds().requiredField("Speed", &Needy::Speed);
    w.kinds().requiredField("Mode", &Needy::Mode);
    // Naming Needy as the parent is what carries its two required fields over to NeedyChild, which
    // registers none itself.
    w.kinds().add<NeedyChild, Needy>("NeedyChild");
    w.kinds().add<Axial>("Axial");
    w.kinds().rightAnglesOnly<Axial>();
  }
  // "Room_T" is the name the world later knows the room by, and "Room_T.tmj" is the file name that
  // opens the log messages. A failed load returns no room and leaves its reasons in w.log().
  RoomLoad load(const std::string& text) { return loadRoomText(text, "Room_T", "Room_T.tmj", ".", w.kinds(), w.log()); }
  // Loads a map with a single object and returns its instance. The reference points into last_, so
  // it holds until the next call replaces that load. If the load fails or gives another number of
  // instances, the caller gets a blank instance and its own checks fail, instead of an element
  // being read that is not there.
  const PlacedInstance& only(const std::string& objects, const std::string& tilesetExtra = "") {
    last_ = load(mapJson("[" + objectLayer(objects) + "]", "[]", tilesetExtra));
    EXPECT_TRUE(last_.room) << dumpLog();
    static PlacedInstance none;
    if (!last_.room || last_.room->instances.size() != 1) return none;
    return last_.room->instances[0];
  }
  std::string dumpLog() {
    std::string s;
    for (const auto& l : w.log().lines()) s += l + "\n";
    return s;
  }
  TestWorld w;
  // Keeps the room alive for the reference that only() hands out; load() by itself does not touch
  // it.
  RoomLoad last_;
};

TEST_F(TiledMapTest, LayersThenTilesRowByRowThenObjectsGiveTheCreationOrder) {
  // A tile layer, an object layer and a second tile layer: layer order first, then tiles row
  // by row, then objects in their order.
  std::string layers = R"([
    {"type":"tilelayer","name":"Back","width":4,"height":3,"properties":[{"name":"depth","type":"int","value":10}],
     "data":[0,0,0,1, 1,0,0,0, 0,2,0,1]},
    )" + objectLayer(R"({"id":7,"type":"Probe","x":50,"y":60,"point":true},
                        {"id":3,"type":"Block","x":10.5,"y":-4,"width":32,"height":32})",
                     R"([{"name":"depth","type":"int","value":-5}])") +
                       R"(,
    {"type":"tilelayer","name":"Front","width":4,"height":3,"offsetx":0,"offsety":0,
     "data":[0,0,0,0, 0,0,0,0, 0,0,0,1]}])";
  RoomLoad r = load(mapJson(layers));
  ASSERT_TRUE(r.room) << dumpLog();
  EXPECT_EQ(r.problems, 0);
  // 4 tiles of 32 px across and 3 down give 128 x 96.
  EXPECT_EQ(r.room->width, 128);
  EXPECT_EQ(r.room->height, 96);
  struct Want {
    std::string kind;
    double x, y, depth;
  };
  // A tile's place in "data" is row * 4 + column. In layer Back the entries 3, 4, 9 and 11 are
  // set, which gives cells (3,0), (0,1), (1,2) and (3,2), and times 32 the first four positions
  // here. Object 7 comes before object 3 because the file lists it first; ids do not sort them.
  // The object at y -4 shows that a place outside the room is kept.
  const std::vector<Want> want = {
      {"Block", 96, 0, 10}, {"Block", 0, 32, 10}, {"Probe", 32, 64, 10}, {"Block", 96, 64, 10},
      {"Probe", 50, 60, -5}, {"Block", 10.5, -4, -5}, {"Block", 96, 64, 0},
  };
  ASSERT_EQ(r.room->instances.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const PlacedInstance& p = r.room->instances[i];
    SCOPED_TRACE(p.label);
    EXPECT_EQ(p.kind, want[i].kind);
    EXPECT_DOUBLE_EQ(p.x, want[i].x);
    EXPECT_DOUBLE_EQ(p.y, want[i].y);
    // The first six come from the two layers that have a depth property, the seventh from layer
    // Front, which has none.
    if (i < 6) {
      ASSERT_TRUE(p.depth);
      EXPECT_EQ(*p.depth, want[i].depth);
    } else {
      EXPECT_FALSE(p.depth);  // a layer without a depth leaves the kind's own
    }
  }
  // The label counts column first, then row: entry 4 of the data is column 0, row 1.
  EXPECT_EQ(r.room->instances[1].label, "tile 0,1 of layer \"Back\"");
  EXPECT_EQ(r.room->instances[4].label, "object 7");

  // Entering the room creates them in that order, where the map put them.
  w.addRoom(*r.room);
  w.setRoomOrder({"Room_T"});
  w.start();
  auto all = w.instances();
  ASSERT_EQ(all.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(all[i]->kindName(), want[i].kind);
    EXPECT_DOUBLE_EQ(all[i]->x, want[i].x);
    EXPECT_DOUBLE_EQ(all[i]->y, want[i].y);
  }
}

TEST_F(TiledMapTest, TilePlacementFollowsTiledsRotationFlipsSizeAndAlignment) {
  // Tiled stores its flips in the top bits of the tile number: H is the horizontal one, V the
  // vertical one. H + 2 is 2147483650, which does not fit a signed 32-bit int, so the constants
  // are long long and print as positive numbers.
  constexpr long long H = 0x80000000LL, V = 0x40000000LL;
  struct Case {
    const char* name;
    std::string object;
    std::string tilesetExtra;
    // The expected values for the instance. Tiled counts rotation clockwise and the instance
    // counts its angle the other way, so the sign changes: 90 becomes -90, and 270 becomes -270
    // without being brought back to 90.
    double x, y, angle, xscale, yscale;
  };
  // A tile object's (x, y) is its tile's bottom-left corner; the instance stands at the corner
  // its sprite's origin is (top-left) or at the point the tileset's alignment names.
  const std::vector<Case> cases = {
      {"plain tile", R"({"id":1,"gid":2,"x":64,"y":96,"width":32,"height":32})", "", 64, 64, 0, 1, 1},
      {"turned 90 clockwise", R"({"id":1,"gid":2,"x":64,"y":96,"width":32,"height":32,"rotation":90})", "", 96, 96,
       -90, 1, 1},
      {"turned 90 counterclockwise", R"({"id":1,"gid":2,"x":64,"y":96,"width":32,"height":32,"rotation":-90})", "",
       32, 96, 90, 1, 1},
      {"mirrored", R"({"id":1,"gid":)" + std::to_string(H + 2) + R"(,"x":64,"y":96,"width":32,"height":32})", "", 96,
       64, 0, -1, 1},
      {"upside down", R"({"id":1,"gid":)" + std::to_string(V + 2) + R"(,"x":64,"y":96,"width":32,"height":32})", "",
       64, 96, 0, 1, -1},
      {"stretched", R"({"id":1,"gid":2,"x":64,"y":96,"width":64,"height":16})", "", 64, 80, 0, 2, 0.5},
      {"centred tileset, turned", R"({"id":1,"gid":2,"x":64,"y":96,"width":32,"height":32,"rotation":45})",
       R"(,"objectalignment":"center")", 64, 96, -45, 1, 1},
      {"top-left tileset, mirrored", R"({"id":1,"gid":)" + std::to_string(H + 2) + R"(,"x":64,"y":96,"width":32,"height":32})",
       R"(,"objectalignment":"topleft")", 96, 96, 0, -1, 1},
      {"point object", R"({"id":1,"type":"Probe","x":5,"y":6,"point":true,"rotation":30})", "", 5, 6, -30, 1, 1},
      {"rotation kept as placed", R"({"id":1,"type":"Probe","x":5,"y":6,"width":10,"height":10,"rotation":270})", "",
       5, 6, -270, 1, 1},
  };
  // In the plain case the top-left corner lies 32 px above the object's point, at (64, 64).
  // Turning clockwise about that point swings the corner to its right, to (96, 96). A mirrored
  // tile has its origin on the right edge, so x is 64 + 32 = 96 with xscale -1. A stretched one is
  // 64 x 16 against a 32 px tile, which gives scales 2 and 0.5 and y = 96 - 16 = 80.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlacedInstance& p = only(c.object, c.tilesetExtra);
    EXPECT_EQ(p.kind, "Probe");
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-9);
    // The angle and the scales are optional. One that is left unset counts as no turn or as scale
    // 1, so these checks accept either form.
    EXPECT_NEAR(p.angle.value_or(0), c.angle, 1e-9);
    EXPECT_NEAR(p.xscale.value_or(1), c.xscale, 1e-9);
    EXPECT_NEAR(p.yscale.value_or(1), c.yscale, 1e-9);
  }
}

TEST_F(TiledMapTest, TurnedTilesInATileLayerBecomeQuarterTurns) {
  // Tiled turns a tile in a tile layer with its three flip flags; the instance gets the same
  // turn about its origin, covering the same cell.
  constexpr long long H = 0x80000000LL, V = 0x40000000LL, D = 0x20000000LL;
  struct Case {
    long long flags;
    double x, y, angle, xscale, yscale;
  };
  // The tile is in column 1 of row 0, so its cell covers x 32 to 64 and y 0 to 32, and each
  // expected position is one of that cell's corners. With D alone a tile point (u, v) must land on
  // (v, u): yscale -1 makes it (u, -v), and the clockwise quarter turn then makes that (v, u), so
  // the origin stays at (32, 0).
  const std::vector<Case> cases = {
      {D | H, 64, 0, -90, 1, 1},   // 90 clockwise: the origin goes to the cell's top-right
      {D | V, 32, 32, 90, 1, 1},   // 90 counterclockwise: to the bottom-left
      {H | V, 64, 32, 0, -1, -1},  // both mirrors
      {D, 32, 0, -90, 1, -1},      // the diagonal alone: a turn and a mirror
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // The flags and the tile number share no bits, so adding 1 is the same as combining them and
    // gives a turned Block.
    RoomLoad r = load(mapJson(R"([{"type":"tilelayer","name":"T","width":4,"height":3,"data":[0,)" +
                              std::to_string(c.flags + 1) + R"(,0,0, 0,0,0,0, 0,0,0,0]}])"));
    ASSERT_TRUE(r.room) << dumpLog();
    ASSERT_EQ(r.room->instances.size(), 1u);
    const PlacedInstance& p = r.room->instances[0];
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-9);
    EXPECT_NEAR(p.angle.value_or(0), c.angle, 1e-9);
    EXPECT_NEAR(p.xscale.value_or(1), c.xscale, 1e-9);
    EXPECT_NEAR(p.yscale.value_or(1), c.yscale, 1e-9);
  }
}

TEST_F(TiledMapTest, PropertiesAreTheBlockInTheFilesOrderAfterTheTilesOwn) {
  // Object properties keep the order the file gives them (not sorted), built-ins included;
  // a tile object starts from its tile's properties and overrides them by name.
  const PlacedInstance& p = only(R"({"id":1,"gid":2,"x":0,"y":32,"width":32,"height":32,"properties":[
      {"name":"direction","type":"int","value":270},
      {"name":"Speed","type":"float","value":2.5},
      {"name":"image_index","type":"int","value":1},
      {"name":"depth","type":"int","value":-50},
      {"name":"visible","type":"bool","value":false}]})");
  // The comparison depends on order. The tile's own Mode and Speed come first, and the object's
  // Speed replaces the value 1 with 2.5 where it stands instead of adding a second entry. The
  // other properties follow in file order. Whole numbers arrive as doubles and false as 0.
  std::vector<std::pair<std::string, engine::Value>> want = {
      {"Mode", "FromTile"}, {"Speed", 2.5}, {"direction", 270.0}, {"image_index", 1.0}, {"depth", -50.0}, {"visible", 0.0}};
  EXPECT_EQ(p.params, want);
}

TEST_F(TiledMapTest, BlockOverridesCreateAndIsSeenByATimerNotByCreate) {
  // Speed is given as an int although the field is a double; the loader accepts either kind of
  // number.
  RoomLoad r = load(mapJson("[" + objectLayer(R"({"id":1,"type":"Probe","x":0,"y":0,"point":true,
      "properties":[{"name":"Speed","type":"int","value":9},{"name":"depth","type":"int","value":-7}]})") + "]"));
  ASSERT_TRUE(r.room) << dumpLog();
  w.addRoom(*r.room);
  w.setRoomOrder({"Room_T"});
  w.start();
  auto* p = w.first<Probe>();
  ASSERT_NE(p, nullptr);
  // A 0 here instead of the initial -1 shows that onCreate did run, and that it saw neither its
  // own 5 nor the block's 9.
  EXPECT_EQ(p->seenInCreate, 0);  // create ran before the block
  EXPECT_EQ(p->Speed, 9);         // and the block overrode what create set
  EXPECT_EQ(p->depth, -7);
  w.step();
  EXPECT_EQ(p->seenInTimer, 9);
}

TEST_F(TiledMapTest, RoomPropertiesGiveSpeedPersistenceBackgroundAndView) {
  // The map text is written out in full because it needs a size of its own: 40 x 23 tiles of 32 px
  // make 1280 x 736.
  RoomLoad r = load(R"({"type":"map","orientation":"orthogonal","width":40,"height":23,"tilewidth":32,
    "tileheight":32,"backgroundcolor":"#ff102030","tilesets":[],"layers":[],"properties":[
      {"name":"speed","type":"int","value":60},{"name":"persistent","type":"bool","value":true},
      {"name":"view_x","type":"int","value":16},{"name":"view_w","type":"int","value":640},
      {"name":"view_h","type":"int","value":360},{"name":"port_w","type":"int","value":1280},
      {"name":"port_h","type":"int","value":720},{"name":"view_follow","type":"string","value":"Probe"},
      {"name":"view_hborder","type":"int","value":200},{"name":"view_vborder","type":"int","value":100},
      {"name":"view_hspeed","type":"float","value":12.5}]})");
  ASSERT_TRUE(r.room) << dumpLog();
  const engine::RoomDef& d = *r.room;
  EXPECT_EQ(d.width, 1280);
  EXPECT_EQ(d.height, 736);
  EXPECT_EQ(d.speed, 60);
  EXPECT_TRUE(d.persistent);
  // Tiled writes the colour as alpha, red, green, blue. Red 10, green 20 and blue 30 end up in
  // reverse order, and the alpha ff is dropped.
  EXPECT_EQ(d.background, 0x302010);  // blue in the high byte
  // No property switches the view on by name; giving the view properties is enough. The map
  // without any, further down, has its view disabled.
  EXPECT_TRUE(d.view.enabled);
  EXPECT_EQ(d.view.x, 16);
  EXPECT_EQ(d.view.w, 640);
  EXPECT_EQ(d.view.h, 360);
  EXPECT_EQ(d.view.portW, 1280);
  EXPECT_EQ(d.view.follow, "Probe");
  EXPECT_EQ(d.view.hborder, 200);
  EXPECT_EQ(d.view.vborder, 100);
  EXPECT_EQ(d.view.hspeedMax, 12.5);
  // view_vspeed is not in the file, so the value for a property left out remains.
  EXPECT_EQ(d.view.vspeedMax, -1);

  // A map without properties still loads and gets a speed of 30.
  RoomLoad plain = load(mapJson("[]"));
  ASSERT_TRUE(plain.room);
  EXPECT_FALSE(plain.room->view.enabled);
  EXPECT_EQ(plain.room->speed, 30);
}

TEST_F(TiledMapTest, EachProblemIsOneClearMessageAndNoRoom) {
  struct Case {
    const char* name;
    std::string text;
    // A part of the expected log line is enough, so many cases leave out the file name and layer
    // in front.
    std::string message;
  };
  auto obj = [](const std::string& o) { return mapJson("[" + objectLayer(o) + "]"); };
  // Tile cases: entry 6 of a map 4 wide is cell 2,1, and its number 3 less firstgid 1 is local
  // tile 2, the one without a type. Number 99 lies past the tileset's three tiles. Depth cases: a
  // group takes two JSON levels, an array and an object, so 33 groups stay below the JSON bound of
  // 128 and meet the group bound of 32. The far deeper texts are stopped by the JSON bound.
  const std::vector<Case> cases = {
      {"bad JSON", "{\"type\":\"map\",", "Room_T.tmj: not valid JSON"},
      {"unknown kind", obj(R"({"id":4,"name":"door","type":"oNope","x":0,"y":0})"),
       "Room_T.tmj: layer \"Objects\", object 4 \"door\": unknown kind \"oNope\""},
      {"unknown field", obj(R"({"id":5,"type":"Probe","x":0,"y":0,"properties":[{"name":"Spedd","type":"int","value":1}]})"),
       "Room_T.tmj: layer \"Objects\", object 5 (Probe): field \"Spedd\": no such field"},
      {"text for a number",
       obj(R"({"id":6,"type":"Probe","x":0,"y":0,"properties":[{"name":"Speed","type":"string","value":"fast"}]})"),
       "object 6 (Probe): field \"Speed\": takes a number, not a text"},
      {"number for a text",
       obj(R"({"id":6,"type":"Probe","x":0,"y":0,"properties":[{"name":"Mode","type":"int","value":1}]})"),
       "object 6 (Probe): field \"Mode\": takes a text, not a number"},
      {"kind without instances", obj(R"({"id":8,"type":"Abstract","x":0,"y":0})"),
       "object 8 (Abstract): this kind cannot be placed"},
      {"a required field not given",
       obj(R"({"id":12,"type":"Needy","x":0,"y":0,"properties":[{"name":"Mode","type":"string","value":"Move"}]})"),
       "object 12 (Needy): field \"Speed\": required (the kind has no default for it)"},
      {"a required field of the parent not given", obj(R"({"id":13,"type":"NeedyChild","x":0,"y":0})"),
       "object 13 (NeedyChild): field \"Mode\": required"},
      {"a right-angle kind turned by 45 degrees", obj(R"({"id":14,"type":"Axial","x":0,"y":0,"rotation":45})"),
       "object 14 (Axial): rotation 45: this kind stands only at 0, 90, 180 or 270 degrees"},
      {"object without a type", obj(R"({"id":9,"x":0,"y":0})"), "object 9: no type"},
      {"tile without a type",
       mapJson(R"([{"type":"tilelayer","name":"T","width":4,"height":3,"data":[0,0,0,0, 0,0,3,0, 0,0,0,0]}])"),
       "layer \"T\", tile 2,1: tile 2 of tileset 0 (t) has no type"},
      {"tile of no tileset",
       mapJson(R"([{"type":"tilelayer","name":"T","width":4,"height":3,"data":[0,0,0,0, 0,0,0,0, 0,0,0,99]}])"),
       "layer \"T\", tile 3,2: tile number 99 is in no tileset"},
      {"short tile data", mapJson(R"([{"type":"tilelayer","name":"T","width":4,"height":3,"data":[1,1]}])"),
       "\"data\" holds 2 tiles, not width x height = 12"},
      {"compressed tile data",
       mapJson(R"([{"type":"tilelayer","name":"T","width":4,"height":3,"encoding":"base64","compression":"zlib","data":"eJw="}])"),
       "compressed tile data is not supported"},
      {"unknown room property", mapJson("[]", R"([{"name":"sped","type":"int","value":30}])"),
       "map property \"sped\": not a room property"},
      {"view follows an unknown kind", mapJson("[]", R"([{"name":"view_follow","type":"string","value":"oGone"}])"),
       "map property \"view_follow\": unknown kind \"oGone\""},
      {"unknown layer property", mapJson("[" + objectLayer("", R"([{"name":"dpeth","type":"int","value":3}])") + "]"),
       "layer \"Objects\": property \"dpeth\": not a layer property"},
      {"malformed property", obj(R"({"id":2,"type":"Probe","x":0,"y":0,"properties":[{"name":"Speed","type":"int","value":"3"}]})"),
       "object 2: property \"Speed\": an int property needs a whole number"},
      {"not orthogonal", R"({"type":"map","orientation":"isometric","width":1,"height":1,"tilewidth":32,"tileheight":32})",
       "map: orientation must be \"orthogonal\""},
      {"a template", obj(R"({"id":3,"template":"saw.tx","x":0,"y":0})"), "object 3: uses a template"},
      {"no size", R"({"type":"map","orientation":"orthogonal","tilewidth":32,"tileheight":32})", "map: \"width\" is missing"},
      {"tile object of negative width", obj(R"({"id":10,"gid":2,"x":0,"y":32,"width":-32,"height":32})"),
       "layer \"Objects\", object 10: negative size"},
      {"tile object of negative height", obj(R"({"id":11,"gid":2,"x":0,"y":32,"width":32,"height":-0.5})"),
       "layer \"Objects\", object 11: negative size"},
      {"groups nested too deep", mapJson(nestedGroups(33, "[" + objectLayer("") + "]")),
       "layer \"G\": group layers nested deeper than 32"},
      {"a hundred thousand groups", mapJson(nestedGroups(100000, "[]")), "Room_T.tmj: nested deeper than 128 levels"},
      {"deep inside a property", obj(R"({"id":1,"type":"Probe","x":0,"y":0,"properties":[{"name":"Speed","type":"class","value":)" +
                                     std::string(200000, '[') + std::string(200000, ']') + "}]}"),
       "Room_T.tmj: nested deeper than 128 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a message left by an earlier case could satisfy the check for this one.
    w.log().clear();
    RoomLoad r = load(c.text);
    EXPECT_FALSE(r.room);
    // A case may report more than the message it names: the NeedyChild object, for one, leaves out
    // both required fields.
    EXPECT_GE(r.problems, 1);
    EXPECT_TRUE(w.log().contains(c.message)) << dumpLog();
    EXPECT_TRUE(w.log().contains("CONTENT: Room_T.tmj: ")) << dumpLog();
  }

  // Every problem of a file is reported, not only the first.
  w.log().clear();
  // The three problems are the unknown kind of object 1, and the misspelt field and the wrongly
  // typed Mode of object 2. The count shows that loading goes on after a bad object and after a
  // bad field in the same object.
  RoomLoad r = load(obj(R"({"id":1,"type":"oNope","x":0,"y":0},{"id":2,"type":"Probe","x":0,"y":0,
      "properties":[{"name":"Spedd","type":"int","value":1},{"name":"Mode","type":"int","value":1}]})"));
  EXPECT_EQ(r.problems, 3);
  EXPECT_EQ(w.log().count("CONTENT: Room_T.tmj"), 3u);
  EXPECT_EQ(w.log().countCode("content.map"), 3u);
}

TEST_F(TiledMapTest, GroupsNestedUpToTheBoundAreAllRead) {
  // Every group moves what it holds 1 px to the right.
  RoomLoad r = load(mapJson(nestedGroups(32, "[" + objectLayer(R"({"id":1,"type":"Block","x":10,"y":20})") + "]",
                                         R"("offsetx":1,)")));
  ASSERT_TRUE(r.room) << dumpLog();
  ASSERT_EQ(r.room->instances.size(), 1u);
  // The offsets of all enclosing groups add up: 10 + 32 * 1 = 42. The groups give no offsety, so y
  // keeps its 20.
  EXPECT_EQ(r.room->instances[0].x, 10 + 32);
  EXPECT_EQ(r.room->instances[0].y, 20);
}

TEST_F(TiledMapTest, ReadsFilesExternalTilesetsAndBase64Data) {
  TempDir dir;
  // This tile names its kind under "class" where the built-in test map uses "type"; both are read.
  dir.write("tilesets/terrain.tsj", R"({"type":"tileset","name":"terrain","tilewidth":32,"tileheight":32,
      "tilecount":2,"columns":2,"objectalignment":"center","tiles":[{"id":1,"class":"Block"}]})");
  // Tile 2 (local 1) twice in a base64 row: little-endian 32-bit numbers.
  std::string path = dir.write("rooms/Room_Ext.tmj", R"({"type":"map","orientation":"orthogonal","width":2,"height":1,
      "tilewidth":32,"tileheight":32,"tilesets":[{"firstgid":1,"source":"../tilesets/terrain.tsj"}],
      "layers":[{"type":"tilelayer","name":"T","width":2,"height":1,"encoding":"base64","data":"AgAAAAIAAAA="}]})");
  // The tileset's "../tilesets" path is resolved from the folder of the map file, not from the
  // working directory.
  RoomLoad r = loadRoomFile(path, w.kinds(), w.log());
  ASSERT_TRUE(r.room) << dumpLog();
  // The map text holds no name, so the room takes that of its file without the extension.
  EXPECT_EQ(r.room->name, "Room_Ext");
  EXPECT_EQ(r.room->source, path);
  ASSERT_EQ(r.room->instances.size(), 2u);
  EXPECT_EQ(r.room->instances[1].kind, "Block");
  // The second cell covers x 32 to 64 and y 0 to 32, so its centre is (48, 16).
  EXPECT_EQ(r.room->instances[1].x, 48);  // a centred tileset: the cell's centre
  EXPECT_EQ(r.room->instances[1].y, 16);

  // No terrain.tsx is ever written, yet the message is about XML and not about a file that cannot
  // be read. The extension alone decides, before any reading. The log is not cleared in this test,
  // but each message names its own tileset or room, so none can stand in for another.
  std::string xml = dir.write("rooms/Room_Xml.tmj", R"({"type":"map","orientation":"orthogonal","width":1,"height":1,
      "tilewidth":32,"tileheight":32,"tilesets":[{"firstgid":1,"source":"terrain.tsx"}],"layers":[]})");
  EXPECT_FALSE(loadRoomFile(xml, w.kinds(), w.log()).room);
  EXPECT_TRUE(w.log().contains("tileset 0 (terrain.tsx): an XML tileset"));
  std::string lost = dir.write("rooms/Room_Lost.tmj", R"({"type":"map","orientation":"orthogonal","width":1,"height":1,
      "tilewidth":32,"tileheight":32,"tilesets":[{"firstgid":1,"source":"gone.tsj"}],"layers":[]})");
  EXPECT_FALSE(loadRoomFile(lost, w.kinds(), w.log()).room);
  EXPECT_TRUE(w.log().contains("tileset 0 (gone.tsj): cannot read the tileset file"));
  // A tileset file is a JSON text of its own, so the bound on depth has to hold for it separately
  // from the map.
  dir.write("rooms/deep.tsj", std::string(100000, '[') + std::string(100000, ']'));
  std::string deep = dir.write("rooms/Room_Deep.tmj", R"({"type":"map","orientation":"orthogonal","width":1,"height":1,
      "tilewidth":32,"tileheight":32,"tilesets":[{"firstgid":1,"source":"deep.tsj"}],"layers":[]})");
  EXPECT_FALSE(loadRoomFile(deep, w.kinds(), w.log()).room);
  EXPECT_TRUE(w.log().contains("tileset 0 (deep.tsj): the tileset file is nested deeper than 128 levels"));
  EXPECT_FALSE(loadRoomFile(dir.path() + "/rooms/Room_None.tmj", w.kinds(), w.log()).room);
  EXPECT_TRUE(w.log().contains("Room_None.tmj: cannot read the file"));
}

TEST(RoomOrder, ReadsOneNameALineAndReportsBadLines) {
  engine::Log log;
  log.setEcho(false);
  auto o = engine::rooms::parseRoomOrder("# start\r\nRoom_LangPick\r\n\n  Room_Menu  \nRoom_Menu\n../etc/passwd\nRoom_C1_Lvl1",
                                         "order.txt", log);
  // A bad line costs only itself: the first Room_Menu stays and the names after the bad lines are
  // still read.
  EXPECT_EQ(o.names, (std::vector<std::string>{"Room_LangPick", "Room_Menu", "Room_C1_Lvl1"}));
  EXPECT_EQ(o.problems, 2);
  EXPECT_TRUE(log.contains("order.txt: line 5: room Room_Menu is listed twice"));
  EXPECT_TRUE(log.contains("order.txt: line 6: \"../etc/passwd\" is not a room name"));
  // A file that lists no room at all is a problem in itself.
  EXPECT_EQ(engine::rooms::parseRoomOrder("\n# nothing\n", "order.txt", log).problems, 1);
}

TEST_F(TiledMapTest, WorldLoadsRoomFilesOnDemandAndSurvivesBadOnes) {
  TempDir dir;
  // This map has no "tilesets" member, which is allowed as long as its objects name their kind
  // themselves.
  auto room = [](const std::string& objects) {
    return R"({"type":"map","orientation":"orthogonal","width":2,"height":2,"tilewidth":32,"tileheight":32,
      "layers":[{"type":"objectgroup","name":"O","objects":[)" + objects + "]}]}";
  };
  dir.write("order.txt", "Room_A\nRoom_B\n");
  dir.write("Room_A.tmj", room(R"({"id":1,"type":"Probe","x":1,"y":2,"properties":[{"name":"Speed","type":"int","value":9}]})"));
  dir.write("Room_B.tmj", room(R"({"id":1,"type":"Block","x":3,"y":4})"));
  dir.write("Room_Bad.tmj", room(R"({"id":1,"type":"Probe","x":1,"y":2,"properties":[{"name":"Nope","type":"int","value":1}]})"));
  dir.write("Room_Broken.tmj", "{\"layers\": [");
  // The result is 0 although two damaged room files lie in the same folder, because a room file is
  // read only when its room is asked for.
  EXPECT_EQ(engine::rooms::useRoomFiles(w, dir.path()), 0);
  EXPECT_EQ(w.roomOrder(), (std::vector<std::string>{"Room_A", "Room_B"}));

  w.step();  // starts the first room of the order
  EXPECT_EQ(w.roomName(), "Room_A");
  ASSERT_NE(w.first<Probe>(), nullptr);
  EXPECT_EQ(requireFirst<Probe>(w)->Speed, 9);

  // Missing, damaged and invalid rooms: logged, false, and the game stays where it is.
  for (const char* bad : {"Room_Missing", "Room_Bad", "Room_Broken", "../Room_A", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(w.gotoRoom(bad));
    // A room change could take effect as late as the next step, so the check on the room name
    // comes after one.
    w.step();
    EXPECT_EQ(w.roomName(), "Room_A");
  }
  EXPECT_TRUE(w.log().contains("Room_Missing.tmj: cannot read the file"));
  EXPECT_TRUE(w.log().contains("Room_Bad.tmj: layer \"O\", object 1 (Probe): field \"Nope\": no such field"));
  EXPECT_TRUE(w.log().contains("Room_Broken.tmj: not valid JSON"));
  EXPECT_TRUE(w.log().contains("\"../Room_A\" is not a room name"));

  // The failed attempts have not moved the place in the order: the room after Room_A is still
  // Room_B. Its Block is there after the step and the Probe of Room_A is gone.
  EXPECT_TRUE(w.gotoNextRoom());
  w.step();
  EXPECT_EQ(w.roomName(), "Room_B");
  EXPECT_NE(w.first<Block>(), nullptr);
  EXPECT_EQ(w.first<Probe>(), nullptr);

  // A missing order file is reported; the world just has no rooms to start.
  TestWorld empty;
  // An empty folder, so order.txt cannot be found and counts as the one problem.
  TempDir none;
  EXPECT_EQ(engine::rooms::useRoomFiles(empty, none.path()), 1);
  EXPECT_TRUE(empty.log().contains("order.txt: cannot read the file"));
  // Stepping a world that has no room must not fail; the room name just stays empty.
  empty.step();
  EXPECT_EQ(empty.roomName(), "");
}

}  // namespace

TEST_F(TiledMapTest, ARightAngleKindLoadsAtEachRightAngleEitherWayRound) {
  // Turns by whole circles make no difference: -90 stands for 270, -180 for 180 and 360 for 0. A
  // check against the four listed angles alone would wrongly refuse those three.
  for (int rotation : {0, 90, 180, 270, -90, -180, 360}) {
    SCOPED_TRACE(rotation);
    // Keeps the log printed on a failure to the rotation that failed.
    w.log().clear();
    RoomLoad r = load(mapJson("[" + objectLayer(R"({"id":1,"type":"Axial","x":0,"y":0,"rotation":)" +
                                                std::to_string(rotation) + "}") + "]"));
    EXPECT_TRUE(r.room) << dumpLog();
  }
}
