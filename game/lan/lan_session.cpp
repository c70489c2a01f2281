/*
 * Reads and writes the LAN profile name in the save, tells mirrored rooms from the rest, builds
 * the port error text and draws the lobby. The functions keep no state of their own: drawLobby
 * gets the rows and the host's details from its caller and takes its second line from
 * lobbyInfoLine.
 */
#include "game/lan/lan_session.h"

#include <optional>

#include "engine/gfx/renderer.h"
#include "game/core/globals.h"
#include "game/party/party_buttons.h"
#include "game/party/party_rooms.h"
#include "game/party/roster.h"

namespace quorvel::lan {

namespace gfx = engine::gfx;

std::string lanProfileName(engine::World& w) {
  // An empty saved name counts as none, so storing "" through setLanProfileName brings the default
  // name back.
  const std::optional<std::string> v = saveGame(w).string(kProfileNameKey);
  return v && !v->empty() ? *v : std::string(kDefaultProfileName);
}

void setLanProfileName(engine::World& w, const std::string& name) { saveGame(w).set(kProfileNameKey, name); }

bool isMirroredRoom(std::string_view room) {
  return room.starts_with(kMirroredRoomPrefix) && room != kRoomGamesSetup;
}

std::string noTcpPortText(int firstPort, int lastPort) {
  return "SERVER COULD NOT BE SET UP.#GO BACK AND TRY AGAIN LATER. DETAILED ERROR INFO:#COULD NOT CONNECT TO ANY PORT "
         "TESTED. PORTS TESTED FROM " +
         std::to_string(firstPort) + " TO " + std::to_string(lastPort);
}

std::string lobbyInfoLine(const std::string& ip, int port, int rows, int maxClients) {
  // The rows include the host but maxClients does not, hence the + 1: 3 rows with a client limit
  // of 7 read "3 / 8".
  return "IP: " + ip + "   PORT: " + std::to_string(port) + "   PLAYERS: " + std::to_string(rows) + " / " +
         std::to_string(maxClients + 1);
}

void drawLobby(engine::World& w, const std::string& ip, int port, const std::vector<PlayerRow>& rows, int maxClients) {
  gfx::Renderer& g = w.gfx();
  const double W = w.roomWidth();
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Middle);
  g.drawTextTransformed(W / 2, 40, "LOBBY", 4, 4, 0);
  g.drawTextTransformed(W / 2, 90, lobbyInfoLine(ip, port, static_cast<int>(rows.size()), maxClients), 2, 2, 0);
  constexpr double kCardStep = 270, kLineStep = 290, kTop = 150;
  // Text is centred on x, so starting one and a half steps left of the middle puts four cards at
  // -405, -135, 135 and 405 from it.
  const double left = W / 2 - kCardStep * 1.5;
  const engine::SpriteId logo = g.sprite("Spr_OSLogo");
  for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(kMaxPlayers); ++i) {
    const PlayerRow& row = rows[i];
    const double x = left + kCardStep * static_cast<double>(i % 4);
    const double y = kTop + kLineStep * static_cast<double>(i / 4);
    const std::string character = Scr_PlayerNumbToName(row.character);
    g.drawTextTransformed(x, y, character, 2, 2, 0);
    g.drawSprite("sPlayerIdle_" + character, 0, x, y + 110, 5, 5);
    g.drawTextTransformed(x + 12, y + 230, row.name, 2, 2, 0);
    if (logo != engine::kNoSprite) g.drawSprite(logo, static_cast<double>(row.os), x - 70, y + 230);
  }
  // Alignment stays set on the renderer after this call, so it goes back to left and top for
  // whatever draws next.
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
}

}  // namespace quorvel::lan
