/*
 * Runs a build-to-kill match from the start of its room to the end. Creation binds the slots,
 * makes the players and starts the intro timer; when that runs out the turn order is shuffled and
 * turnDone hands out the turns, once per finished placement, until the list is empty and startPlay
 * frees the players. Mode links the phases to the camera, which onStep refits each step round the
 * cursor or the players. Turns are held as instance ids and looked up when due, because a player
 * may be gone by then.
 */
#include "game/party/build_to_kill.h"

#include <algorithm>
#include <limits>

#include "engine/gfx/renderer.h"
#include "engine/input/keys.h"
#include "game/party/build_to_kill_player.h"
#include "game/party/device_setup.h"
#include "game/party/party_buttons.h"
#include "game/party/party_rooms.h"
#include "game/party/place_object.h"
#include "game/party/roster.h"
#include "game/platformer/slots.h"

namespace quorvel {

namespace gfx = engine::gfx;

void Scr_CameraTrack_BuildToKill(engine::World& w, engine::KindId kind, double minimum) {
  const std::vector<engine::Instance*> all = w.all(kind);
  // Without instances there is no mean: this return also keeps n from being 0 in the divisions
  // below.
  if (all.empty()) return;
  double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
  double minY = minX, maxY = maxX, sumX = 0, sumY = 0;
  for (const engine::Instance* i : all) {
    minX = std::min(minX, i->x.get()), maxX = std::max(maxX, i->x.get());
    minY = std::min(minY, i->y.get()), maxY = std::max(maxY, i->y.get());
    sumX += i->x, sumY += i->y;
  }
  engine::View& v = w.view();
  const double aspect = v.portH > 0 ? v.portW / v.portH : 1;
  // The size becomes the view's height. In a port twice as wide as high, a minimum of 400 with
  // spans of 500 by 300 gives max(400, 500, 600) = 600, so the view is 1200 by 600.
  const double size = std::max({minimum, maxX - minX, (maxY - minY) * aspect});
  v.h = size;
  v.w = size * aspect;
  // Inside the room; a view larger than the room shows it centred.
  auto place = [](double centre, double span, double room) {
    const double room0 = room - span;
    // In a room of 1000, a span of 400 centred on 100 would start at -100 and is clamped to 0. In
    // a room of 600, a span of 800 gives -200 and starts at -100, with 100 to spare on both sides.
    // The negative case must branch off first, since std::clamp needs a low bound no greater than
    // its high one.
    return room0 < 0 ? room0 / 2 : std::clamp(centre - span / 2, 0.0, room0);
  };
  const double n = static_cast<double>(all.size());
  v.x = place(sumX / n, v.w, w.roomWidth());
  v.y = place(sumY / n, v.h, w.roomHeight());
}

void Obj_Multiplayer_PartyGame_BuildToKill_Controller::onCreate() {
  engine::World& w = world();
  bindBuildToKillSlots(w);
  if (const auto* state = fourSlotState(w)) {
    for (int n = 1; n <= kFourSlots; ++n) {
      // A skipped slot leaves its start position empty: with devices in slots 1 and 3 the players
      // stand at x 224 and 288.
      if (state->controls[static_cast<std::size_t>(n - 1)] == "None") continue;
      if (auto* p = createBuildToKillPlayer(w, slotName(n), kBuildToKillStartX[n - 1], kBuildToKillStartY))
        PlayersList.push_back(p->id());
    }
  } else {
    w.log().warning("party.no_four_slot_state", "the build-to-kill room runs without the device set-up: no players");
  }
  Mode = "BUILD";
  // onStep follows cursors while Mode is "BUILD" and the first one comes after the intro, so this
  // fit round the players is what the intro shows.
  Scr_CameraTrack_BuildToKill(w, w.kinds().id<Obj_Multiplayer_PartyMode_BuildToKill_Player>(), kCameraMinimum);
  timer[kIntroTimer] = kIntroFrames;
  ShowIntroMessage = 1;
}

void Obj_Multiplayer_PartyGame_BuildToKill_Controller::onTimer(int n) {
  if (n != kIntroTimer) return;
  ShowIntroMessage = 0;
  // The turns use up the copy, while PlayersList stays whole.
  TempPlayerList = PlayersList;
  // Fisher-Yates over the play stream: the order of turns changes play.
  for (std::size_t i = TempPlayerList.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(world().playRng().irandom(static_cast<long long>(i) - 1));
    std::swap(TempPlayerList[i - 1], TempPlayerList[j]);
  }
  turnDone();
}

void Obj_Multiplayer_PartyGame_BuildToKill_Controller::turnDone() {
  engine::World& w = world();
  // A player that died before its turn (a hazard of the room) has no turn.
  while (!TempPlayerList.empty()) {
    const engine::InstanceId next = TempPlayerList.front();
    // The id comes off before the lookup, so a dead player's entry cannot hold up the loop. With
    // turns 3, 1, 4 and player 1 dead, the first call picks 3, the second drops 1 and picks 4, and
    // the third starts play.
    TempPlayerList.erase(TempPlayerList.begin());
    auto* builder = w.get<Obj_Multiplayer_PartyMode_BuildToKill_Player>(next);
    if (!builder) continue;
    BuilderID = next;
    if (auto* cursor = w.create<Obj_Multiplayer_PartyMode_PlaceObject>(w.roomWidth() / 2.0, w.roomHeight() / 2.0))
      cursor->Player = builder->Player;
    w.log().info("party.build_turn", builder->Player + " builds");
    return;
  }
  startPlay();
}

void Obj_Multiplayer_PartyGame_BuildToKill_Controller::startPlay() {
  Mode = "GAME";
  world().with<Obj_Multiplayer_PartyMode_BuildToKill_Player>(
      [](Obj_Multiplayer_PartyMode_BuildToKill_Player& p) { p.CanMove = 1; });
  world().log().info("party.build_to_kill_play", "every player has built: the play phase starts");
}

void Obj_Multiplayer_PartyGame_BuildToKill_Controller::onStep() {
  engine::World& w = world();
  const engine::KindId kind = Mode == "GAME" ? w.kinds().id<Obj_Multiplayer_PartyMode_BuildToKill_Player>()
                                             : w.kinds().id<Obj_Multiplayer_PartyMode_PlaceObject>();
  Scr_CameraTrack_BuildToKill(w, kind, kCameraMinimum);
}

// Undoes the slot bindings made in onCreate.
void Obj_Multiplayer_PartyGame_BuildToKill_Controller::onRoomEnd() { playerSlots(world()).singlePlayerOnly(); }

void Obj_Multiplayer_PartyGame_BuildToKill_Controller::onKeyPressed(int key) {
  if (key == engine::input::key::Escape) world().gotoRoom(kRoomMultiplayer);
}

void Obj_Multiplayer_PartyGame_BuildToKill_Controller::onDraw() {
  if (ShowIntroMessage != 1) return;
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  const engine::View& v = w.view();
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Middle);
  // Placed from the view and not the room, so the text stays in the middle of the screen wherever
  // the camera is.
  g.drawTextTransformed(v.x + v.w / 2, v.y + v.h / 2, "WELCOME TO BUILD TO KILL", 2, 2, 0);
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
}

void registerBuildToKill(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Multiplayer_PartyGame_BuildToKill_Controller>("Obj_Multiplayer_PartyGame_BuildToKill_Controller");
  k.stateField("Mode", &Obj_Multiplayer_PartyGame_BuildToKill_Controller::Mode);
  k.stateField("ShowIntroMessage", &Obj_Multiplayer_PartyGame_BuildToKill_Controller::ShowIntroMessage);
}

}  // namespace quorvel
