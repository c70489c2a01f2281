/*
 * Checks the byte form of a ValueMap: eight magic bytes, a version byte, a little-endian length,
 * the payload and the payload's CRC-32. One sample map is encoded and decoded in memory, then
 * again by way of a file, and altered copies of its bytes must give no map and a stated reason.
 */
#include "engine/services/secure_map_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "support/temp_dir.h"

using engine::ValueMap;
namespace svc = engine::services;

namespace {

ValueMap sample() {
  ValueMap m;
  m.set("aaa", 7.0);
  m.set("aak", 3.0);
  m.set("SP_Story_Medals_C1_Lvl1", "Gold");
  m.set("nan", std::nan(""));
  // The explicit length 3 matters: built from the bare literal, the string would end at its
  // leading zero byte and be empty.
  m.set("bytes", std::string("\x00\xff\n", 3));
  return m;
}

}  // namespace

TEST(SecureMapStore, RoundTrips) {
  const ValueMap m = sample();
  const std::string bytes = svc::encodeSecureMap(m);
  EXPECT_EQ(bytes.substr(0, 8), svc::kSecureMapMagic);
  std::string why;
  auto back = svc::decodeSecureMap(bytes, &why);
  ASSERT_TRUE(back) << why;
  // The sample holds a NaN, which a plain double comparison would call unequal to itself, so this
  // relies on ValueMap's own equality matching it.
  EXPECT_EQ(*back, m);
  EXPECT_EQ(*svc::decodeSecureMap(svc::encodeSecureMap(ValueMap{})), ValueMap{});
}

TEST(SecureMapStore, RejectsEveryOtherFileCleanly) {
  const std::string good = svc::encodeSecureMap(sample());
  // Flips the lowest bit of one byte in a copy. Offsets 0 to 7 are magic, 8 the version, 9 to 12
  // the length, and the payload starts at 13.
  auto flip = [&](std::size_t at) {
    std::string s = good;
    s[at] = static_cast<char>(s[at] ^ 0x01);
    return s;
  };
  // Built by hand with a correct length of 7 and a matching checksum, so that the array payload is
  // the one thing left to refuse.
  std::string wrongPayload = std::string(svc::kSecureMapMagic) + '\x01';
  const std::string payload = "[1,2,3]";
  for (int i = 0; i < 4; ++i) wrongPayload.push_back(static_cast<char>(i == 0 ? payload.size() : 0));
  wrongPayload += payload;
  const auto crc = svc::crc32(payload);
  for (int i = 0; i < 4; ++i) wrongPayload.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));

  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a present-format save text", "#a!b{\"Sys_Lang\":0}"},
      {"a plain map text", "{\"aaa\":1}"},
      {"the magic alone", std::string(svc::kSecureMapMagic)},
      {"a damaged magic", flip(1)},
      {"an unknown version", flip(8)},
      {"a damaged length", flip(9)},
      {"a damaged payload", flip(20)},
      {"a damaged checksum", flip(good.size() - 1)},
      {"cut short", good.substr(0, good.size() - 3)},
      {"with bytes after it", good + "x"},
      {"a payload that is not a map", wrongPayload},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(svc::decodeSecureMap(c.bytes, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(SecureMapStore, ReadsFiles) {
  testing_support::TempDir d;
  std::string why;
  EXPECT_FALSE(svc::readSecureMap(d.file("none"), &why));
  EXPECT_FALSE(why.empty());
  {
    // The inner scope closes and flushes the stream before the read, and binary mode keeps newline
    // bytes as they are.
    std::ofstream f(d.file("store"), std::ios::binary);
    f << svc::encodeSecureMap(sample());
  }
  auto m = svc::readSecureMap(d.file("store"));
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, sample());
}
