// What a room designer is given: the list of placeable kinds and the terrain tileset. Both are
// generated and committed; they must match what the game holds now, and the map editor must
// open the tileset and a room drawn with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/gfx/manifest.h"
#include "engine/rooms/content_check.h"
#include "engine/rooms/rooms.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "game/app/game.h"
#include "game/app/room_start.h"
#include "game/core/globals.h"
#include "game/platformer/controller.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "support/tiled_cli.h"
#include "support/tools.h"
#include "tools/terrain_tileset.h"

#if QUORVEL_HAVE_SDL
#include <SDL_image.h>
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::shellQuoted;
using testing_support::TempDir;
using testing_support::TestWorld;

const std::string kSource = QUORVEL_SOURCE_DIR;
const std::string kTileset = kSource + "/content/tilesets/terrain.tsj";

// A file that cannot be read gives empty text, so the test that asked for it fails on its
// comparison.
std::string fileText(const std::string& path) {
  auto r = engine::files::readWhole(path);
  return r.ok() ? r.data : std::string();
}

std::string logText(engine::World& w) {
  std::string s;
  for (const auto& l : w.log().lines()) s += l + "\n";
  return s;
}

// A small family of kinds for the list test: Child adds two fields to Base, and Grandchild
// declares a Speed of its own beside the one it inherits.
class Base : public engine::Instance {};
class Child : public Base {
 public:
  double Speed = 0;
  std::string Mode;
};
class Grandchild : public Child {
 public:
  double Speed = 0;  // hides Child's
  double Range = 0;
};
// The pure virtual method means no instance can be created, so this kind must stay out of the
// list.
class Abstract : public engine::Instance {
 public:
  virtual void act() = 0;
};

// Registers the kinds above in a bare registry, without the game's own, so the expected rows can
// be written out in full.
TEST(KindList, ListsCreatableKindsWithTheirParentsAndEveryFieldTheyTake) {
  engine::KindRegistry k;
  k.add<Abstract>("Abstract");
  k.add<Base>("Base");
  k.add<Child, Base>("Child");
  k.field("Speed", &Child::Speed);
  k.field("Mode", &Child::Mode);
  k.add<Grandchild, Child>("Grandchild");
  // Speed is now registered for both Child and Grandchild, with different member pointers. The
  // list must still name it once in Grandchild's row, next to the inherited Mode.
  k.field("Speed", &Grandchild::Speed);
  k.field("Range", &Grandchild::Range);
  const std::string list = engine::rooms::placeableKindList(k);
  EXPECT_EQ(list.find("`Abstract`"), std::string::npos) << list;
  // Each row is matched up to its line end, so an extra field or a different order fails too. Base
  // has neither parent nor fields, which leaves two empty cells.
  for (const std::string row : {"| `Base` | | |\n", "| `Child` | `Base` | `Mode` (text), `Speed` (number) |\n",
                                "| `Grandchild` | `Child` | `Mode` (text), `Range` (number), `Speed` (number) |\n"})
    EXPECT_NE(list.find(row), std::string::npos) << row << "\n" << list;
  EXPECT_LT(list.find("`Base`"), list.find("`Child`"));  // by name
}

// Compares the whole text, so adding or renaming a placeable kind or one of its fields fails here
// until the list is generated again.
TEST(KindList, TheCommittedListIsTheGamesRegistry) {
  TestWorld w;
  quorvel::registerGame(w);
  EXPECT_EQ(fileText(kSource + "/docs/kinds.md"), engine::rooms::placeableKindList(w.kinds()))
      << "docs/kinds.md is out of date: run build/default/list_kinds";
}

TEST(TerrainTileset, TheCommittedFilesAreWhatTheToolMakesNow) {
  TestWorld w;
  quorvel::registerGame(w);
  // The sprites must be known before the tileset is made from this world; the assertion stops the
  // test if the manifest has problems.
  ASSERT_EQ(engine::gfx::loadSpriteManifest(w.assets(), kSource + "/content/sprites/sprites.json", w.log()), 0);
  quorvel::tools::TerrainTileset t = quorvel::tools::makeTerrainTileset(w);
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(t.problems.empty()) << t.problems.front();
  const char* remake = "out of date: run build/default/make_terrain_tileset";
  EXPECT_EQ(fileText(kTileset), t.tsj) << remake;
  EXPECT_EQ(fileText(kSource + "/content/tilesets/terrain.png"), quorvel::tools::encodePng(t.image)) << remake;
}

#if QUORVEL_HAVE_SDL
// Writes a tiny picture with the encoder and reads it with SDL_image, an independent decoder. One
// pixel is opaque red and one is half-transparent blue, so a swapped channel or a lost alpha shows
// up, and the unequal sides reveal swapped axes.
TEST(TerrainTileset, ThePictureReadsBackAsDrawn) {
  engine::gfx::Image img(3, 2);
  img.set(0, 0, 0xFFFF0000u);
  img.set(2, 1, 0x800000FFu);
  TempDir dir;
  const std::string png = dir.write("t.png", quorvel::tools::encodePng(img));
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  // The loader picks its own pixel format; after this conversion a pixel is one 32-bit ARGB number
  // that compares directly with Image::at.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->w, 3);
  ASSERT_EQ(s->h, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // The pitch is in bytes and may be larger than the width times 4, so the row is found by
      // bytes before the cast.
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
      EXPECT_EQ(row[x], img.at(x, y)) << x << "," << y;
    }
  SDL_FreeSurface(s);
}
#endif

// A one-row room with every tile of the tileset, left to right.
std::string roomWithEveryTerrainTile(const std::string& tileset) {
  const int n = static_cast<int>(quorvel::tools::terrainTileKinds().size());
  std::string data;
  // Tile numbers start at 1 because firstgid is 1, and 0 would mean an empty cell. Three kinds
  // give "1,2,3".
  for (int i = 1; i <= n; ++i) data += (i > 1 ? "," : "") + std::to_string(i);
  return R"({"type":"map","version":"1.8","tiledversion":"1.8.2","orientation":"orthogonal","renderorder":"right-down",
    "infinite":false,"width":)" +
         std::to_string(n) + R"(,"height":1,"tilewidth":32,"tileheight":32,"nextlayerid":2,"nextobjectid":1,
    "tilesets":[{"firstgid":1,"source":")" +
         tileset + R"("}],
    "layers":[{"id":1,"name":"Terrain","type":"tilelayer","x":0,"y":0,"width":)" +
         std::to_string(n) + R"(,"height":1,"opacity":1,"visible":true,"data":[)" + data + "]}]}";
}

TEST(TerrainTileset, EachTileBecomesItsTerrainKindWhereItIsDrawn) {
  TestWorld w;
  quorvel::registerGame(w);
  TempDir dir;
  const std::string map = dir.write("rooms/Room_Try.tmj", roomWithEveryTerrainTile(kTileset));
  engine::rooms::RoomLoad load = engine::rooms::loadRoomFile(map, w.kinds(), w.log());
  ASSERT_TRUE(load.room) << logText(w);
  const auto& kinds = quorvel::tools::terrainTileKinds();
  // Asserted rather than expected, since the loop below indexes both lists with the same i.
  ASSERT_EQ(load.room->instances.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(load.room->instances[i].kind, kinds[i]);
    // One tile is 32 px wide, so the third kind (i = 2) must stand at x = 64.
    EXPECT_EQ(load.room->instances[i].x, 32.0 * static_cast<double>(i));
    EXPECT_EQ(load.room->instances[i].y, 0);
  }
  // Every kind of the terrain, the solid family's static pieces and the rail, has its tile.
  for (const char* k : {"oBlock", "oBlockTransparent", "oBlockNoDeactivation", "oSlopeR", "oSlopeL", "oParRail",
                        "Obj_PlataformaAtravesable"})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << k;
}

// Checks with the Tiled programs themselves that the tileset keeps its types through a read and a
// write, and that a room using it can be drawn.
TEST(TerrainTileset, TheMapEditorOpensItAndARoomDrawnWithIt) {
  QUORVEL_NEED_TOOLS("tiled");
  testing_support::TiledCli tiled;
  TempDir out;
  // The tileset alone, as the editor reads it and writes it back.
  const std::string again = out.path() + "/terrain.tsj";
  ASSERT_TRUE(tiled.run("tiled", "--export-tileset json " + shellQuoted(kTileset) + " " + shellQuoted(again)))
      << tiled.output();
  // Parsing with exceptions off gives a discarded value for bad or empty text, which the next line
  // turns into a plain test failure.
  nlohmann::json a = nlohmann::json::parse(fileText(again), nullptr, false);
  ASSERT_FALSE(a.is_discarded());
  std::vector<std::string> types;
  // The editor may write a tile's type under "type" or "class", so both are tried. A tile with
  // neither adds an empty entry, which keeps the two lists comparable one by one.
  for (const auto& t : a["tiles"]) types.push_back(t.value("type", t.value("class", "")));
  EXPECT_EQ(types, quorvel::tools::terrainTileKinds());
  // A room drawn with it, from the rooms' folder as a designer keeps it, rendered by the editor.
  const std::string map = out.write("content/rooms/Room_Try.tmj", roomWithEveryTerrainTile("../tilesets/terrain.tsj"));
  // Rebuilds the folder layout of content/ in the temporary directory, because the map names its
  // tileset relative to its own folder and the picture has to lie beside the tileset.
  fs::create_directories(out.path() + "/content/tilesets");
  fs::copy_file(kTileset, out.path() + "/content/tilesets/terrain.tsj");
  fs::copy_file(kSource + "/content/tilesets/terrain.png", out.path() + "/content/tilesets/terrain.png");
  const std::string png = out.path() + "/Room_Try.png";
  ASSERT_TRUE(tiled.run("tmxrasterizer", shellQuoted(map) + " " + shellQuoted(png))) << tiled.output();
#if QUORVEL_HAVE_SDL
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 32 * static_cast<int>(quorvel::tools::terrainTileKinds().size()));
  EXPECT_EQ(s->h, 32);
  // The block's tile shows its picture: the middle of the first cell is not empty.
  const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + 16 * s->pitch);
  // Column 16 of row 16 is the centre of the first 32 px cell; the top byte of an ARGB pixel is
  // its alpha.
  EXPECT_NE(row[16] >> 24, 0u) << "the editor drew no tile picture";
  SDL_FreeSurface(s);
#endif
}

// The order file holds only a comment and a blank line. Both manifests are valid and empty, so the
// single problem counted must come from the order.
TEST(ContentCheck, AnOrderThatNamesNoRoomIsAProblem) {
  TempDir dir;
  dir.write("sprites/sprites.json", R"({"sprites":[]})");
  dir.write("sounds/sounds.json", R"({"sounds":[]})");
  dir.write("rooms/order.txt", "# the rooms come later\n\n");
  TestWorld w;
  quorvel::registerGame(w);
  engine::rooms::ContentReport r = engine::rooms::checkContent(w, dir.path());
  EXPECT_EQ(r.problems, 1) << logText(w);
  EXPECT_TRUE(w.log().contains("order.txt: names no room")) << logText(w);
}

// The level room to copy: it loads without a problem, holds what a level needs (the controller,
// the robot before its respawn point, a checkpoint, the exit door), and a player holding right
// and hopping passes its checkpoint and reaches its door without dying, which leads to the menu.
TEST(LevelTemplate, LoadsCleanlyAndAPlayerRunsThroughItsCheckpointToItsDoor) {
  TempDir dir;
  engine::World w;
  w.log().setEcho(false);
  quorvel::registerGame(w);
  const auto load = engine::rooms::loadRoomFile(kSource + "/content/rooms/Room_Template.tmj", w.kinds(), w.log());
  ASSERT_TRUE(load.room) << logText(w);
  EXPECT_EQ(load.problems, 0) << logText(w);
  // A multiset keeps duplicates, so a second controller or player in the template fails the count
  // as surely as a missing one.
  std::multiset<std::string> kinds;
  for (const auto& p : load.room->instances) kinds.insert(p.kind);
  for (const char* kind : {"Obj_Controller", "oPlayer", "Obj_Respawn", "Obj_CheckPointOff", "Obj_Door", "Obj_DoorEnter"})
    EXPECT_EQ(kinds.count(kind), 1u) << kind;

  quorvel::loadGameContent(w, kSource + "/content");
  // Saves go to the temporary directory, so the run neither reads nor changes a player's own.
  quorvel::globals(w).saveDir = dir.path();
  // The order holds just the template and the menu, so leaving by the door has a known place to
  // lead to.
  w.setRoomOrder({"Room_Template", "Room_Menu"});
  quorvel::startOnItsOwn(w, {});
  engine::input::ScriptedInput keys;
  w.setInputSource(&keys);
  keys.hold(engine::input::key::Right);
  bool checkpoint = false;
  int deaths = 0;
  // At most 600 steps, so a player who gets stuck makes the test fail instead of running for ever.
  for (int f = 0; f < 600 && w.roomName() != "Room_Menu"; ++f) {
    // A hop every 24 steps: Up goes down at steps 0, 24, 48 and is let go 8 steps later. Releasing
    // it matters, since a key that stays down gives no new press.
    if (f % 24 == 0) keys.hold(engine::input::key::Up);
    if (f % 24 == 8) keys.release(engine::input::key::Up);
    w.step();
    // The step may have changed the room; what follows is about the template only, so the last
    // values seen there are kept.
    if (w.roomName() != "Room_Template") break;
    // Once seen, the lit checkpoint stays noted, whatever later steps do to the instance.
    checkpoint = checkpoint || w.exists(w.kinds().find("Obj_CheckPointOn"));
    if (auto* c = w.first<quorvel::Obj_Controller>()) deaths = c->Deaths;
    EXPECT_LE(w.count(w.kinds().find("oPlayer")), 1) << "one robot";
  }
  // keys is declared after w and so is destroyed before it; detaching it here keeps the world from
  // holding a pointer to a dead object.
  w.setInputSource(nullptr);
  EXPECT_EQ(w.roomName(), "Room_Menu") << logText(w);
  EXPECT_TRUE(checkpoint);
  EXPECT_EQ(deaths, 0);
}

}  // namespace
