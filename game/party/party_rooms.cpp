/*
 * Looks minigames up by key and converts between keys, room names and toggle kinds.
 */
#include "game/party/party_rooms.h"

namespace quorvel {

const Minigame* findMinigame(std::string_view key) {
  for (const Minigame& m : kMinigames)
    if (key == m.key) return &m;
  return nullptr;
}

std::string minigameRoom(std::string_view key) { return std::string(kMinigameRoomPrefix) + std::string(key); }

std::optional<std::string> minigameOfRoom(std::string_view room) {
  if (room.substr(0, kMinigameRoomPrefix.size()) != kMinigameRoomPrefix) return std::nullopt;
  const std::string_view key = room.substr(kMinigameRoomPrefix.size());
  // The set-up and the score table share the prefix, so the rest must be a known key:
  // Room_Multiplayer_Minigames_ScoreTable leaves ScoreTable, which matches none.
  if (!findMinigame(key)) return std::nullopt;
  return std::string(key);
}

std::string minigameToggleKind(std::string_view key) {
  return "Obj_Multiplayer_PartyGame_" + std::string(key) + "_Menu";
}

}  // namespace quorvel
