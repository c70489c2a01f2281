/*
 * Turns the saved character number into the robot's look. Scr_PlayerInitalizeSprites reads the
 * number, onePlayerCharacter finds its table row or the fallback, and the row's values are copied
 * to the robot before its name is used to look up the pose sprites.
 */
#include "game/platformer/characters.h"

#include <cmath>
#include <string>

#include "game/core/save_keys.h"
#include "game/platformer/player.h"

namespace quorvel {

//                                          name      scarf idle  run   blood     length neck   tip  sx sy
const std::array<OnePlayerCharacter, 5> kOnePlayerCharacters = {{
    {"T5N", false, 0.45, 0.52, 8421504, 0, 0, 0, 0, 0},        // grey
    {"Harlo", true, 0.25, 1.1, 16777215, 6, 65535, 255, 0, 2},  // white; yellow to red scarf
    {"Tollis", false, 0.5, 0.76, 16711935, 0, 0, 0, 0, 0},     // magenta
    {"Trell", false, 0.5, 0.75, 65280, 0, 0, 0, 0, 0},         // green
    {"Nimbus", false, 0, 0.75, 4210752, 0, 0, 0, 0, 0},        // dark grey; a still idle pose
}};

const OnePlayerCharacter kUnknownOnePlayerCharacter = {"T5N", false, 0.4, 0.5, 8421504, 0, 0, 0, 0, 0};

const OnePlayerCharacter& onePlayerCharacter(double value) {
  // The range is checked before the cast, since converting NaN or an out-of-range double to an
  // integer is undefined. 2 gives Tollis; 2.5, -1 and 5 give the fallback.
  if (std::isfinite(value) && value == std::floor(value) && value >= 0 &&
      value < static_cast<double>(kOnePlayerCharacters.size()))
    return kOnePlayerCharacters[static_cast<std::size_t>(value)];
  return kUnknownOnePlayerCharacter;
}

void Scr_PlayerInitalizeSprites(engine::World& w, oPlayer& p) {
  const OnePlayerCharacter& c = onePlayerCharacter(saveNumber(w, Key::Data_CurrentChar));
  p.name = std::string(c.name);
  p.HasScarf = c.HasScarf;
  p.IdleImageSpeed = c.IdleImageSpeed;
  p.RunImageSpeed = c.RunImageSpeed;
  p.BloodColor = c.BloodColor;
  // Without a scarf these five fields keep their earlier values, so HasScarf has to be read first.
  if (c.HasScarf) {
    p.ScarfLength = c.ScarfLength;
    p.ScarfCol1 = c.ScarfCol1;
    p.ScarfCol2 = c.ScarfCol2;
    p.ScarfX = c.ScarfX;
    p.ScarfY = c.ScarfY;
  }
  const engine::Assets& a = w.assets();
  // Reads p.name, which must be set by now: "sPlayerRun_" with Harlo gives "sPlayerRun_Harlo".
  auto pose = [&](std::string_view prefix) { return a.sprite(std::string(prefix) + p.name); };
  p.IdleSPR = pose(kSprIdlePrefix);
  p.RunSPR = pose(kSprRunPrefix);
  p.MidJumpSPR = pose(kSprMidJumpPrefix);
  p.UpJumpSPR = pose(kSprUpJumpPrefix);
  p.DownJumpSPR = pose(kSprDownJumpPrefix);
  p.SlideSPR = pose(kSprSlidePrefix);
}

}  // namespace quorvel
