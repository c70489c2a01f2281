// A room that places its robot after the respawn point would start with two robots.
#include <gtest/gtest.h>

#include "engine/core/room.h"
#include "game/platformer/checkpoints.h"
#include "game/platformer/player.h"
#include "game/platformer/player_fixture.h"
#include "support/test_world.h"

namespace {

using player_test::PlayerWorld;

engine::RoomDef startRoom(bool robotFirst) {
  testing_support::RoomBuilder b("Room_StartCheck");
  b.size(640, 360);
  b.place("oBlock", 96, 320);
  if (robotFirst) b.place("oPlayer", 112, 312);
  b.place("Obj_Respawn", 112, 312);
  if (!robotFirst) b.place("oPlayer", 112, 312);
  return b.build();
}

TEST(RespawnContentCheck, TheRobotPlacedAfterTheRespawnPointIsNamedAndMakesTwoRobots) {
  PlayerWorld w;
  EXPECT_EQ(quorvel::checkRobotBeforeRespawn(w, startRoom(true)), 0);
  EXPECT_FALSE(w.log().contains("comes after the respawn point"));
  EXPECT_EQ(quorvel::checkRobotBeforeRespawn(w, startRoom(false)), 1);
  EXPECT_TRUE(w.log().contains("CONTENT: Room_StartCheck: instance 2: the robot (oPlayer) comes after the respawn point "
                               "instance 1, which makes a robot of its own: place the robot first"));
  // What the check guards against, and what placing the robot first gives.
  for (bool robotFirst : {false, true}) {
    PlayerWorld run;
    run.addRoom(startRoom(robotFirst));
    ASSERT_TRUE(run.gotoRoom("Room_StartCheck"));
    run.step();
    EXPECT_EQ(static_cast<int>(run.count(run.kinds().id<quorvel::oPlayer>())), robotFirst ? 1 : 2);
  }
}

}  // namespace
