/*
 * Collects lobby broadcasts from a UDP socket into a timed list and shows that list as clickable
 * cards. Datagrams reach LobbyList through onAsync, which only raises CanCreate; onStep then
 * builds the cards from the list and ages it by one frame. The cards hold copies of the entries,
 * so a change in the list shows only once they are rebuilt. A click passes the chosen address and
 * port on through the party state and ends the finder together with its cards.
 */
#include "game/lan/lobby_finder.h"

#include <algorithm>

#include "engine/gfx/renderer.h"
#include "engine/net/network.h"
#include "engine/services/platform.h"
#include "game/lan/lan_client.h"
#include "game/lan/lan_server.h"
#include "game/lan/wire.h"
#include "game/party/party_state.h"

namespace quorvel::lan {

namespace net = engine::net;
namespace gfx = engine::gfx;

namespace {
// The cards' place: two columns of eight, one under the other in list order.
constexpr double kCardLeftX = 340, kCardRightX = 940, kCardTop = 170, kCardStep = 64;
// Two columns of this size hold exactly kMaxLobbies cards. Raising that limit alone would lay
// cards 16 and up over the right column.
constexpr std::size_t kCardsPerColumn = 8;
}  // namespace

std::string cutUtf8(const std::string& text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // The byte at end is the first one dropped; if it continues a letter, that whole letter must go.
  // With a limit of 32 and a two-byte letter at bytes 31 and 32, end steps back to 31 and 31 bytes
  // are kept. The early return above keeps text[end] inside the string.
  std::size_t end = bytes;
  // Step back over continuation bytes so the cut falls before a letter's first byte.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// True means the entry was added or refreshed, even when its players, limit and name are the same
// as before. Only a new lobby can be refused: one already listed is found first and refreshed even
// when the list is full.
bool LobbyList::heard(const std::string& ip, const LobbyAnnounce& m) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const LobbyEntry& e) { return e.ip == ip && e.port == m.port; });
  if (it == entries_.end()) {
    if (entries_.size() >= kMaxLobbies) return false;
    entries_.push_back(LobbyEntry{ip, m.port, 0, 0, "", kLobbyLifeFrames});
    // push_back may move the entries and leave the old iterator invalid, so it is taken again. The
    // fields left blank in the new entry are filled by the lines below, shared with the refresh.
    it = entries_.end() - 1;
  }
  it->players = m.players;
  it->maxClients = m.maxClients;
  it->name = cutUtf8(m.name, kMaxLobbyNameBytes);
  // The host announces every 25 frames, so at equal frame rates one lost broadcast is bridged (the
  // next comes after 50), while two in a row let the entry run out before frame 75.
  it->life = kLobbyLifeFrames;
  return true;
}

bool LobbyList::tick() {
  for (LobbyEntry& e : entries_) --e.life;
  // remove_if keeps the survivors in order, so later lobbies move up to fill the gap when the
  // cards are rebuilt.
  const auto gone = std::remove_if(entries_.begin(), entries_.end(), [](const LobbyEntry& e) { return e.life < 1; });
  const bool any = gone != entries_.end();
  entries_.erase(gone, entries_.end());
  return any;
}

std::string lobbyCountLine(std::size_t n) {
  if (n == 0) return "NO LOBBIES AVIALABLE TO JOIN FOUND YET";
  if (n == 1) return "THERE IS " + std::to_string(n) + " LOBBY AVIALABLE TO JOIN:";
  return "THERE ARE " + std::to_string(n) + " LOBBIES AVIALABLE TO JOIN:";
}

std::string lobbyPlayersLine(int players, int maxClients) {
  // The announced limit leaves out the host while the player count includes it: 2 players with a
  // limit of 7 read "2 / 8".
  return "PLAYERS: " + std::to_string(players) + " / " + std::to_string(maxClients + 1);
}

// --- the finder ---

void Obj_LAN_ClientLobbyFinder::onCreate() {
  engine::World& w = world();
  if (engine::services::platform(w).networkConnected) {
    const net::Opened udp = net::Network::of(w).openUdp(net::UdpDef{
        .port = static_cast<std::uint16_t>(kFirstFinderPort), .lastPort = static_cast<std::uint16_t>(kLastFinderPort)});
    if (udp.ok()) {
      SocketUDP = udp.socket;
      UDPPort = udp.port;
      return;
    }
  }
  // Reached both without a network and when no port in the range opens. SocketUDP is still -1
  // here, so onDestroy has nothing to close.
  showLanError(w, kFinderFailedText);
  destroySelf();
}

// Also called by onGameEnd, so it may run twice; resetting SocketUDP to -1 keeps the second run
// from closing the id again.
void Obj_LAN_ClientLobbyFinder::onDestroy() {
  if (SocketUDP >= 0) net::Network::of(world()).close(SocketUDP);
  SocketUDP = -1;
  removeCards();
}

void Obj_LAN_ClientLobbyFinder::removeCards() {
  world().with<Obj_Menu_Multiplayer_LAN_LobbyPreview>([](Obj_Menu_Multiplayer_LAN_LobbyPreview& c) { c.destroySelf(); });
}

void Obj_LAN_ClientLobbyFinder::onAsync(const engine::AsyncEvent& e) {
  if (SocketUDP < 0 || !net::isNetworkEvent(e, net::kDatagramEvent)) return;
  // An event without a socket number yields -1, which cannot match because SocketUDP is at least 0
  // by this point.
  if (static_cast<int>(e.data.numberOr("socket", -1)) != SocketUDP) return;
  // The announcement carries only the TCP port; the address to join is the datagram's sender.
  const std::string from = e.data.stringOr("ip", "");
  scanReceive(
      e.bytes, LobbyMarker,
      [](net::ByteReader& r) { return readLobbyAnnounce(r); },
      [&](const std::optional<LobbyAnnounce>& m) {
        if (!m) return;
        if (Lobbies.heard(from, *m)) {
          // The old cards go at once, so none with outdated values can be clicked before onStep
          // builds the new ones.
          removeCards();
          CanCreate = true;
        } else if (refusedFull_.insert({from, m->port}).second) {
          world().log().warning("lan.finder_full", "LAN: the lobby list is full; " + from + ":" +
                                                       std::to_string(m->port) + " is not listed");
        }
      });
}

void Obj_LAN_ClientLobbyFinder::onStep() {
  engine::World& w = world();
  if (CanCreate) {
    removeCards();
    const auto& list = Lobbies.entries();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const double x = i < kCardsPerColumn ? kCardLeftX : kCardRightX;
      // The remainder restarts the rows in the second column: entry 9 stands at x 940, y 170 + 64
      // = 234.
      const double y = kCardTop + kCardStep * static_cast<double>(i % kCardsPerColumn);
      if (auto* card = w.create<Obj_Menu_Multiplayer_LAN_LobbyPreview>(x, y)) {
        card->IP = list[i].ip;
        card->Port = list[i].port;
        card->Players = list[i].players;
        card->MaxPlayers = list[i].maxClients;
        card->LobbyName = list[i].name;
      }
    }
    // With an empty list the flag stays up, which costs only a repeated removal each frame until a
    // lobby is heard.
    if (!list.empty()) CanCreate = false;
  }
  // Ageing comes after the building, so the card of a lobby that expires now stays until the next
  // step rebuilds them.
  if (Lobbies.tick()) {
    CanCreate = true;
    // An entry has gone, so there is room again; lobbies refused from here on are logged afresh.
    refusedFull_.clear();
  }
}

void Obj_LAN_ClientLobbyFinder::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Top);
  g.drawTextTransformed(w.roomWidth() / 2, 30, kFinderHeading, 2, 2, 0);
  g.drawTextTransformed(w.roomWidth() / 2, 80, lobbyCountLine(Lobbies.entries().size()), 2, 2, 0);
  g.drawText(w.roomWidth() / 2, w.roomHeight() - 30, "ESC: BACK");
  g.setHAlign(gfx::HAlign::Left);
}

// --- the cards ---

void Obj_Menu_Multiplayer_LAN_LobbyPreview::onCreate() {
  sprite_index = world().assets().sprite("Spr_Menu_Multiplayer_LAN_LobbyPreview");
}

void Obj_Menu_Multiplayer_LAN_LobbyPreview::onDraw() {
  drawSelf();
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  const engine::BBox box = w.bbox(*this);
  // Every text is placed from the box's edges, so without a box there is nowhere to put them.
  if (box.none) return;
  usePartyFont(w);
  constexpr double kPad = 8;
  g.setVAlign(gfx::VAlign::Top);
  g.setHAlign(gfx::HAlign::Left);
  if (!LobbyName.empty()) g.drawText(box.left + kPad, box.top + kPad, LobbyName);
  g.setHAlign(gfx::HAlign::Right);
  if (Port != -1) g.drawText(box.right - kPad, box.top + kPad, "PORT: " + std::to_string(Port));
  g.setVAlign(gfx::VAlign::Bottom);
  if (Players != -1 || MaxPlayers != -1) g.drawText(box.right - kPad, box.bottom - kPad, lobbyPlayersLine(Players, MaxPlayers));
  g.setHAlign(gfx::HAlign::Left);
  if (!IP.empty()) g.drawText(box.left + kPad, box.bottom - kPad, "IP: " + IP);
  g.setVAlign(gfx::VAlign::Top);
}

void Obj_Menu_Multiplayer_LAN_LobbyPreview::onClick() {
  // A card whose address or port still has its default value ignores the click.
  if (IP.empty() || Port == -1) return;
  engine::World& w = world();
  // The address and port are stored before the wait screen is created and before this card is
  // destroyed along with the others.
  if (PartyState* s = partyState(w)) {
    s->IP = IP;
    s->Port = Port;
  }
  w.create<Obj_LAN_ClientCreator>(0, 0);
  w.with<Obj_LAN_ClientLobbyFinder>([](Obj_LAN_ClientLobbyFinder& f) { f.destroySelf(); });
  w.with<Obj_Menu_Multiplayer_LAN_LobbyPreview>([](Obj_Menu_Multiplayer_LAN_LobbyPreview& c) { c.destroySelf(); });
}

void registerLobbyFinder(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_LAN_ClientLobbyFinder>("Obj_LAN_ClientLobbyFinder");
  k.add<Obj_Menu_Multiplayer_LAN_LobbyPreview>("Obj_Menu_Multiplayer_LAN_LobbyPreview");
}

}  // namespace quorvel::lan
