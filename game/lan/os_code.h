#pragma once
// The platform of a LAN player as the wire carries it (one byte), drawn as the frame of the
// lobby's platform logo.
#include <cstdint>

#include "engine/services/platform.h"

namespace quorvel::lan {

enum class OsCode : std::uint8_t {
  Other = 0,  // any other platform, or none reported
  Windows = 1,
  Linux = 2,
  MacOS = 3,
  IOS = 4,
  Android = 5,
  PlayStation = 6,
  XboxOne = 7,
};

// A byte read from the wire: one outside the table is no platform reported, so it never picks
// a logo frame that does not exist.
OsCode osCodeFromWire(std::uint8_t b);

// This machine's platform: the world's phone kind, or on a desktop the system the game was
// built for.
OsCode osCodeOf(engine::services::PlatformKind kind);

}  // namespace quorvel::lan
