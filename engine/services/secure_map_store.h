#pragma once
// The platform's secure map store: a map kept in a file of its own binary layout, which earlier
// versions of the game used for the save. The game only reads it (to upgrade an old save); the
// encoder exists so tests and tools can make such files.
//
// Layout: an 8-byte magic (0x89 "SMAP" CR LF 0x1A), a format version byte (1), the payload length
// as a 32-bit little-endian number, the payload (the map's text form), and the CRC-32 of the
// payload, 32-bit little-endian. The magic's first byte is not printable, so no text file (a
// current save included) can be taken for one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/value.h"

namespace engine::services {

inline constexpr std::string_view kSecureMapMagic{"\x89SMAP\r\n\x1a", 8};
inline constexpr unsigned char kSecureMapVersion = 1;

// The map held in `bytes`, or nullopt (and why) for anything that is not an intact store file.
std::optional<ValueMap> decodeSecureMap(std::string_view bytes, std::string* why = nullptr);
// The store file at `path`; nullopt (and why) when it is missing, unreadable or not such a file.
std::optional<ValueMap> readSecureMap(const std::string& path, std::string* why = nullptr);
// A store file holding `map`.
std::string encodeSecureMap(const ValueMap& map);

std::uint32_t crc32(std::string_view bytes);

}  // namespace engine::services
