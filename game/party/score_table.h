#pragma once
// Obj_Multiplayer_Minigames_DrawScores: the score table of Room_Multiplayer_Minigames_ScoreTable,
// between two rounds of a party.
//
// Rules:
// - At its creation every sound stops and the first four pads stop vibrating. Its timer 0 counts
//   the 150 frames to the next room (not started on a LAN client, whose host sets it).
// - A LAN host sends the countdown to its clients every step.
// - When the countdown runs out (never on a LAN client): while rounds are left, the next round's
//   minigame out of the bag; after the last round the party is reset, every sound stops, the
//   multiplayer menu music starts (while the music volume is above 0) and the party goes back to
//   the character pick with the same players.
// - It draws the heading "ROUND " played " OUT OF " total " RESULTS", one row per occupied slot
//   (the character's idle picture three times its size, a bar filled in the slot's colour by the
//   share of the played rounds it won, "P" slot " POINTS: " points), and the countdown or, after
//   the last round, the winner (the first slot with the most points).
// - Without a party state it goes back to the multiplayer menu (warning party.no_party_state).
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

class Obj_Multiplayer_Minigames_DrawScores : public engine::Instance {
 public:
  static constexpr int kCountdownTimer = 0;
  static constexpr double kCountdownFrames = 150;
  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
  void onDraw() override;
};

// The score table's texts for a party state and a countdown (frames): the heading, each occupied
// slot's line in slot order, and the footer ("" when it shows nothing).
struct ScoreTexts {
  std::string heading;
  std::vector<std::string> rows;
  std::string footer;
};
struct PartyState;
ScoreTexts scoreTexts(const PartyState& s, double countdown);

// The music the score table starts at the end of a party.
inline constexpr const char* kPartyMenuMusic = "BG_MusicMultiMenu";

void registerScoreTable(engine::World& w);

}  // namespace quorvel
