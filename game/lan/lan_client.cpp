/*
 * Runs the client's half of a LAN party. The wait screen's timer creates the session, which opens
 * its UDP socket, connects to the host and, once connected, sends a Join and begins a timer that
 * sends the local controls. Host messages from the connection and from datagrams meet in one
 * scanner and are applied to the party state, the room or the score table. A failure ends the
 * session and leaves its text on the wait screen, so the sockets and the party link are released
 * in one place.
 */
#include "game/lan/lan_client.h"

#include <cmath>
#include <cstdio>

#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "engine/input/input.h"
#include "engine/net/network.h"
#include "engine/services/platform.h"
#include "game/lan/lan_menus.h"
#include "game/lan/lan_session.h"
#include "game/party/party_buttons.h"
#include "game/party/party_rooms.h"
#include "game/party/party_state.h"
#include "game/party/roster.h"
#include "game/party/score_table.h"

namespace quorvel::lan {

namespace net = engine::net;
namespace gfx = engine::gfx;

namespace {

constexpr double kInputsFirst = 5, kInputsEvery = 0.95;
constexpr int kMeterEvery = 30;  // frames between two writings of the meter

// A byte count in its unit, the number and the unit together ("4.5KB").
std::string inUnit(double v) {
  // The unit is chosen before rounding, in steps of a thousand: 1234 gives "1.23KB" and 2000 gives
  // "2KB".
  auto num = [](double x) {
    // Whole numbers show no decimals, others two.
    if (std::abs(x - std::round(x)) < 1e-9) return engine::numToText(std::round(x));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    return std::string(buf);
  };
  if (v < 1000) return num(v) + "Bytes";
  if (v < 1000000) return num(v / 1000) + "KB";
  return num(v / 1000000) + "MB";
}

}  // namespace

// --- the wait and error screen ---

const std::vector<std::string>& waitLines() {
  static const std::vector<std::string> lines = {
      "FIGURING ALL THIS OUT... PLEASE WAIT...",
      "SQUISHING YOU THROUGH THE NETWORK... PLEASE WAIT...",
      "SEARCHING FOR STRANGERS TO BE YOUR FRIENDS... PLEASE WAIT...",
      "COMPUTING QUANTUM MECHANICS... PLEASE WAIT...",
      "PERFORMING SORCERY... PLEASE WAIT...",
      "HACKING THE PENTAGON AND BLAMING YOU AFTER... PLEASE WAIT...",
      "WHIPPING THE JELLY... PLEASE WAIT...",
      "ADDING THE RED FOOD-COLORING... PLEASE WAIT...",
      "REMOVING PREVIOUSLY CONNECTED USER CORPSES... PLEASE WAIT...",
      "WAITING FOR A CHIMPANZEE TO REDIRECT YOU... PLEASE WAIT...",
      "GNOMES INSIDE YOUR DEVICE WILL HELP YOU CONNECT... PLEASE WAIT...",
  };
  return lines;
}

void Obj_LAN_ClientCreator::onCreate() {
  timer[0] = kClientCreatorFrames;
  TEXT = world().effectsRng().choose(waitLines());
}

void Obj_LAN_ClientCreator::onTimer(int n) {
  // The session is made only when this timer runs out, so the wait text gets its time on screen;
  // the test avoids a second session beside a living one.
  if (n == 0 && !world().exists<Obj_LAN_Client>()) world().create<Obj_LAN_Client>(0, 0);
}

void Obj_LAN_ClientCreator::onKeyPressed(int key) {
  // The wait screen and every error screen lead back, wherever they stand.
  if (key == engine::input::key::Escape) leaveLan(world());
}

void Obj_LAN_ClientCreator::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Middle);
  // The line breaks are put into a copy, so TEXT keeps its '#' marks from one frame to the next.
  std::string text = TEXT;
  for (char& ch : text)
    if (ch == '#') ch = '\n';
  g.drawTextTransformed(w.roomWidth() / 2, w.roomHeight() / 2, text, 2, 2, 0);
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
}

Obj_LAN_ClientCreator* showLanError(engine::World& w, const std::string& text) {
  w.log().warning("lan.error", "LAN: " + text);
  Obj_LAN_ClientCreator* screen = w.first<Obj_LAN_ClientCreator>();
  if (!screen) screen = w.create<Obj_LAN_ClientCreator>(0, 0);
  if (!screen) return nullptr;
  // A screen just created has armed this timer in onCreate, and one already waiting may still be
  // counting. Without the reset it would start a new connection attempt behind the error.
  screen->timer[0] = -1;
  screen->TEXT = text;
  return screen;
}

// --- the game properties and the meter ---

void applyPartySetup(GameProperties& props, const PartySetup& m) {
  props.GameMode = m.mode;
  props.Rounds = m.rounds;
  if (m.games.size() != props.MinigamesList.size()) props.MinigamesList = m.games;
}

std::vector<std::string> dataMeterLines(double bytes, int steps) {
  // At least one step, so the averages never divide by zero. The rates take 30 steps as a second
  // and 1800 as a minute: 90000 bytes over 300 steps read 300Bytes/step, 9KB/seg and 540KB/min.
  const double s = std::max(steps, 1);
  return {
      "-------MEDIDOR DE DATOS RECIBIDOS----------",
      "TIEMPO TRANSCURRIDO: " + engine::numToText(engine::roundHalfAway(steps / 30.0)) + "segs",
      "DATOS TOTALES RECIBIDOS: " + inUnit(bytes),
      "PROMEDIO DATOS RECIBIDOS (STEP): " + inUnit(bytes / s) + "/step",
      "PROMEDIO DATOS RECIBIDOS (SEG): " + inUnit(bytes / (s / 30)) + "/seg",
      "PROMEDIO DATOS RECIBIDOS (MIN): " + inUnit(bytes / (s / 1800)) + "/min",
      "-------------------------------------------",
  };
}

// --- the session ---

void Obj_LAN_Client::onCreate() {
  engine::World& w = world();
  // The session has to outlive room changes, since it is what follows the host from room to room.
  persistent = true;
  PartyState* s = partyState(w);
  // Kept because the host's player list overwrites slot 1; onDestroy puts it back. A negative
  // character counts as 0, which also lets it fit the single byte sent in the Join.
  OriginalCharacter = s ? std::max(0, s->slot(1).character) : 0;
  PName = lanProfileName(w);
  IP = s ? s->IP : "";
  port = s ? s->Port : 0;
  if (!engine::services::platform(w).networkConnected) {
    fail(kNoNetworkText);
    return;
  }
  // A single placeholder row: onDraw needs two rows, so no lobby is drawn until the host has sent
  // a real list.
  PlayersInfo = {PlayerRow{0, OsCode::Other, "", 0}};
  ServerOS = osCodeOf(engine::services::platform(w).kind);
  net::Network& n = net::Network::of(w);
  // UDP is opened before connecting because the Join must tell the host which port of the range
  // was obtained.
  const net::Opened udp = n.openUdp(net::UdpDef{.port = kFirstClientUdpPort, .lastPort = kLastClientUdpPort});
  if (!udp.ok()) {
    fail(kNoUdpClientText);
    return;
  }
  SocketUDP = udp.socket;
  SocketUDPPort = udp.port;
  // The range is tested before the cast to 16 bits, which would turn 65537 into port 1. A handle
  // of 0 or more only means the attempt is under way; the outcome arrives in onAsync.
  if (port < 1 || port > 65535 || (Socket = n.connect(net::Endpoint{IP, static_cast<std::uint16_t>(port)})) < 0) {
    fail(kConnectFailedText);
    return;
  }
  // Installed last, so none of the early failures above leaves a client link behind.
  installPartyLan(w, std::make_unique<ClientPartyLan>());
}

void Obj_LAN_Client::fail(const std::string& text) {
  if (ended_) return;
  showLanError(world(), text);
  destroySelf();
}

void Obj_LAN_Client::closeSockets() {
  net::Network& n = net::Network::of(world());
  if (Socket >= 0) n.close(Socket);
  if (SocketUDP >= 0) n.close(SocketUDP);
  // With both handles at -1 a second call closes nothing.
  Socket = SocketUDP = -1;
  connected = false;
}

void Obj_LAN_Client::onDestroy() {
  if (ended_) return;
  // Set before the clean-up, so that the end of the game and a destruction can both come here and
  // the work is done once. It also stops fail and onAsync from acting on an ended session.
  ended_ = true;
  engine::World& w = world();
  closeSockets();
  if (PartyState* s = partyState(w)) s->slot(1).character = OriginalCharacter;
  // Only a client link is removed; one of another type installed since then stays in place.
  if (dynamic_cast<ClientPartyLan*>(&partyLan(w))) installPartyLan(w, nullptr);
}

void Obj_LAN_Client::onGameEnd() { onDestroy(); }

void Obj_LAN_Client::onAsync(const engine::AsyncEvent& e) {
  if (e.type != "network" || ended_) return;
  engine::World& w = world();
  const std::string type = e.data.stringOr("type", "");
  if (type == net::kDatagramEvent) {
    // Datagrams that arrive before the connection is confirmed are dropped, and are not counted in
    // the meter.
    if (static_cast<int>(e.data.numberOr("socket", -1)) != SocketUDP || !connected) return;
    if (e.data.stringOr("ip", "") != IP) return;  // only the host streams to us
    Data += static_cast<double>(e.bytes.size());
    scanFromHost(e.bytes, false);
    return;
  }
  if (e.connection != Socket || Socket < 0) return;
  if (type == net::kConnectEvent) {
    connected = true;
    // Buffer is reused for each message sent, so it is emptied before every write.
    Buffer.clear();
    writeMessage(Buffer, Join{ServerOS, PName, static_cast<std::uint8_t>(OriginalCharacter),
                              static_cast<std::uint16_t>(SocketUDPPort)});
    net::Network::of(w).send(Socket, Buffer.bytes());
    timer[kInputsTimer] = kInputsFirst;
    w.with<Obj_LAN_ClientCreator>([](Obj_LAN_ClientCreator& c) { c.destroySelf(); });
  } else if (type == net::kConnectFailedEvent) {
    // The handle is forgotten first, so the clean-up that follows fail does not close a connection
    // that is already gone.
    Socket = -1;
    fail(kConnectFailedText);
  } else if (type == "data") {
    if (!net::Network::of(w).isOpen(Socket)) return;
    Data += static_cast<double>(e.bytes.size());
    scanFromHost(e.bytes, true);
  } else if (type == net::kDisconnectEvent) {
    Socket = -1;
    w.log().warning("lan.host_gone", "LAN: the host closed the connection");
    fail(kConnectFailedText);
  }
}

void Obj_LAN_Client::scanFromHost(std::span<const std::uint8_t> bytes, bool stream) {
  auto read = [](net::ByteReader& r) { return readHostMessage(r); };
  auto apply = [&](HostMessage m) {
    // Tested for every message, because one receive can hold several and the session may end
    // between them.
    if (!ended_) applyHostMessage(m);
  };
  // A stream may cut a message anywhere, so this path works with tail_, which lasts between
  // receives; a datagram is scanned by itself.
  if (stream) scanStream(tail_, bytes, PacketMarker, read, apply, &world().log());
  else scanReceive(bytes, PacketMarker, read, apply);
}

void Obj_LAN_Client::applyHostMessage(const HostMessage& msg) {
  engine::World& w = world();
  if (auto* list = std::get_if<PlayerList>(&msg)) {
    players = list->maxClients;
    // An empty list still updates the player limit but leaves the known rows and slots alone.
    if (list->rows.empty()) return;
    PlayersInfo = list->rows;
    MyID = list->you;
    if (PartyState* s = partyState(w)) {
      for (int n = kFirstPartySlot; n <= kLastPartySlot; ++n) {
        // Slot n takes row n - 1. With three rows, slots 1 to 3 get their characters, slots 2 and
        // 3 also their connections, and the later slots are cleared to kNoCharacter and -1. Slot 1
        // has -1 in every case.
        const std::size_t row = static_cast<std::size_t>(n - 1);
        const bool has = row < PlayersInfo.size();
        s->slot(n).character = has ? PlayersInfo[row].character : kNoCharacter;
        s->slot(n).lanId = has && n > 1 ? PlayersInfo[row].connection : -1;
      }
    }
  } else if (auto* change = std::get_if<ChangeRoom>(&msg)) {
    // A room that cannot be preloaded leaves the client where it is, with a warning.
    if (w.preloadRoom(change->room)) w.gotoRoom(change->room);
    else w.log().warning("lan.no_such_room", "LAN: the host named a room that does not exist: " + change->room);
  } else if (auto* t = std::get_if<ScoreTimer>(&msg)) {
    // The host's count replaces the local one, keeping both countdowns together; with no score
    // table in the room the message has no effect.
    if (auto* table = w.first<Obj_Multiplayer_Minigames_DrawScores>())
      table->timer[Obj_Multiplayer_Minigames_DrawScores::kCountdownTimer] = t->frames;
  } else if (auto* scores = std::get_if<Scores>(&msg)) {
    if (PartyState* s = partyState(w)) {
      for (int n = kFirstPartySlot; n <= kLastPartySlot; ++n) s->slot(n).points = scores->points[static_cast<std::size_t>(n - 1)];
      s->Rounds = scores->rounds;
      s->PlayedRounds = scores->played;
    }
  } else if (auto* setup = std::get_if<PartySetup>(&msg)) {
    applyPartySetup(properties, *setup);
  } else if (auto* refused = std::get_if<RefusedMessage>(&msg)) {
    w.log().warning("lan.refused", "LAN: a message from the host is refused: " + refused->why);
  }
}

void Obj_LAN_Client::onTimer(int n) {
  if (n != kInputsTimer) return;
  engine::World& w = world();
  // Armed again before the tests below, so sending resumes by itself when a mirrored room is
  // entered.
  timer[kInputsTimer] = kInputsEvery;
  if (!connected || !isMirroredRoom(w.roomName())) return;
  const ControlState c = readPartyControls(w.input(), kFirstPartySlot);
  Buffer.clear();
  writeMessage(Buffer, Inputs{c.left, c.right, c.jump, c.jumpHold, c.jumpRelease});
  net::Network::of(w).send(Socket, Buffer.bytes());
}

void Obj_LAN_Client::onStep() {
  ++Steps;
  // Steps is raised before this test, so the first report comes at step 30, not at creation.
  if (Steps % kMeterEvery != 0) return;
  std::string text;
  for (const std::string& line : dataMeterLines(Data, Steps)) text += (text.empty() ? "" : "\n") + line;
  world().log().info("lan.meter", text);
}

void Obj_LAN_Client::onDraw() {
  engine::World& w = world();
  if (w.roomName() == kRoomLanLobby && PlayersInfo.size() >= 2) drawLobby(w, IP, port, PlayersInfo, players);
}

bool ClientPartyLan::isClient(engine::World& w) { return w.exists<Obj_LAN_Client>(); }

void ClientPartyLan::changeRoom(engine::World& w, const std::string& room) {
  // The request is only logged: the room changes when the host's ChangeRoom message reaches
  // applyHostMessage.
  w.log().info("lan.client_room", "LAN: a client follows its host; no room change to " + room);
}

}  // namespace quorvel::lan
