#pragma once
// The party's rooms and its minigames, named in this one place. A minigame is known by its key
// ("TheBoulder" ...), which names its room ("Room_Multiplayer_Minigames_" + key), its toggle on
// the set-up screen and its entry in the picked list; its title and rules are what the set-up
// screen's description box shows.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The multiplayer menu: the entry buttons; a party state that comes back here ends.
inline constexpr const char* kRoomMultiplayer = "Room_Multiplayer";
// The LAN role choice; a party state that comes here ends too.
inline constexpr const char* kRoomLanUserType = "Room_Multiplayer_LAN_UserType";
// The LAN preferences: the host's lobby values or the client's way of connecting.
inline constexpr const char* kRoomLanPreferences = "Room_Multiplayer_LAN_Preferences";
// The character pick of the slots.
inline constexpr const char* kRoomPlayersSetup = "Room_Multiplayer_PlayersSetup";
// The choice of game type (LAN play; a party on one machine goes straight to the set-up).
inline constexpr const char* kRoomChooseGameType = "Room_Multiplayer_ChooseGameType";
// The pick of minigames and rounds.
inline constexpr const char* kRoomGamesSetup = "Room_Multiplayer_Minigames_GamesSetup";
// The score table between two rounds.
inline constexpr const char* kRoomScoreTable = "Room_Multiplayer_Minigames_ScoreTable";
// The four-slot device set-up of the build-to-kill mode.
inline constexpr const char* kRoomDeviceSetup = "Room_Multiplayer_PartyGame_PlayersSetup";
// The build-to-kill mode's one room.
inline constexpr const char* kRoomBuildToKill = "Room_Multiplayer_PartyGame_BuildToKill";
// The main menu, where the multiplayer menu leads back to.
inline constexpr const char* kRoomMainMenu = "Room_Menu";

inline constexpr std::string_view kMinigameRoomPrefix = "Room_Multiplayer_Minigames_";

struct Minigame {
  const char* key;    // the MinigameKey
  const char* title;  // the description box's title
  const char* rules;  // the description box's rules text
};

// The eight minigames, in the set-up screen's order.
inline constexpr std::array<Minigame, 8> kMinigames = {{
    {"Coloryze", "Coloryze",
     "Move to change the blocks to your color. The winner is the one that paints the most blocks."},
    {"ShyFloor", "Shy floor",
     "The floor will start to disapear. Try to survive as long as you can. The winner is the last one standing."},
    {"SuicideSquad", "Suicide squad",
     "Randomly someone will be tagged with the bomb, touch other players to pass the bomb over to them. The goal "
     "is to be the last one alive."},
    {"TheBoulder", "The Boulder",
     "A giant boulder of death will start moving and bouncing around the room. Try to survive as much as you "
     "can."},
    {"BlockCrush", "Block crush",
     "Deadly blocks will start falling from the upper part of the level. Be the last one standing to win."},
    {"GemFinders", "Gem finders", "Valves will produce gems, the winner is the one that gets more gems."},
    {"GiveMeMyJelly", "Give me my jelly!",
     "Your goal is to have as much time as possible the jar with jelly. Touching a player with the jar will make "
     "them drop it. The winner is the one that has the longest time the jar."},
    {"LaserDanceFloor", "Lasers dance floor",
     "Avoid the deadly rotating lasers as much time as you can. The winner is the one that has not been fried by "
     "the deadly laser."},
}};

// The minigame of a key (compared exactly), or nothing.
const Minigame* findMinigame(std::string_view key);
// The room of a minigame: "Room_Multiplayer_Minigames_" + key.
std::string minigameRoom(std::string_view key);
// The key of a minigame room, or nothing for any other room (the set-up and the score table
// included).
std::optional<std::string> minigameOfRoom(std::string_view room);
// The toggle kind of a minigame on the set-up screen.
std::string minigameToggleKind(std::string_view key);

}  // namespace quorvel
