// Everything under content/ loads, and every room file is one the Tiled editor reads the way
// the game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/rooms/content_check.h"
#include "engine/rooms/rooms.h"
#include "game/app/game.h"
#include "game/app/level_replay.h"
#include "game/core/save_keys.h"
#include "game/platformer/controller.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "support/tiled_cli.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Checks the game's content by loading it through the same calls the engine offers for it. One
// test runs checkContent on the real folder, one runs it on a small folder with planted faults,
// and one sends each room through Tiled and compares both versions as text made by describe. Each
// test registers the game's kinds first, because rooms name their instances by kind. Failures
// print the world's log.
const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";

std::string logText(engine::World& w) {
  std::string s;
  for (const auto& l : w.log().lines()) s += l + "\n";
  return s;
}

TEST(Content, EverySpriteSoundAndRoomLoadsCleanly) {
  TestWorld w;
  quorvel::registerGame(w);
  engine::rooms::ContentReport r = engine::rooms::checkContent(w, kContent);
  EXPECT_EQ(r.problems, 0) << logText(w);
  int files = 0;
  // Counts the room files independently of the checker; a comparison adds 1 for each .tmj and 0
  // for others such as order.txt.
  for (const auto& e : fs::directory_iterator(kContent + "/rooms")) files += e.path().extension() == ".tmj";
  // Guards the next check, which an empty folder would otherwise pass with 0 equal to 0.
  EXPECT_GE(files, 1);
  EXPECT_EQ(r.rooms, files);
}

// Plants seven faults across sprites, sounds and rooms and expects them all from one run, so a
// checker that stops at its first problem fails here.
TEST(Content, CheckReportsEveryProblemAtOnce) {
  TempDir dir;
  // Three entries, three outcomes: a file that exists but is no PNG, a file that is absent, and a
  // width of 0. The last is reported as entry 2 because entries count from 0.
  dir.write("sprites/sprites.json", R"({"sprites":[{"name":"sOk","width":8,"height":8,"file":"ok.png"},
      {"name":"sGone","width":8,"height":8,"file":"gone.png"},{"name":"sBad","width":0,"height":8}]})");
  dir.write("sprites/ok.png", "not a png at all");
  // S_Tone names no file and is expected to raise no problem; only the absent beep.wav is.
  dir.write("sounds/sounds.json", R"({"sounds":[{"name":"S_Beep","file":"beep.wav"},{"name":"S_Tone"}]})");
  // The order and the folder disagree both ways: Room_Missing is listed without a file, and
  // Room_Stray has a file but is not listed.
  dir.write("rooms/order.txt", "Room_Demo\nRoom_Missing\n");
  dir.write("rooms/Room_Demo.tmj", R"({"type":"map","orientation":"orthogonal","width":1,"height":1,"tilewidth":32,
      "tileheight":32,"layers":[{"type":"objectgroup","name":"O","objects":[{"id":1,"type":"oNope","x":0,"y":0}]}]})");
  dir.write("rooms/Room_Stray.tmj", R"({"type":"map","orientation":"orthogonal","width":1,"height":1,"tilewidth":32,
      "tileheight":32,"layers":[]})");
  TestWorld w;
  quorvel::registerGame(w);
  engine::rooms::ContentReport r = engine::rooms::checkContent(w, dir.path());
  const std::vector<std::string> want = {
      "sprites.json: entry 2 (sBad): field \"width\"",
      "sOk: art file ok.png is not a PNG",
      "sGone: art file gone.png is missing",
      "S_Beep: sound file beep.wav is missing",
      "Room_Stray.tmj: not in the room order",
      "Room_Demo.tmj: layer \"O\", object 1: unknown kind \"oNope\"",
      "Room_Missing.tmj: cannot read the file",
  };
  for (const std::string& m : want) EXPECT_TRUE(w.log().contains(m)) << m << "\n" << logText(w);
  // The exact count catches extra reports, which the search for each wanted message would let
  // through.
  EXPECT_EQ(r.problems, static_cast<int>(want.size())) << logText(w);
  EXPECT_EQ(r.rooms, 1);  // the stray room itself is fine
}

// What a room is, with each block's entries sorted by name: Tiled writes properties sorted by
// name when it saves, so a map it has saved holds the same blocks in name order.
std::string describe(const engine::RoomDef& d) {
  std::ostringstream s;
  // An unset value prints as "-", so it stays distinct from one that is set to 0.
  auto opt = [&](const std::optional<double>& v) { s << (v ? std::to_string(*v) : "-") << " "; };
  s << d.width << "x" << d.height << " speed " << d.speed << " persistent " << d.persistent << " bg " << d.background
    << " view " << d.view.enabled << " " << d.view.x << "," << d.view.y << " " << d.view.w << "x" << d.view.h
    << " port " << d.view.portX << "," << d.view.portY << " " << d.view.portW << "x" << d.view.portH << " angle "
    << d.view.angle << " follow " << d.view.follow << " " << d.view.hborder << "," << d.view.vborder << " "
    << d.view.hspeedMax << "," << d.view.vspeedMax << "\n";
  // Instances keep their file order here, so a copy that reorders them counts as a different room.
  for (const engine::PlacedInstance& p : d.instances) {
    s << p.kind << " " << p.x << "," << p.y << " ";
    opt(p.depth);
    opt(p.xscale);
    opt(p.yscale);
    opt(p.angle);
    opt(p.frame);
    auto params = p.params;
    std::sort(params.begin(), params.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Text is quoted and numbers are not, so the text 1 and the number 1 give different output.
    for (const auto& [k, v] : params) s << k << "=" << (v.isString() ? "'" + v.str() + "'" : std::to_string(v.num())) << " ";
    s << "\n";
  }
  return s.str();
}

// The room files by group, so the groups run side by side: group n (1 to kChapters) holds the
// level rooms of chapter n, group 0 every other room (the menus, the start-up screens, ...).
int roomGroup(const std::string& room) {
  if (!quorvel::isLevelRoom(room)) return 0;
  const auto n = quorvel::parseLevelRoomName(room);
  return n ? n->chapter : -1;
}

std::vector<fs::path> roomFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kContent + "/rooms"))
    if (e.path().extension() == ".tmj") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

class ContentRoomsInTiled : public testing::TestWithParam<int> {};

TEST_P(ContentRoomsInTiled, EveryRoomFileOpensInTiledAndMeansTheSameThere) {
  QUORVEL_NEED_TOOLS("tiled");
  TestWorld w;
  quorvel::registerGame(w);
  TempDir out;
  testing_support::TiledCli tiled;
  int rooms = 0;
  for (const fs::path& path : roomFiles()) {
    const std::string name = path.stem().string();
    if (roomGroup(name) != GetParam()) continue;
    ++rooms;
    SCOPED_TRACE(name);
    const std::string src = fs::absolute(path).string();
    // Tiled's own loader must take the file...
    const std::string tmx = out.path() + "/" + name + ".tmx";
    ASSERT_TRUE(tiled.run("tiled", "--export-map tmx " + testing_support::shellQuoted(src) + " " +
                                       testing_support::shellQuoted(tmx)))
        << tiled.output();
    EXPECT_TRUE(fs::exists(tmx));
    // ...and what Tiled writes back must be the same room to us: kinds, places, blocks.
    fs::create_directories(fs::path(out.path()) / "again");
    const std::string again = out.path() + "/again/" + name + ".tmj";
    ASSERT_TRUE(tiled.run("tiled", "--export-map json --embed-tilesets " + testing_support::shellQuoted(src) + " " +
                                       testing_support::shellQuoted(again)))
        << tiled.output();
    engine::rooms::RoomLoad mine = engine::rooms::loadRoomFile(src, w.kinds(), w.log());
    engine::rooms::RoomLoad theirs = engine::rooms::loadRoomFile(again, w.kinds(), w.log());
    ASSERT_TRUE(mine.room) << logText(w);
    ASSERT_TRUE(theirs.room) << logText(w);
    EXPECT_EQ(describe(*mine.room), describe(*theirs.room));
  }
  EXPECT_GE(rooms, 1) << "no room file in group " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Rooms, ContentRoomsInTiled, testing::Range(0, quorvel::kChapters + 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("NotLevels") : "C" + std::to_string(info.param);
                         });

// The Tiled check above runs by group: every room file must fall in one of them.
TEST(Content, EveryRoomFileIsInAGroupTheTiledCheckRuns) {
  const std::vector<fs::path> files = roomFiles();
  ASSERT_FALSE(files.empty());
  for (const fs::path& path : files) {
    const int group = roomGroup(path.stem().string());
    EXPECT_GE(group, 0) << path;
    EXPECT_LE(group, quorvel::kChapters) << path;
  }
}

}  // namespace
