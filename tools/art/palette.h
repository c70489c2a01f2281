#pragma once
// The one palette every sprite of the art tool is drawn from (0xAARRGGBB pixels), in ramps of
// three shades (dark, mid, light) lit from the top left. Which ramp a kind may use is the
// readability rule of docs/art.md: the robot's lime belongs to the robot alone, the danger
// ramps (red, orange, heat) to what kills, gold to what is picked up, and decorations stay in
// the dim, grey ramps behind the play layer.
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::art {

using Px = std::uint32_t;

struct Ramp {
  Px dark = 0, mid = 0, light = 0;
};

inline constexpr Px kClear = 0x00000000u;
inline constexpr Px kOutline = 0xFF16131Fu;  // every silhouette's edge
inline constexpr Px kWhite = 0xFFFFFFFFu;
inline constexpr Px kPupil = 0xFF16131Fu;

// The robot T5N: lime, used by no other kind.
inline constexpr Ramp kRobot{0xFF4F8A1Fu, 0xFF9AD83Au, 0xFFD4F77Au};
inline constexpr Px kRobotTip = 0xFFF2FFC8u;     // the antenna's light
inline constexpr Px kVisor = 0xFF0B0F18u;        // the face plate round the eye (darker than any room)
inline constexpr Ramp kRobotLegs{0xFF2E3A2Au, 0xFF4E5E48u, 0xFF6E7E66u};
// The other four characters, each a ramp of its own.
inline constexpr Ramp kHarlo{0xFF2C5FA8u, 0xFF4F9CF0u, 0xFF9FD0FFu};
inline constexpr Ramp kTollis{0xFF5A3A9Au, 0xFF9070E0u, 0xFFC8B0FFu};
inline constexpr Ramp kTrell{0xFF9A3A6Au, 0xFFE070A8u, 0xFFFFB0D8u};
inline constexpr Ramp kNimbus{0xFF6A7286u, 0xFFB4BCCEu, 0xFFEEF2FAu};

// Ground: a dark fill that reads as rock, with a lit rim on each open side.
inline constexpr Ramp kGround{0xFF262B3Bu, 0xFF343B50u, 0xFF434B64u};
inline constexpr Px kGroundRim = 0xFF8FA0C8u;
inline constexpr Px kGroundRimHi = 0xFFC8D6F0u;
inline constexpr Px kGroundRimShade = 0xFF5A6686u;

// Danger: what kills is red, orange or hot.
inline constexpr Ramp kDanger{0xFF8E1B24u, 0xFFE0343Cu, 0xFFFF7A6Au};
inline constexpr Ramp kFire{0xFFA8420Eu, 0xFFFF7A1Fu, 0xFFFFC060u};
inline constexpr Ramp kHeat{0xFFFF9A2Au, 0xFFFFD45Au, 0xFFFFF4D0u};
inline constexpr Px kSpikeTip = 0xFFFFE2D8u;

// Metal: the housings of turrets, launchers and machines (harmless bodies).
inline constexpr Ramp kSteel{0xFF3A3F4Eu, 0xFF646C80u, 0xFF9AA2B6u};

// Pick-ups shine in gold.
inline constexpr Ramp kGold{0xFF9A6A10u, 0xFFF0B828u, 0xFFFFE47Au};
inline constexpr Ramp kWood{0xFF5A3418u, 0xFF9A5C2Au, 0xFFC8884Au};

// Medals: three hues apart (gold yellow, silver grey-white, bronze orange-brown).
inline constexpr Ramp kMedalGold{0xFFA87A10u, 0xFFF5C830u, 0xFFFFEE88u};
inline constexpr Ramp kMedalSilver{0xFF8C94A4u, 0xFFD0D6E2u, 0xFFFFFFFFu};
inline constexpr Ramp kMedalBronze{0xFF7A3E18u, 0xFFC06A30u, 0xFFEAA070u};

// Checkpoints: grey while off, a sky-blue flag once on; the exit door violet and lit, the
// start door the same violet, dark.
inline constexpr Ramp kCheckOff{0xFF4A4E5Au, 0xFF737886u, 0xFF9A9EAAu};
inline constexpr Ramp kCheckOn{0xFF1F6AD0u, 0xFF3AA0FFu, 0xFFA0DCFFu};
inline constexpr Ramp kDoor{0xFF3E2A6Au, 0xFF6A4AB0u, 0xFF9C80E0u};
inline constexpr Px kDoorGlow = 0xFFE8DCFFu;

// Devices (springs, pads, switches): their own colours, never the robot's.
inline constexpr Ramp kSpring{0xFFA08A10u, 0xFFF0D830u, 0xFFFFF08Au};
inline constexpr Ramp kPad{0xFF7A2AA0u, 0xFFC060F0u, 0xFFE8B0FFu};
inline constexpr Ramp kGravity{0xFF1A6A9Au, 0xFF3AC0F0u, 0xFFA8ECFFu};
inline constexpr Ramp kReality{0xFF7A1E70u, 0xFFE040C0u, 0xFFFFA0EAu};
inline constexpr Ramp kPortalA{0xFF106C78u, 0xFF30D0E0u, 0xFFB0F6FFu};
inline constexpr Ramp kPortalB{0xFF8A4A0Cu, 0xFFF09028u, 0xFFFFD8A0u};
inline constexpr Ramp kCrate{0xFF6A3C18u, 0xFFC08040u, 0xFFE8B070u};
inline constexpr Ramp kPale{0xFF6A7890u, 0xFFA8B8D0u, 0xFFDCE6F4u};

// The eye turrets keep their irises' colours: the colour says which eye it is.
inline constexpr Ramp kIrisGreen{0xFF1E7A2Au, 0xFF40D050u, 0xFFA8F0B0u};
inline constexpr Ramp kIrisRed{0xFF8A1A1Au, 0xFFE03838u, 0xFFFF9A9Au};
inline constexpr Ramp kIrisBlue{0xFF1C3C8Au, 0xFF3C78F0u, 0xFFA8C4FFu};

// Decorations: dim and grey, darker and less saturated than anything the robot can touch.
inline constexpr Ramp kDeco{0xFF1C202Au, 0xFF282D3Au, 0xFF363C4Cu};
inline constexpr Px kDecoLight = 0xFF4C566Au;

// Particles are drawn near white: the game tints them.
inline constexpr Ramp kParticle{0xFFA0A0A8u, 0xFFD8D8E0u, 0xFFFFFFFFu};

// The HUD's panels.
inline constexpr Px kPanel = 0xD0141824u;
inline constexpr Px kPanelEdge = 0xFF8FA0C8u;
inline constexpr Px kPanelEdgeDark = 0xFF3A4460u;

// Every colour the robot T5N is drawn in that is its own (the outline, the visor's dark and the
// eye's white and pupil are shared by every kind).
inline std::vector<Px> robotOwnColours() {
  return {kRobot.dark, kRobot.mid, kRobot.light, kRobotTip};
}

// The readability limits that can be measured: a decoration pixel is at most this bright
// (HSV value) and this saturated.
inline constexpr double kDecoMaxValue = 0.42;
inline constexpr double kDecoMaxSaturation = 0.40;

}  // namespace quorvel::art
