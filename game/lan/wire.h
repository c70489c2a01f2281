#pragma once
// The frame of every LAN game message, on TCP and UDP and both ways: the marker byte, the message
// id, then the body's fields one after another (engine/net/bytes.h), with no length anywhere.
// The lobby broadcast is the one datagram framed otherwise: its own marker and no id.
//
// Everything here works on bytes alone and takes no world, so the wire can be fuzzed and
// benchmarked by itself.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/value.h"
#include "engine/net/bytes.h"

namespace quorvel::lan {

inline constexpr std::uint8_t PacketMarker = 133;  // opens every game message
inline constexpr std::uint8_t LobbyMarker = 69;    // opens a lobby announcement

// A message id; what it names depends on the direction, so the client's ids share their numbers
// with the host's first two.
enum class LanMessageId : std::uint8_t {
  // client to host (TCP)
  Join = 0,
  Inputs = 1,
  // host to client
  PlayerList = 0,  // TCP
  ChangeRoom = 1,  // TCP
  DrawPlayers = 2,  // UDP from here to WelcomeBanner: the snapshots
  DrawParticles = 3,
  DrawBoulder = 4,
  DrawColorTiles = 5,
  DrawShyFloor = 6,
  DrawBomb = 7,
  DrawBlocks = 8,
  DrawGems = 9,
  DrawJelly = 10,
  DrawLaser = 11,
  CameraShake = 125,
  PlaySound = 126,
  ColoryzeBar = 250,
  MinigameState = 251,
  WelcomeBanner = 252,
  ScoreTimer = 253,  // TCP from here on
  Scores = 254,
  PartySetup = 255,
};

enum class Direction { FromClient, FromHost };

// Whether an id names a message in that direction.
bool knownId(Direction d, std::uint8_t id);

// The field types of the wire (widths in engine/net/bytes.h).
enum class WireType { Bool, U8, S8, U16, S16, U32, S32, F32, F64, Str };

// The bounded read of one field of `type` at the reader's position, as the game's dynamic value:
// numbers (a bool as 0 or 1, every integer exactly, f32 widened) or a text. No value, and
// nothing read, when the field runs past the end of the buffer (the reader is failed then).
std::optional<engine::Value> Scr_BufferRead(engine::net::ByteReader& r, WireType type);

}  // namespace quorvel::lan
