/*
 * Checks the byte format that ByteWriter produces and ByteReader takes apart, from both ends.
 * Reader tests feed hand-written bytes and watch the value, the position and the failed state;
 * writer tests compare exact bytes, then read written messages back. The wire carries no type
 * marks, so fields must be read in the order and with the types they were written. A read that
 * finds too few bytes returns nothing, leaves the position where it was and makes the reader
 * refuse later reads.
 */
#include "engine/net/bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using engine::net::ByteReader;
using engine::net::Bytes;
using engine::net::ByteWriter;

namespace {

// One field type: its name, its least width on the wire, and a read of it that says only
// whether a value came back.
struct FieldType {
  const char* name;
  // For a number this is its full size; for a text it is the lone NUL of the empty text. The
  // buffers of the cut-off test are sized from it.
  std::size_t width;
  // The reads return optionals of different types; reducing them to a bool lets one loop run over
  // the whole table.
  std::function<bool(ByteReader&)> read;
};

const std::vector<FieldType>& fieldTypes() {
  static const std::vector<FieldType> kTypes = {
      {"bool", 1, [](ByteReader& r) { return r.boolean().has_value(); }},
      {"u8", 1, [](ByteReader& r) { return r.u8().has_value(); }},
      {"s8", 1, [](ByteReader& r) { return r.s8().has_value(); }},
      {"u16", 2, [](ByteReader& r) { return r.u16().has_value(); }},
      {"s16", 2, [](ByteReader& r) { return r.s16().has_value(); }},
      {"u32", 4, [](ByteReader& r) { return r.u32().has_value(); }},
      {"s32", 4, [](ByteReader& r) { return r.s32().has_value(); }},
      {"f32", 4, [](ByteReader& r) { return r.f32().has_value(); }},
      {"f64", 8, [](ByteReader& r) { return r.f64().has_value(); }},
      {"str", 1, [](ByteReader& r) { return r.str().has_value(); }},
  };
  return kTypes;
}

TEST(ByteReader, EachTypeAtTheEndOfTheBufferReadsWhenWholeAndNothingWhenCutOff) {
  for (const FieldType& t : fieldTypes()) {
    SCOPED_TRACE(t.name);
    // One byte read ahead of the field, then the field whole (a text: just its NUL), then the
    // same field one byte short.
    Bytes whole(1 + t.width, 0);
    ByteReader r(whole);
    // The byte read first moves the field off the start, so the reader has to count what is left,
    // not the buffer's size. A u32 here has 5 bytes in the buffer and 4 left.
    ASSERT_TRUE(r.u8());
    EXPECT_TRUE(t.read(r));
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.failed());

    // One leading byte and width - 1 for the field: an f64 gets 8 bytes in all and finds 7 left.
    // For the one-byte types nothing is left.
    Bytes shortBy1(t.width, 0x7F);  // no NUL in it either
    ByteReader cut(shortBy1);
    ASSERT_TRUE(cut.u8());
    EXPECT_FALSE(t.read(cut));
    EXPECT_EQ(cut.position(), 1u) << "a failed read reads nothing";
    EXPECT_TRUE(cut.failed());
  }
}

TEST(ByteReader, AnEmptyBufferGivesNothingOfAnyType) {
  const Bytes empty;
  for (const FieldType& t : fieldTypes()) {
    SCOPED_TRACE(t.name);
    ByteReader r(empty);
    // Being at the end is no failure in itself; it is the read tried after it that sets failed().
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(t.read(r));
    EXPECT_EQ(r.position(), 0u);
    EXPECT_TRUE(r.failed());
  }
  ByteReader none;  // a reader over nothing at all
  EXPECT_FALSE(none.str());
  EXPECT_FALSE(none.u8());
}

TEST(ByteReader, ATextWithoutItsNulIsCutOffWholeAndTheEmptyTextIsItsNul) {
  struct Case {
    const char* what;
    Bytes bytes;
    // nullopt means the read fails, which differs from "", a text that was read and is empty.
    std::optional<std::string> text;
    std::size_t position;  // after the read
  };
  // The position counts the NUL as read: "ANA" takes 4 bytes and the empty text 1.
  const Case cases[] = {
      {"no NUL at all", {'A', 'N', 'A'}, std::nullopt, 0},
      {"the NUL is the last byte", {'A', 'N', 'A', 0}, "ANA", 4},
      {"the empty text", {0, 'X'}, "", 1},
      {"a text stops at the first NUL", {'A', 0, 'B', 0}, "A", 2},
      {"bytes that are no UTF-8 come through as they are", {0xFF, 0xC3, 0}, std::string("\xFF\xC3"), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteReader r(c.bytes);
    EXPECT_EQ(r.str(), c.text);
    EXPECT_EQ(r.position(), c.position);
    EXPECT_EQ(r.failed(), !c.text.has_value());
  }
}

TEST(ByteReader, ACountPastTheDataFailsTheMessageAndNothingAfterTheCutIsRead) {
  // A count of five names with only two in the buffer: the third read fails, and so does every
  // read after it, though a single byte would still be there for a u8.
  const Bytes bytes = {5, 'A', 'B', 0, 'C', 0, 'D'};
  // Traced: the count moves the position to 1, "AB" and its NUL to 4, "C" and its NUL to 6. 'D'
  // has no NUL, so the position stays at 6 of 7 bytes.
  ByteReader r(bytes);
  const auto count = r.u8();
  ASSERT_EQ(count, 5);
  std::vector<std::string> names;
  for (int i = 0; i < *count; ++i) {
    auto name = r.str();
    // Stopping at the first missing name keeps a count larger than the data from being trusted.
    if (!name) break;
    names.push_back(*name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"AB", "C"}));
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.position(), 6u) << "the cut-off name is not read";
  EXPECT_EQ(r.remaining(), 1u);
  EXPECT_FALSE(r.u8()) << "a failed reader reads nothing more";
  EXPECT_EQ(r.position(), 6u);

  // A number cut off the same way leaves its bytes unread.
  const Bytes three = {1, 2, 3};
  ByteReader n(three);
  EXPECT_FALSE(n.u32());
  EXPECT_EQ(n.position(), 0u);
  EXPECT_FALSE(n.u8());
}

TEST(ByteWriter, NumbersAreLittleEndianTwosComplementAndIeee) {
  struct Case {
    const char* what;
    std::function<void(ByteWriter&)> write;
    Bytes wire;
  };
  // The low byte comes first: -2 as an s16 is 0xFFFE and goes out as FE FF, and 1.0f is 0x3F800000
  // and ends in 80 3F. The last text is built with an explicit length of 5, since a plain literal
  // would already stop at its inner NUL.
  const Case cases[] = {
      {"u8 133", [](ByteWriter& w) { w.u8(133); }, {0x85}},
      {"s8 -1", [](ByteWriter& w) { w.s8(-1); }, {0xFF}},
      {"bool", [](ByteWriter& w) {
         w.boolean(true);
         w.boolean(false);
       }, {1, 0}},
      {"u16", [](ByteWriter& w) { w.u16(0x1234); }, {0x34, 0x12}},
      {"s16 -2", [](ByteWriter& w) { w.s16(-2); }, {0xFE, 0xFF}},
      {"u32", [](ByteWriter& w) { w.u32(0x01020304); }, {4, 3, 2, 1}},
      {"s32 lowest", [](ByteWriter& w) { w.s32(std::numeric_limits<std::int32_t>::min()); }, {0, 0, 0, 0x80}},
      {"f32 1", [](ByteWriter& w) { w.f32(1.0f); }, {0, 0, 0x80, 0x3F}},
      {"f64 -2", [](ByteWriter& w) { w.f64(-2.0); }, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
      {"text", [](ByteWriter& w) { w.str("OK"); }, {'O', 'K', 0}},
      {"a NUL inside a text ends it", [](ByteWriter& w) { w.str(std::string("AB\0CD", 5)); }, {'A', 'B', 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteWriter w;
    c.write(w);
    EXPECT_EQ(w.bytes(), c.wire);
  }
}

TEST(ByteWriter, EveryTypeReadsBackAsWrittenAtItsLimits) {
  ByteWriter w;
  w.u8(133);  // the frame's marker, then a message
  w.u8(0);
  w.u8(255);
  w.s8(-128);
  w.s8(127);
  w.boolean(true);
  w.u16(65535);
  w.s16(-32768);
  w.s16(32767);
  w.u32(4294967295u);
  w.s32(std::numeric_limits<std::int32_t>::min());
  w.s32(-1);
  w.f32(-0.5f);
  w.f32(std::numeric_limits<float>::infinity());
  w.f32(std::numeric_limits<float>::quiet_NaN());
  // 0.1 has no exact binary form, but the same 64 bits come back, so comparing for equality holds.
  w.f64(0.1);
  w.f64(-0.0);
  w.f64(std::numeric_limits<double>::denorm_min());
  w.str("");
  w.str("PLAYER 1");

  ByteReader r(w.bytes());
  EXPECT_EQ(r.u8(), 133);
  EXPECT_EQ(r.u8(), 0);
  EXPECT_EQ(r.u8(), 255);
  EXPECT_EQ(r.s8(), -128);
  EXPECT_EQ(r.s8(), 127);
  EXPECT_EQ(r.boolean(), true);
  EXPECT_EQ(r.u16(), 65535);
  EXPECT_EQ(r.s16(), -32768);
  EXPECT_EQ(r.s16(), 32767);
  EXPECT_EQ(r.u32(), 4294967295u);
  EXPECT_EQ(r.s32(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(r.s32(), -1);
  EXPECT_EQ(r.f32(), -0.5f);
  EXPECT_EQ(r.f32(), std::numeric_limits<float>::infinity());
  const auto nan = r.f32();
  ASSERT_TRUE(nan);
  // NaN is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(*nan));
  EXPECT_EQ(r.f64(), 0.1);
  const auto negativeZero = r.f64();
  ASSERT_TRUE(negativeZero);
  // -0.0 == 0.0 is true, so the sign bit has to be looked at directly.
  EXPECT_TRUE(std::signbit(*negativeZero));
  EXPECT_EQ(r.f64(), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(r.str(), "");
  EXPECT_EQ(r.str(), "PLAYER 1");
  EXPECT_TRUE(r.atEnd());
  EXPECT_FALSE(r.failed());
  // The fields add up to 70 bytes: 60 of numbers and bools, 1 for the empty text and 9 for "PLAYER
  // 1" with its NUL.
  EXPECT_EQ(r.position(), w.size());
}

TEST(ByteWriter, AUtf8NameCrossesTheWireByteForByte) {
  const std::string name = "Zo\u00eb \u00d1and\u00fa \u30ed\u30dc \U0001F916";  // two-, three- and four-byte letters
  ByteWriter w;
  w.u8(2);
  w.str(name);
  w.u8(7);
  // size() counts bytes, not letters. Around the name stand the leading u8, the NUL and the
  // closing u8, whose correct read shows that the reader went on right after the NUL.
  ASSERT_EQ(w.size(), 1 + name.size() + 1 + 1);
  EXPECT_EQ(w.bytes()[1 + name.size()], 0) << "one NUL after the text's bytes";
  ByteReader r(w.bytes());
  EXPECT_EQ(r.u8(), 2);
  EXPECT_EQ(r.str(), name);
  EXPECT_EQ(r.u8(), 7);
  EXPECT_TRUE(r.atEnd());
}

TEST(ByteWriter, ClearStartsTheNextMessageFromItsFirstByte) {
  ByteWriter w;
  w.u8(133);
  w.str("A LONG FIRST MESSAGE");
  // The first message is 22 bytes and the next one 2, so leftovers of the longer one would show in
  // the comparison.
  w.clear();
  EXPECT_EQ(w.size(), 0u);
  w.u8(133);
  w.u8(1);
  EXPECT_EQ(w.bytes(), (Bytes{133, 1}));
}

}  // namespace
