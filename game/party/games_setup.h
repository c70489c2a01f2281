#pragma once
// The minigames' set-up screen, Room_Multiplayer_Minigames_GamesSetup: which minigames the party
// plays and how many rounds. It keeps no state of its own: it edits the party state's picked
// list and rounds.
//   Obj_Multiplayer_PartyGame_GamesSetup     makes the two rounds arrows at its creation, draws
//                                            the rounds plate and count, shows NEXT while a
//                                            minigame is picked (made or removed in its step)
//   Obj_Multiplayer_PartyGame_<Key>_Menu     one toggle per minigame (eight kinds of
//                                            Obj_Multiplayer_PartyGame_Toggle): frame 1 while
//                                            its key is picked; a click switches it; the pointer
//                                            entering it grows it and shows its rules
//   Obj_Multiplayer_PartyGame_ChangeRounds   "ADD" or "SUBTRACT" (its Mode): one round more or
//                                            less, kept within 1..99
//   Obj_Multiplayer_Minigames_Description    the description box: the title and the rules of
//                                            the toggle the pointer entered last (Hover)
// NEXT starts the party's first round with the pick of the score table: the bag filled with
// every picked key and shuffled, its first key's room.
#include <string>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/party/party_buttons.h"
#include "game/party/party_rooms.h"

namespace quorvel {

class Obj_Multiplayer_PartyGame_GamesSetup : public engine::Instance {
 public:
  // Where the code places the rounds count (its arrows 55 px either side) and NEXT.
  static constexpr double kRoundsX = 455, kRoundsY = 300, kArrowGap = 55;
  static constexpr double kNextX = 580, kNextY = 335;
  void onCreate() override;
  void onStep() override;
  void onDraw() override;
};

class Obj_Multiplayer_PartyGame_Toggle : public PartyButton {
 public:
  // The title sits this far below the toggle's centre (px of its 40-px picture), under its icon.
  static constexpr double kTitleDrop = 8;
  virtual const Minigame& minigame() const = 0;
  void onCreate() override;
  void onDraw() override;

 protected:
  void onClick() override;
  void onPointerEnter() override;
};

template <int Index>
class MinigameToggle : public Obj_Multiplayer_PartyGame_Toggle {
 public:
  const Minigame& minigame() const override { return kMinigames[Index]; }
};

class Obj_Multiplayer_PartyGame_ChangeRounds : public PartyButton {
 public:
  std::string Mode = "ADD";  // "ADD" or "SUBTRACT"
  void onCreate() override;
  void onDraw() override;

 protected:
  void onClick() override;
};

class Obj_Multiplayer_Minigames_Description : public engine::Instance {
 public:
  // The rules text's fixed place, whatever the box's position, and its wrap width.
  static constexpr double kRulesX = 292, kRulesY = 78, kWrapWidth = 325;
  std::string Hover;  // the key whose text it shows, "" at first
  std::string Text;   // that key's rules, "" at first
  void onCreate() override;
  void onDraw() override;
};

// Starts the party's next round: takes the bag's next key and goes to its room (a LAN host
// takes its clients along). Without a picked minigame it stays where it is (warning
// party.no_minigame_picked); answers whether a room change was asked for.
bool startNextRound(engine::World& w);

void registerGamesSetup(engine::World& w);

}  // namespace quorvel
