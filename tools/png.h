#pragma once
// A PNG of an image (RGBA, 8 bits a channel), deflated by zlib at a fixed level with no row
// filters: the same image always gives the same bytes, so the tests can compare the pictures the
// tools write with the ones committed.
#include <zlib.h>

#include <cstdint>
#include <string>

#include "engine/gfx/image.h"

namespace quorvel::tools {

inline std::string encodePng(const engine::gfx::Image& img) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto c = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(c);
  };
  std::string raw;
  raw.reserve(static_cast<std::size_t>(img.height) * (1 + 4 * static_cast<std::size_t>(img.width)));
  for (int y = 0; y < img.height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < img.width; ++x) {
      const std::uint32_t p = img.at(x, y);
      raw += {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p), static_cast<char>(p >> 24)};
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  z.resize(size);
  std::string ihdr = be32(static_cast<std::uint32_t>(img.width)) + be32(static_cast<std::uint32_t>(img.height));
  ihdr += {8, 6, 0, 0, 0};  // 8 bits, RGBA
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

}  // namespace quorvel::tools
