#pragma once
// What the host's and the client's sessions share: the LAN rooms, the player's LAN settings, the
// rooms where the party is mirrored, the texts of the LAN's error screens and the lobby screen.
//
// Rules:
// - The mirrored rooms are the minigame rooms and the score table: every room whose name begins
//   "Room_Multiplayer_Minigames" but the set-up of the minigames. A client sends its inputs only
//   there, and a host closes a new connection at once in any room but the lobby.
// - The lobby screen: "LOBBY", one line with the address, the port and the player count, and one
//   card per row (four to a line, 270 px apart, the second line 290 px lower): the character's
//   name above its idle picture five times its size, the profile name below with the platform's
//   logo to its left.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "game/lan/session_messages.h"

namespace quorvel::lan {

inline constexpr const char* kRoomLanLobby = "Room_Multiplayer_LAN_Lobby";
inline constexpr std::string_view kMirroredRoomPrefix = "Room_Multiplayer_Minigames";

// The LAN role global ("Server" or "Client"), which the lobby reads to start a session.
inline constexpr const char* kMultyUserTypeGlobal = "MultyUserType";
inline constexpr const char* kRoleServer = "Server";
inline constexpr const char* kRoleClient = "Client";

// The player's LAN profile name, shown in the lobby and sent in Join and PlayerList: the save's
// text under kProfileNameKey, or kDefaultProfileName when it holds no text of 1 letter or more.
inline constexpr const char* kProfileNameKey = "Config_LANMultiplayer_ProfileName";
inline constexpr const char* kDefaultProfileName = "PLAYER";
std::string lanProfileName(engine::World& w);
// Writes the profile name into the save map (the LAN preferences' profile row).
void setLanProfileName(engine::World& w, const std::string& name);

// Whether a room is one where the party is mirrored to the clients (see the rules).
bool isMirroredRoom(std::string_view room);

// The error texts ("#" breaks a line).
inline constexpr const char* kNoNetworkText =
    "DEVICE IS NOT CONNECTED TO THE NETWORK.#GO BACK, CONNECT TO THE NETWORK AND TRY AGAIN.";
inline constexpr const char* kNoUdpHostText =
    "SERVER COULD NOT BE SET UP.#GO BACK AND TRY AGAIN LATER. DETAILED ERROR INFO:#COULD NOT START THE UDP PORT";
inline constexpr const char* kConnectFailedText =
    "THERE WAS AN ERROR: COULD NOT CONNECT# #PLEASE CHECK THAT EVERYTHING IS SET UP PROPERLY#ALSO CHECK THAT THE "
    "SERVER IS STILL ON-LINE";
inline constexpr const char* kNoUdpClientText = "THERE WAS AN ERROR: COULD NOT START UDP# #TRY AGAIN LATER";
std::string noTcpPortText(int firstPort, int lastPort);

// The lobby's line under its title.
std::string lobbyInfoLine(const std::string& ip, int port, int rows, int maxClients);
// Draws the lobby screen of these rows (see the rules).
void drawLobby(engine::World& w, const std::string& ip, int port, const std::vector<PlayerRow>& rows, int maxClients);

void registerLanSession(engine::World& w);

}  // namespace quorvel::lan
