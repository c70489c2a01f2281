#pragma once
// The party headless: the game's kinds, sprites and party rooms (their real map files), a
// recording renderer, scripted input and a fixed-width font, the save map at its defaults, and an
// empty start room. Helpers click the party screens' buttons and count the frames a step takes.
#include <memory>
#include <string>
#include <vector>

#include "../ui/widget_fixture.h"
#include "engine/gfx/manifest.h"
#include "engine/gfx/recording_renderer.h"
#include "engine/input/scripted_input.h"
#include "engine/rooms/rooms.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "game/party/party_lan.h"
#include "game/party/party_rooms.h"
#include "game/party/party_state.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace testing_support {

class PartyWorld {
 public:
  PartyWorld() {
    auto r = std::make_unique<engine::gfx::RecordingRenderer>();
    gfx = r.get();
    w.setRenderer(std::move(r));
    w.setInputSource(&in);
    quorvel::globals(w).saveDir = dir.path();
    quorvel::registerGame(w);
    engine::gfx::loadSpriteManifest(w.assets(), QUORVEL_SOURCE_DIR "/content/sprites/sprites.json", w.log());
    engine::gfx::loadSoundManifest(w.assets(), QUORVEL_SOURCE_DIR "/content/sounds/sounds.json", w.log());
    installTestMenuFont(w);
    for (const auto& d : quorvel::saveKeyDefaults(w)) quorvel::saveGame(w).set(d.key, d.value);
    engine::rooms::useRoomFiles(w, QUORVEL_SOURCE_DIR "/content/rooms");
    RoomBuilder("Room_PartyTestStart").size(640, 360).view(0, 0, 640, 360).addTo(w);
    w.setRoomOrder({"Room_PartyTestStart"});
    w.start();
  }

  quorvel::PartyState* party() { return quorvel::partyState(w); }
  // Goes to a room (at the end of a frame) and runs its first frame there.
  void enter(const std::string& room) {
    w.gotoRoom(room);
    w.stepN(2);
  }
  // A new party as the entry button makes it, in the character pick.
  quorvel::PartyState& newParty() {
    enter(quorvel::kRoomMultiplayer);
    clickAt(320, 180);
    return *party();
  }
  // Moves the pointer to a room point (the rooms are seen whole at twice their size) and clicks
  // there with the left mouse button; one frame.
  void clickAt(double roomX, double roomY) {
    in.moveMouse(roomX * 2, roomY * 2);
    w.step();
    in.click(engine::input::MouseButton::Left);
    w.step();
  }
  template <class T>
  void click(int nth = 0) {
    T* b = w.nth<T>(nth);
    ASSERT_NE(b, nullptr);
    const engine::BBox box = w.bbox(*b);
    clickAt((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
  }
  // One frame with the key held, then one with it let go.
  void press(int key) {
    in.hold(key);
    w.step();
    in.release(key);
    w.step();
  }
  // Runs frames until the room is `room`, at most `frames`; answers whether it came.
  bool reaches(const std::string& room, int frames) {
    return w.pumpUntil([&] { return w.roomName() == room; }, frames);
  }

  TempDir dir;
  TestWorld w;
  engine::input::ScriptedInput in;
  engine::gfx::RecordingRenderer* gfx = nullptr;
};

}  // namespace testing_support
