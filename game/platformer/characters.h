#pragma once
// The five single-player characters: the look the robot takes from "Data_CurrentChar".
#include <array>
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

class oPlayer;

struct OnePlayerCharacter {
  std::string_view name;  // forms the six pose sprite names
  bool HasScarf = false;
  double IdleImageSpeed = 0;  // sprite frames per game frame
  double RunImageSpeed = 0;
  int BloodColor = 0;
  // The scarf, for a wearer.
  int ScarfLength = 0;
  int ScarfCol1 = 0, ScarfCol2 = 0;  // at the neck, at the tip
  double ScarfX = 0, ScarfY = 0;     // where the scarf starts, from the wearer's position
};

// The characters 0..4 in the order of "Data_CurrentChar".
extern const std::array<OnePlayerCharacter, 5> kOnePlayerCharacters;
// What a value outside the table gets: the robot's look at idle speed 0.4 and run speed 0.5,
// bleeding in the robot's colour.
extern const OnePlayerCharacter kUnknownOnePlayerCharacter;

// The character of a "Data_CurrentChar" value: a whole number 0..4 gives its row, anything else
// the fallback.
const OnePlayerCharacter& onePlayerCharacter(double value);

// The pose sprite prefixes, each followed by the character's name.
inline constexpr std::string_view kSprIdlePrefix = "sPlayerIdle_";
inline constexpr std::string_view kSprRunPrefix = "sPlayerRun_";
inline constexpr std::string_view kSprMidJumpPrefix = "sPlayerJumpM_";
inline constexpr std::string_view kSprUpJumpPrefix = "sPlayerJumpU_";
inline constexpr std::string_view kSprDownJumpPrefix = "sPlayerJumpD_";
inline constexpr std::string_view kSprSlidePrefix = "sPlayerSlide_";

// Reads "Data_CurrentChar" and gives the robot its character's name, animation speeds, blood
// colour, scarf fields (for a wearer) and the six pose sprites.
void Scr_PlayerInitalizeSprites(engine::World& w, oPlayer& player);

}  // namespace quorvel
