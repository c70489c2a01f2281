#pragma once
// The LAN screens from the multiplayer menu to the lobby: the LAN entry, the role choice
// (Room_Multiplayer_LAN_UserType), the preferences screen (Room_Multiplayer_LAN_Preferences) with
// its value buttons, the client's DIRECT CONNECT and LOBBY FINDER, and the way back.
//
// Rules:
// - The LAN entry names the game "LAN", makes a party state and goes to the role choice. SERVER
//   and CLIENT set the role, make a party state when none exists and go to the character pick,
//   whose NEXT leads on to the preferences screen in LAN play.
// - The preferences screen makes the role's buttons: a host's server name, player limit, port
//   and NEXT; a client's DIRECT CONNECT and LOBBY FINDER. Both get the profile name row.
// - A value button asks for its value in the text-entry dialog with its current value as the
//   answer's default; an answer that is not accepted (see the accept functions) changes nothing.
// - NEXT copies the screen's values into the party state and goes to the lobby. LOBBY FINDER
//   sets LobbyFinder 1 and goes to the lobby at once; DIRECT CONNECT sets it 0 and replaces the two
//   choice buttons by the address and port buttons and NEXT.
// - Escape on the role choice, the preferences, the lobby, the lobby finder, the wait screen and
//   every LAN error screen goes back to the multiplayer menu, ending the LAN session objects.
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "game/party/party_buttons.h"

namespace quorvel::lan {

inline constexpr std::size_t kMinNameLength = 3, kMaxNameLength = 12, kMaxIpLength = 29;
inline constexpr int kMinPlayers = 2, kMaxPlayersLimit = 8;
inline constexpr int kMinPort = 1000, kMaxPort = 65534;

// What each value button takes of a typed answer; nothing means the value stays.
// A name of kMinNameLength letters or more, cut to its first kMaxNameLength.
std::optional<std::string> acceptName(const std::string& answer);
// A whole number from kMinPlayers to kMaxPlayersLimit that differs from `current`.
std::optional<int> acceptPlayers(int current, const std::string& answer);
// A whole number from kMinPort to kMaxPort that differs from `current`.
std::optional<int> acceptPort(int current, const std::string& answer);
// Any text shorter than 30 characters that differs from `current`.
std::optional<std::string> acceptIp(const std::string& current, const std::string& answer);

// Ends every LAN session object (host, probe, client, wait or error screen, finder and its
// cards) and goes back to the multiplayer menu.
void leaveLan(engine::World& w);

// A button that asks for its value in the text-entry dialog.
class LanValueButton : public PartyButton {
 public:
  void onCreate() override;
  void onAsync(const engine::AsyncEvent& e) override;
  void onDraw() override;

  // Takes a typed answer when the button accepts it (the dialog's OK comes here).
  virtual void answer(const std::string& text) = 0;
  virtual std::string label() const = 0;
  virtual std::string current() const = 0;
  virtual std::string prompt() const = 0;
  virtual std::string help() const = 0;

 protected:
  void onClick() override;
  int dialog_ = 0;  // the id of the open dialog's answer; 0 when none is open
};

class Obj_Menu_Multiplayer_ButtonServerName : public LanValueButton {
 public:
  void answer(const std::string& text) override;
  std::string label() const override { return "NAME: " + ServerName; }
  std::string current() const override { return ServerName; }
  std::string prompt() const override { return "Change server name to?"; }
  std::string help() const override;
  std::string ServerName = "NEW SERVER";
};

class Obj_Menu_Multiplayer_ButtonPlayers : public LanValueButton {
 public:
  void answer(const std::string& text) override;
  std::string label() const override { return "PLAYERS: " + std::to_string(MaxPlayers); }
  std::string current() const override { return std::to_string(MaxPlayers); }
  std::string prompt() const override { return "How many players (2 to 8)?"; }
  std::string help() const override;
  int MaxPlayers = 8;
};

class Obj_Menu_Multiplayer_ButtonPort : public LanValueButton {
 public:
  void answer(const std::string& text) override;
  std::string label() const override { return "PORT: " + std::to_string(Port); }
  std::string current() const override { return std::to_string(Port); }
  std::string prompt() const override { return "Change port number to?"; }
  std::string help() const override;
  int Port = 5000;
};

class Obj_Menu_Multiplayer_ButtonIP : public LanValueButton {
 public:
  void answer(const std::string& text) override;
  std::string label() const override { return "IP: " + IP; }
  std::string current() const override { return IP; }
  std::string prompt() const override { return "Change the IP to?"; }
  std::string help() const override;
  std::string IP = "127.0.0.1";
};

// The player's LAN profile name, written into the save at once.
class Obj_Menu_Multiplayer_ButtonProfileName : public LanValueButton {
 public:
  void answer(const std::string& text) override;
  std::string label() const override;
  std::string current() const override;
  std::string prompt() const override { return "Change profile name to?"; }
  std::string help() const override;
};

void registerLanMenus(engine::World& w);

}  // namespace quorvel::lan
