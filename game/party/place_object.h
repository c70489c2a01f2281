#pragma once
// Obj_Multiplayer_PartyMode_PlaceObject: the placing cursor of one build turn in the
// build-to-kill mode. Its builder's device (from the four-slot state) drives it.
//
// Rules:
// - At creation it waits 2 frames, then runs a roulette over the eight pieces: it starts on
//   piece 0 or 1 and ticks 12 to 16 times, one tick every 8 frames, so it stops 2 + 8 x ticks
//   frames after creation on (start + ticks) mod 8. Until it stops the cursor neither moves nor
//   places; from the end of its wait it shows the piece's sprite.
// - After the roulette, moves (16 px) and quarter turns are taken while the repeat timer is
//   below 1; each one taken sets it to 3, so a held input repeats every 3 frames, and inputs held
//   together act together (opposite ones cancel). The cursor is not kept inside the room.
// - The fit test runs after the moves: the piece's outline at the cursor's angle must overlap
//   no solid and no build-to-kill player. Fitting tints it lime, not fitting red.
// - A released place input places only while the piece fits (whatever the repeat timer says):
//   a plain solid block at the cursor, turned to its angle, whatever the piece; then the mode
//   starts the next turn and this cursor goes.
#include <string>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

// The roulette's pieces; each shows a sprite, whose outline is what has to fit.
enum class BuildPiece { Block, Spring, Spikes, ArrowShooter, ShockWaveEmitter, AcidGun, FadingFloor, PoppingSpikes };
inline constexpr int kBuildPieceCount = 8;
// The sprite a piece shows (a number outside 0..7 shows the block's).
const char* buildPieceSprite(int piece);
// The frame of that sprite the cursor shows and tests.
double buildPieceFrame(int piece);

inline constexpr int kLime = 65280;  // blue in the high byte
inline constexpr int kRed = 255;

class Obj_Multiplayer_PartyMode_PlaceObject : public engine::Instance {
 public:
  static constexpr int kWaitTimer = 0, kRepeatTimer = 10, kTickTimer = 11;
  static constexpr double kWaitFrames = 2, kTickFrames = 8, kRepeatFrames = 3, kGrid = 16;
  static constexpr int kFewestTicks = 12, kMostTicks = 16;

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
  void onDraw() override;

  std::string Player = "Player1";  // the builder's slot
  std::string Controls = "None";   // the builder's device, copied every frame
  int kLeft = 0, kRight = 0, kUp = 0, kDown = 0, kRotateLeft = 0, kRotateRight = 0;  // held this frame
  int kPlace = 0;                                                                    // released this frame
  int AllowShuffle = 0;   // 1 once the first wait is over
  int ShufflePos = 0;     // the current BuildPiece
  int ShuffleAmount = 0;  // roulette ticks to come; over at 0
  int CanShuffle = 1;     // 1 while the next tick may be scheduled
  int CanPlace = 1;       // 1 while the piece fits

 private:
  bool rouletteOver() const { return ShuffleAmount <= 0; }
  void moveAndTurn();
};

// Writes the cursor's seven inputs from the device of slot `player` in the four-slot state, and
// that device into its Controls. Another slot's text, or no four-slot state, leaves Controls as
// it is; a device of "None" (or one off the ring) writes no input.
void Scr_PartyMode_SetUpControls_BuildToKill(Obj_Multiplayer_PartyMode_PlaceObject& cursor, const std::string& player);
// Whether the cursor's piece fits where it stands, tinting it and setting CanPlace on a change.
// The piece makes no difference: its sprite's outline is what is tested.
void Scr_PartyMode_BuildToKill_Check(Obj_Multiplayer_PartyMode_PlaceObject& cursor);
// Places a visible plain block at the cursor, turned to its angle, for every piece.
void Scr_PartyMode_BuildToKill_Place(Obj_Multiplayer_PartyMode_PlaceObject& cursor);

void registerPlaceObject(engine::World& w);

}  // namespace quorvel
