// The level generator against the committed level rooms: run on the manifest in a scratch copy,
// it writes every generated room byte for byte as committed, and leaves the hand-made ones alone;
// with the hand-made rooms, the levels place every trap, turret and enemy there is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "engine/rooms/rooms.h"
#include "game/app/game.h"
#include "game/core/save_keys.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(QUORVEL_SOURCE_DIR) / "content";

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LevelGenerator, ARunWritesTheCommittedRoomsAndLeavesTheHandMadeOnesAlone) {
  testing_support::TempDir dir;
  const fs::path content = fs::path(dir.path()) / "content";
  fs::create_directories(content / "rooms");
  fs::copy(kContent / "levels", content / "levels", fs::copy_options::recursive);
  fs::copy(kContent / "tilesets", content / "tilesets", fs::copy_options::recursive);  // what the rooms read
  const std::string cmd = std::string("'") + QUORVEL_MAKE_LEVELS + "' --content '" + content.string() + "' > '" +
                          (fs::path(dir.path()) / "log").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << fileText(fs::path(dir.path()) / "log");

  std::set<std::string> handMade;
  {
    std::ifstream list(kContent / "levels" / "hand_made.txt");
    for (std::string line; std::getline(list, line);)
      if (!line.empty() && line[0] != '#') handMade.insert(line);
  }
  ASSERT_TRUE(handMade.count("Room_C1_Lvl1"));
  int generated = 0;
  for (int c = 1; c <= 8; ++c) {
    for (int l = 1; l <= 10; ++l) {
      const std::string room = quorvel::levelRoomName(c, l);
      const fs::path made = content / "rooms" / (room + ".tmj");
      if (handMade.count(room)) {
        EXPECT_FALSE(fs::exists(made)) << room << " is hand-made and must not be written";
        continue;
      }
      ASSERT_TRUE(fs::exists(made)) << room;
      ++generated;
      const fs::path committed = kContent / "rooms" / (room + ".tmj");
      if (!fs::exists(committed)) continue;  // not yet in the game
      EXPECT_TRUE(fileText(made) == fileText(committed))
          << room << " differs from the committed room: run build/default/make_levels (or list the room as hand-made)";
    }
  }
  EXPECT_EQ(generated, 70);

  // Every trap, turret and enemy a room can place stands in some level (what they fire or spawn
  // comes with them): in the hand-made rooms or in what the generator writes.
  engine::World w;
  w.log().setEcho(false);
  quorvel::registerGame(w);
  std::set<std::string> seen;
  for (int c = 1; c <= 8; ++c)
    for (int l = 1; l <= 10; ++l) {
      const std::string room = quorvel::levelRoomName(c, l);
      const fs::path file = handMade.count(room) ? kContent / "rooms" / (room + ".tmj") : content / "rooms" / (room + ".tmj");
      const auto load = engine::rooms::loadRoomFile(file.string(), w.kinds(), w.log());
      ASSERT_TRUE(load.room) << file;
      for (const auto& p : load.room->instances) seen.insert(p.kind);
    }
  for (const char* kind :
       {"Obj_Sierra", "Obj_SierraCollider", "Obj_Pinchos", "Obj_PinchosSalir", "Obj_LavaUP", "Obj_ArrowShooter",
        "Obj_MisilLauncher", "Obj_MisilLauncherAlpha", "Obj_Laser", "Obj_ThunderPort", "Obj_HyperLaser",
        "Obj_GeneradorOndaExplosiva", "Obj_FlameThrower", "Obj_FlameThrowerDual", "Obj_FlameThrowerRotative",
        "Obj_FlameThrowerRotativeInv", "Obj_AcidGun", "Obj_OjoVerde", "Obj_OjoRojo", "Obj_OjoAzul",
        "Obj_GuidedTurret_Terminal", "Obj_Enemy0", "Obj_Enemy1", "Obj_Enemy2", "Obj_Enemy3", "Obj_Enemy4", "Obj_Enemy5",
        "Obj_Enemy6", "Obj_Enemy7_Generator", "Obj_Enemy8", "Obj_Enemy9", "Obj_Enemy10"})
    EXPECT_TRUE(seen.count(kind)) << kind << " stands in no level room";
}

}  // namespace
