#pragma once
// A world set up as the game, with the sprite manifest loaded, for the platformer's own tests.
#include <string>

#include "engine/gfx/manifest.h"
#include "game/app/game.h"
#include "support/test_world.h"

namespace platformer_test {

// Stands in for the robot where only its box matters: a 16 x 24 box with its origin at the centre.
class FakePlayer : public engine::Instance {
 public:
  void onCreate() override { sprite_index = world().assets().sprite("sTestPlayerBox"); }
};

class GameWorld : public testing_support::TestWorld {
 public:
  GameWorld() {
    engine::gfx::loadSpriteManifest(assets(), std::string(QUORVEL_SOURCE_DIR) + "/content/sprites/sprites.json", log());
    engine::SpriteDef box;
    box.name = "sTestPlayerBox";
    box.width = 16;
    box.height = 24;
    box.xorig = 8;
    box.yorig = 12;
    assets().addSprite(box);
    quorvel::registerGame(*this);
    // Registers the stand-in robot, or takes over the real robot's factory for these tests.
    kinds().add<FakePlayer>("oPlayer");
  }
  // Enters an empty room of the given size, with a view when w > 0.
  void enterRoom(int roomW = 2000, int roomH = 1000, double vx = 0, double vy = 0, double vw = 0, double vh = 0) {
    testing_support::RoomBuilder b("Room_PlatformerTest");
    b.size(roomW, roomH);
    if (vw > 0) b.view(vx, vy, vw, vh);
    b.addTo(*this);
    start();
  }
  FakePlayer* player(double x, double y) { return create<FakePlayer>(x, y); }
};

}  // namespace platformer_test
