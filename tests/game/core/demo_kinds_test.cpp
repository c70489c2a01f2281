// The demo room runs from its map file with the game's kinds.
#include <gtest/gtest.h>

#include "engine/gfx/manifest.h"
#include "engine/rooms/rooms.h"
#include "game/core/demo_kinds.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace {

TEST(DemoRoom, RunsFromItsMapWithItsBlocksAndView) {
  testing_support::TestWorld w;
  quorvel::registerGame(w);
  // The first frame enters the game's first room, whose start-up writes a save.
  testing_support::TempDir saves;
  quorvel::globals(w).saveDir = saves.path();
  const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
  engine::gfx::loadSpriteManifest(w.assets(), content + "/sprites/sprites.json", w.log());
  engine::rooms::useRoomFiles(w, content + "/rooms");
  ASSERT_TRUE(w.gotoRoom("Room_Demo"));
  w.step();
  ASSERT_EQ(w.roomName(), "Room_Demo");
  EXPECT_GT(w.count<quorvel::oDemoBlock>(), 60);

  // The first runner (the one the view follows) runs right at the speed its block gives.
  auto* runner = w.first<quorvel::oDemoMover>();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->Speed, 4);
  EXPECT_EQ(runner->Mode, "Bounce");
  const double x0 = runner->x;
  w.stepN(10);
  EXPECT_DOUBLE_EQ(runner->x, x0 + 40);
  EXPECT_TRUE(w.view().enabled);
  EXPECT_EQ(w.view().w, 640);
  w.stepN(90);  // far enough right that the view scrolls to keep its 240 px border
  EXPECT_DOUBLE_EQ(runner->x, x0 + 400);
  EXPECT_DOUBLE_EQ(w.view().x, runner->x + 240 - 640);

  // The other runner wraps leftward, drawn over the blocks by its block's depth.
  auto* other = w.nth<quorvel::oDemoMover>(1);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Mode, "Wrap");
  EXPECT_EQ(other->Speed, -3);
  EXPECT_EQ(other->depth, -10);
  EXPECT_EQ(other->image_xscale, -1);
}

}  // namespace
