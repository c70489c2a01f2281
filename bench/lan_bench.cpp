// A LAN host's frame with seven clients connected over the loopback's real sockets, in one
// process: one host world and seven client worlds of the whole game. The clients run left and
// right and jump on keys that change every few frames, so every frame brings the host Inputs from
// each of them. Timed is the host's frame alone (its poll, its messages and its room), the clients'
// frames being stepped outside the timing: in the lobby with eight rows (the player list and the
// announcements going out) and in a party of TheBoulder rounds and score tables with eight
// avatars, seven of them steered from the written controls. The goal is under 1 ms a host frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/gfx/recording_renderer.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/net/network.h"
#include "engine/services/platform.h"
#include "game/app/game.h"
#include "game/app/room_start.h"
#include "game/lan/lan.h"
#include "game/lan/lan_client.h"
#include "game/lan/lan_server.h"
#include "game/lan/lan_session.h"
#include "game/party/party_lan.h"
#include "game/party/party_rooms.h"
#include "game/party/party_state.h"

namespace {

namespace key = engine::input::key;
using namespace quorvel::lan;

constexpr int kClients = 7;
constexpr int kFirstPort = 47600;  // the host searches up from here
constexpr const char* kRoundRoom = "Room_Multiplayer_Minigames_TheBoulder";

// One machine of the party: the whole game in a world that draws into a recording renderer.
struct Machine {
  engine::World w;
  engine::input::ScriptedInput in;

  explicit Machine(const LanStart& how) {
    w.log().setEcho(false);
    const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
    w.setRenderer(std::make_unique<engine::gfx::RecordingRenderer>());
    quorvel::registerGame(w);
    quorvel::loadGameContent(w, content);
    std::vector<std::string> order = w.roomOrder();
    std::erase(order, std::string(kRoomLanLobby));
    order.insert(order.begin(), kRoomLanLobby);
    w.setRoomOrder(order);
    quorvel::startOnItsOwn(w, quorvel::OnItsOwn{.reason = "a LAN benchmark", .rateQuestion = false});
    startLan(w, how);
    engine::services::platform(w).networkConnected = true;
    engine::net::Network::of(w).setBroadcastAddress("127.0.0.1");  // the announcements stay here
    w.setInputSource(&in);
    w.start();
  }
};

// The host and its clients, every client joined (eight rows on the host).
struct Party {
  std::unique_ptr<Machine> host;
  std::vector<std::unique_ptr<Machine>> clients;
  long frame = 0;

  bool meet() {
    host = std::make_unique<Machine>(LanStart{.host = true, .port = kFirstPort});
    host->w.step();
    Obj_LAN_Server* server = host->w.first<Obj_LAN_Server>();
    if (!server) return false;
    for (int i = 0; i < kClients; ++i)
      clients.push_back(std::make_unique<Machine>(LanStart{.host = false, .address = "127.0.0.1", .port = server->port}));
    for (int i = 0; i < 1000 && server->PlayersInfo.size() < kClients + 1; ++i) {
      stepClients();
      host->w.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return server->PlayersInfo.size() == kClients + 1;
  }

  // Each client holds left or right and jumps, its pattern shifted by its number.
  void stepClients() {
    ++frame;
    for (std::size_t i = 0; i < clients.size(); ++i) {
      engine::input::ScriptedInput& in = clients[i]->in;
      const long f = (frame + static_cast<long>(i) * 7) % 40;
      if (f == 0) in.hold(key::A), in.release(key::D);
      if (f == 20) in.hold(key::D), in.release(key::A);
      if (f % 10 == 0) in.hold(key::W);
      if (f % 10 == 5) in.release(key::W);
      clients[i]->w.step();
    }
  }

  // Host frames timed one by one, the clients stepped outside the timing.
  void time(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    long inRound = 0;
    for (auto _ : state) {
      stepClients();
      const auto start = Clock::now();
      host->w.step();
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
      if (host->w.roomName() == kRoundRoom) ++inRound;
    }
    // How much of the run the host spent in a round (the rest: score tables, or the lobby).
    state.counters["round_share"] = static_cast<double>(inRound) / static_cast<double>(state.iterations());
  }
};

void BM_LanHostFrame_Lobby_7Clients(benchmark::State& state) {
  Party party;
  if (!party.meet()) {
    state.SkipWithError("the clients did not all join");
    return;
  }
  party.time(state);
  const auto* server = party.host->w.first<Obj_LAN_Server>();
  if (!server || party.host->w.roomName() != kRoomLanLobby || server->PlayersInfo.size() != kClients + 1)
    state.SkipWithError("the lobby lost a client or its room");
}
BENCHMARK(BM_LanHostFrame_Lobby_7Clients)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_LanHostFrame_Party_7Clients(benchmark::State& state) {
  Party party;
  if (!party.meet()) {
    state.SkipWithError("the clients did not all join");
    return;
  }
  // The host takes every machine into TheBoulder; the rounds and score tables then follow, with
  // rounds enough for the whole run.
  if (quorvel::PartyState* s = quorvel::partyState(party.host->w)) {
    s->Rounds = quorvel::kMaxRounds;
    s->GamesPicked = {"TheBoulder"};
  }
  quorvel::partyLan(party.host->w).changeRoom(party.host->w, kRoundRoom);
  for (int i = 0; i < 10; ++i) {
    party.stepClients();
    party.host->w.step();
  }
  party.time(state);
  const auto* server = party.host->w.first<Obj_LAN_Server>();
  if (!server || party.host->w.roomName().rfind(quorvel::kMinigameRoomPrefix, 0) != 0 ||
      server->clientConnections().size() != kClients)
    state.SkipWithError("the party lost a client or left the minigames");
}
BENCHMARK(BM_LanHostFrame_Party_7Clients)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
