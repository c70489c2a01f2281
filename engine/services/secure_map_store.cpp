/*
 * Packs a ValueMap into a checksummed binary file image and unpacks it again. Decoding checks size
 * and magic, version, length and checksum in that order, and hands the payload to the text parser
 * only when all agree. Reading from a path just puts the file read in front of the same decoder,
 * so both report failure as nullopt with an optional reason.
 */
#include "engine/services/secure_map_store.h"

#include <array>
#include <cstdint>

#include "engine/base/files.h"

namespace engine::services {

namespace {

constexpr std::size_t kHeader = 8 + 1 + 4;  // magic, version, payload length
constexpr std::size_t kTrailer = 4;         // CRC-32

// Shifting makes the byte order independent of the host: 0x0102 is written as 02 01 00 00.
void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t getU32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  // Going through unsigned char matters where char is signed: 0x89 would otherwise widen to
  // 0xFFFFFF89 and overwrite the higher bytes.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // Eight steps, one per bit, of the reflected CRC-32 polynomial.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
  const auto& t = crcTable();
  // Starting and ending with all bits flipped makes empty input give 0.
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = t[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::optional<ValueMap> decodeSecureMap(std::string_view bytes, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<ValueMap> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // The size test comes first because the reads at offsets 8 and 9 and the subtraction below rely
  // on at least 17 bytes.
  if (bytes.size() < kHeader + kTrailer || bytes.substr(0, kSecureMapMagic.size()) != kSecureMapMagic)
    return fail("not a secure map store file");
  if (static_cast<unsigned char>(bytes[8]) != kSecureMapVersion)
    return fail("secure map store version " + std::to_string(static_cast<unsigned char>(bytes[8])) + " is not known");
  const std::uint32_t length = getU32(bytes, 9);
  // Compared against what is there, never used to allocate: a damaged length cannot cost memory.
  if (static_cast<std::size_t>(length) != bytes.size() - kHeader - kTrailer)
    return fail("secure map store length does not match the file");
  const std::string_view payload = bytes.substr(kHeader, length);
  if (crc32(payload) != getU32(bytes, kHeader + length)) return fail("secure map store checksum does not match");
  std::string err;
  auto map = ValueMap::fromText(payload, &err);
  if (!map) return fail("secure map store payload: " + err);
  return map;
}

std::optional<ValueMap> readSecureMap(const std::string& path, std::string* why) {
  auto r = files::readWhole(path);
  if (!r.ok()) {
    if (why) *why = r.error;
    return std::nullopt;
  }
  return decodeSecureMap(r.data, why);
}

std::string encodeSecureMap(const ValueMap& map) {
  const std::string payload = map.toText();
  std::string out;
  out.reserve(kHeader + payload.size() + kTrailer);
  out.append(kSecureMapMagic);
  out.push_back(static_cast<char>(kSecureMapVersion));
  putU32(out, static_cast<std::uint32_t>(payload.size()));
  out.append(payload);
  putU32(out, crc32(payload));
  return out;
}

}  // namespace engine::services
