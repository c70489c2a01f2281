#pragma once
// A world set up as the game (sprite and sound manifests, every kind) with scripted input and a
// recording renderer, and helpers that build small rooms of blocks round the robot.
//
// Geometry of the robot: a 16 x 16 box round its position, from (x - 8, y - 8) to (x + 7, y + 7).
// Blocks are 32 x 32 from their top-left corner. A robot standing on a floor whose top row is F
// stands at y = F - 8.
#include <memory>
#include <string>

#include "engine/gfx/manifest.h"
#include "engine/gfx/recording_renderer.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/platformer/controls.h"
#include "game/platformer/death.h"
#include "game/platformer/player.h"
#include "game/platformer/terrain.h"
#include "support/test_world.h"

namespace player_test {

inline constexpr double kHalf = 8;  // the robot's box reaches 8 px up and left, 7 down and right

// A second player's binding: I J L on the keyboard, no self-destruct key, the second gamepad.
inline quorvel::ControlBinding secondPlayerBinding() {
  namespace key = engine::input::key;
  quorvel::ControlBinding b;
  b.left = {key::J};
  b.right = {key::L};
  b.jump = {key::I};
  b.selfDestruct = {};
  b.pad = 1;
  return b;
}

class PlayerWorld : public testing_support::TestWorld {
 public:
  engine::input::ScriptedInput in;

  PlayerWorld() {
    const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
    engine::gfx::loadSpriteManifest(assets(), content + "/sprites/sprites.json", log());
    engine::gfx::loadSoundManifest(assets(), content + "/sounds/sounds.json", log());
    auto r = std::make_unique<engine::gfx::RecordingRenderer>();
    recorder = r.get();
    setRenderer(std::move(r));
    quorvel::registerGame(*this);
    setInputSource(&in);
  }
  engine::gfx::RecordingRenderer* recorder = nullptr;

  // Enters an empty room.
  void enterRoom(int w = 2000, int h = 1000) {
    testing_support::RoomBuilder b("Room_PlayerTest");
    b.size(w, h);
    b.addTo(*this);
    start();
  }
  engine::ValueMap& save() { return quorvel::saveGame(*this); }

  quorvel::oPlayer* robot(double x, double y) { return create<quorvel::oPlayer>(x, y); }
  quorvel::oPlayer* robotOrNull() { return first<quorvel::oPlayer>(); }

  // A plain block, optionally flipped upside down about its own top edge (for ceilings built as
  // mirror images of floors).
  engine::Instance* block(const char* kind, double x, double y, double yscale = 1) {
    engine::Instance* b = create(kind, x, y);
    if (b) b->image_yscale = yscale;
    return b;
  }
  engine::Instance* block(double x, double y) { return block("oBlock", x, y); }
  // A row of plain blocks with its top row at y, covering x0 .. x1 (block corners every 32 px).
  void floor(double x0, double x1, double y) {
    for (double x = x0; x <= x1; x += 32) block(x, y);
  }
  // A plain zone or device of 32 x 32 at (x, y): the kind takes the plain block's box.
  engine::Instance* zone(const char* kind, double x, double y) {
    engine::Instance* z = create(kind, x, y);
    if (z) z->mask_index = assets().sprite("sBlock");
    return z;
  }
  using engine::World::count;
  int count(const char* kind) const { return engine::World::count(kinds().find(kind)); }
};

}  // namespace player_test
