#pragma once
// Obj_Multiplayer_PartyGame_BuildToKill_Controller: the build-to-kill mode, placed in its room
// (Room_Multiplayer_PartyGame_BuildToKill). The players of the four-slot set-up take one build
// turn each, in a shuffled order, each placing one block with the placing cursor; then the play
// phase runs on the level they built, with no end of its own.
//
// Rules:
// - At its creation it makes a player for every slot 1..4 whose device is not "None", at
//   (224, 624), (256, 624), (288, 624) and (320, 624), fits the camera round them, and shows the
//   intro ("WELCOME TO BUILD TO KILL") for 60 frames.
// - After the intro the turn list is a shuffled copy (play stream) of the players. A turn takes
//   the next entry off its front and makes a cursor at the room's centre for that player's slot;
//   an entry whose player no longer exists is skipped. When no entry is left (the last piece
//   placed, or no player to build at all) the play phase starts: Mode "GAME", every player may
//   move. Nothing changes Mode after that.
// - Slots 1..4 are steered by their devices while the room lasts (bindBuildToKillSlots); when
//   it ends slot 1 plays with the single player's binding again and the others leave.
// - The camera fits the cursor while building and the players while playing (minimum 400 px).
// - Escape goes back to the multiplayer menu, which ends the four-slot state.
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

class Obj_Multiplayer_PartyGame_BuildToKill_Controller : public engine::Instance {
 public:
  static constexpr int kIntroTimer = 0;
  static constexpr double kIntroFrames = 60, kCameraMinimum = 400;
  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
  void onKeyPressed(int key) override;
  void onRoomEnd() override;
  void onDraw() override;
  // The cursor's placing is done: the next turn, or the play phase.
  void turnDone();

  std::string Mode = "BUILD";                      // "BUILD" until the last piece is placed, then "GAME"
  std::vector<engine::InstanceId> PlayersList;     // every player made at the start, slot order
  std::vector<engine::InstanceId> TempPlayerList;  // the players still to build, in turn order
  engine::InstanceId BuilderID = engine::kNoone;   // the player whose turn it is
  int ShowIntroMessage = 0;                        // 1 during the intro

 private:
  void startPlay();
};

// The start positions of slots 1..4.
inline constexpr double kBuildToKillStartX[4] = {224, 256, 288, 320};
inline constexpr double kBuildToKillStartY = 624;

// Fits view 0 round every instance of `kind`: centred on their mean position, its height the
// largest of `minimum`, their x span and their y span times the port's aspect (width over
// height), its width that height times the aspect, so it keeps a margin round them; kept inside
// the room, and centred on a room smaller than itself. No instance: the view stays.
void Scr_CameraTrack_BuildToKill(engine::World& w, engine::KindId kind, double minimum);

void registerBuildToKill(engine::World& w);

}  // namespace quorvel
