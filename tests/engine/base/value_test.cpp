/*
 * Checks the value containers by writing them to text, reading that text back and comparing the
 * result with the original, and by feeding the readers broken or very deep text that they must
 * refuse with a reason. Typed reads, seeded shuffling and grid bounds are covered next. The last
 * tests use tables of inputs and expected results to fix number formatting, rounding and the angle
 * convention.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/mathutil.h"
#include "engine/base/rng.h"
#include "engine/base/value.h"

using engine::Value;
using engine::ValueGrid;
using engine::ValueList;
using engine::ValueMap;

TEST(ValueMapText, RoundTripsHostileValuesExactly) {
  ValueMap m;
  m.set("plain", 1.0);
  m.set("third", 1.0 / 3.0);
  // The smallest positive double and, next, the largest finite one: any digit lost in writing
  // would show at these ends of the range.
  m.set("tiny", 5e-324);
  m.set("huge", 1.7976931348623157e308);
  m.set("negzero", -0.0);
  m.set("inf", std::numeric_limits<double>::infinity());
  m.set("ninf", -std::numeric_limits<double>::infinity());
  m.set("nan", std::numeric_limits<double>::quiet_NaN());
  m.set("newline", std::string("a\nb\r\nc"));
  m.set("quotes", std::string("\"{}:,[]\\"));
  m.set("utf8", std::string("ÁÉÍÓÚÑ ¡¿ 日本"));
  // The length 3 is needed, since building from the bare literal would stop at the zero byte and
  // store just "a".
  m.set("nul", std::string("a\0b", 3));
  m.set("badutf8", std::string("\xff\xfe\x80"));
  m.set("", std::string("empty key"));
  m.set("key with\nnewline", 2.0);
  m.set(std::string("\x01hex:6869"), 3.0);  // looks like an escaped key
  const std::string text = m.toText();
  EXPECT_EQ(text.find('\n'), std::string::npos) << "the text form is one line";
  std::string err;
  auto back = ValueMap::fromText(text, &err);
  ASSERT_TRUE(back) << err;
  // NaN is unequal to itself under plain double comparison, so this passes only because map
  // equality treats two NaN values as the same.
  EXPECT_EQ(*back, m);
  // -0.0 == 0.0 holds, so the equality check above cannot show a lost sign; the sign bit has to be
  // read directly.
  EXPECT_TRUE(std::signbit(back->numberOr("negzero", 1)));
  EXPECT_EQ(back->stringOr("nul", ""), std::string("a\0b", 3));
  EXPECT_EQ(back->stringOr("badutf8", ""), std::string("\xff\xfe\x80"));
}

TEST(ValueMapText, RejectsMalformedTextWithAReason) {
  ValueMap m;
  // Odd keys hold numbers and even keys hold strings, such as Key_1 = 1.5 and Key_2 = "s2", so the
  // cuts below fall inside both sorts of value.
  for (int i = 0; i < 50; ++i) m.set("Key_" + std::to_string(i), i % 2 ? Value(i * 1.5) : Value("s" + std::to_string(i)));
  const std::string text = m.toText();
  // Every truncation of a valid text is rejected, never half-read.
  for (std::size_t cut = 0; cut < text.size(); cut += 7) {
    std::string err;
    EXPECT_FALSE(ValueMap::fromText(text.substr(0, cut), &err)) << cut;
    EXPECT_FALSE(err.empty());
  }
  // Covers empty text, a top level that is not an object, and members holding a list, null, a
  // boolean or an object that does not decode to a value.
  for (const char* bad : {"", "[]", "5", "{\"a\":[1]}", "{\"a\":null}", "{\"a\":{\"n\":\"zzz\"}}", "{\"a\":true}",
                          "{\"a\":{\"b\":\"0g\"}}", "\x01\x02"}) {
    EXPECT_FALSE(ValueMap::fromText(bad)) << bad;
  }
}

// Text nested a few hundred thousand lists deep once crashed the reader while it wrote its reason.
// Anything nested deeper than a save ever is refused with a reason, never built or walked.
TEST(ValueText, RefusesDeeplyNestedTextWithAReason) {
  // Repeats open, then puts inner once, then repeats close: nest("[", "1", "]", 2) gives "[[1]]".
  // An empty close leaves the text unfinished.
  auto nest = [](const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string s;
    s.reserve((open.size() + close.size()) * depth + inner.size());
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  struct Case {
    const char* name;
    // Both texts of a case must hit the same limit. In "just past the bound" the map has its
    // object plus 64 lists, and the grid has its object, the cells list and 63 more, so each
    // reaches 65 levels.
    std::string mapText, gridText;
  } cases[] = {
      {"lists", "{\"a\":" + nest("[", "1", "]", 300000) + "}",
       "{\"w\":1,\"h\":1,\"cells\":[" + nest("[", "1", "]", 300000) + "]}"},
      {"objects", "{\"a\":" + nest("{\"b\":", "1", "}", 300000) + "}",
       "{\"w\":1,\"h\":1,\"cells\":[" + nest("{\"b\":", "1", "}", 300000) + "]}"},
      {"just past the bound", "{\"a\":" + nest("[", "", "]", 64) + "}",
       "{\"w\":1,\"h\":1,\"cells\":[" + nest("[", "", "]", 63) + "]}"},
      {"unclosed", nest("{\"a\":[", "", "", 300000), "{\"w\":1,\"h\":1,\"cells\":" + nest("[", "", "", 300000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    EXPECT_FALSE(ValueMap::fromText(c.mapText, &err));
    EXPECT_NE(err.find("nested deeper than 64 levels"), std::string::npos) << err.substr(0, 200);
    // Cleared so that the grid check cannot pass on the reason left by the map.
    err.clear();
    EXPECT_FALSE(ValueGrid::fromText(c.gridText, &err));
    EXPECT_NE(err.find("nested deeper than 64 levels"), std::string::npos) << err.substr(0, 200);
  }
  // Nesting within the bound is read as before: shallow values still say what is wrong with them.
  std::string err;
  // The object and 63 lists make exactly 64 levels, which is allowed, so the refusal now comes
  // from the value's type and names the key.
  EXPECT_FALSE(ValueMap::fromText("{\"a\":" + nest("[", "", "]", 63) + "}", &err));
  EXPECT_NE(err.find("key 'a': unsupported value"), std::string::npos) << err;
  ValueGrid g(2, 1);
  // JSON has no number for infinity, so this cell needs a special written form, which the depth
  // limit must still let through.
  g.set(1, 0, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(ValueGrid::fromText(g.toText()));
}

TEST(ValueMap, TypedReadsTreatWrongTypeAsAbsent) {
  ValueMap m;
  m.set("n", 3.0);
  m.set("s", "text");
  EXPECT_EQ(m.number("n"), 3.0);
  EXPECT_FALSE(m.number("s"));
  EXPECT_FALSE(m.string("n"));
  EXPECT_FALSE(m.number("missing"));
  EXPECT_EQ(m.numberOr("s", 7), 7);
  EXPECT_EQ(m.stringOr("n", "fb"), "fb");
  // add() refuses a key that is already there and leaves its value alone, unlike set().
  EXPECT_FALSE(m.add("n", 9.0));
  EXPECT_EQ(m.numberOr("n", 0), 3.0);
}

TEST(ValueList, ShuffleIsAPermutationAndFollowsTheSeed) {
  auto make = [] {
    ValueList l;
    for (int i = 0; i < 20; ++i) l.add(i);
    return l;
  };
  engine::Rng a(7), b(7);
  ValueList la = make(), lb = make();
  la.shuffle(a);
  lb.shuffle(b);
  EXPECT_EQ(la.items, lb.items);
  // The seed is fixed, so this cannot fail by a chance shuffle that happens to keep the order.
  EXPECT_NE(la.items, make().items);
  for (int i = 0; i < 20; ++i) EXPECT_GE(la.find(i), 0);
}

TEST(ValueGrid, TextRoundTripAndBounds) {
  ValueGrid g(3, 2);
  g.set(0, 0, 1.25);
  g.set(2, 1, "x\ny");
  g.set(5, 5, 9.0);  // outside: ignored
  auto back = ValueGrid::fromText(g.toText());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, g);
  EXPECT_EQ(back->get(2, 1).str(), "x\ny");
  // Reading outside the grid gives a value whose number is 0 instead of failing.
  EXPECT_EQ(back->get(-1, 0).num(), 0);
  // A 2 by 2 grid needs four cells, so a list of one is refused.
  EXPECT_FALSE(ValueGrid::fromText("{\"w\":2,\"h\":2,\"cells\":[1]}"));
}

// Whole numbers are shown bare with every digit at any size; others keep two decimals, never cut.
TEST(Helpers, NumberTextAtEverySize) {
  // The expected text is the exact value of the stored double. Above 2^53 not every whole number
  // fits, so 123456789012345678.0 is stored, and shown, as 123456789012345680. Near 2^51 a half
  // still fits and keeps its two decimals.
  struct Case {
    double v;
    std::string text;
  } cases[] = {
      {1e15, "1000000000000000"},
      {-1e15, "-1000000000000000"},
      {123456789012345678.0, "123456789012345680"},
      {9007199254740994.0, "9007199254740994"},
      {1e20, "100000000000000000000"},
      {1e62, "100000000000000003502199685943161173046080317798311825604870144"},
      {1e306, "1" + std::string("000000000000000017216064596736454828831087825013238982328892017892380671244575047987920451875"
                               "459594568606138861698291060311049225532948520696938805711440650122628514669428460356992"
                               "624968028329550689224175284346730060716088829214255439694630119794546505512415617982143"
                               "262670862918816362862119154749127262208")},
      {-std::numeric_limits<double>::max(),
       "-17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817154045"
       "89535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758685084551339423"
       "04583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368"},
      {2251799813685248.5, "2251799813685248.50"},
      {-2251799813685248.5, "-2251799813685248.50"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::numToText(c.v), c.text) << c.v;
}

TEST(Helpers, NumbersAndAngles) {
  // 0.125 is an exact tie and goes up to 0.13. 2.999999 is not whole, so it keeps its decimals as
  // 3.00, while negative zero loses its sign.
  struct Case {
    double v;
    const char* text;
  } cases[] = {{5, "5"}, {5.5, "5.50"}, {-3, "-3"}, {0.125, "0.13"}, {-0.0, "0"}, {1e6, "1000000"}, {2.999999, "3.00"}};
  for (auto c : cases) EXPECT_EQ(engine::numToText(c.v), c.text) << c.v;
  EXPECT_EQ(engine::roundHalfAway(2.5), 3);
  EXPECT_EQ(engine::roundHalfAway(-2.5), -3);
  EXPECT_EQ(engine::roundHalfAway(0.49999), 0);
  // 0.1 + 0.2 misses 0.3 by a tiny rounding error, which the tolerance must absorb, while a
  // difference of 0.0001 must still count.
  EXPECT_TRUE(engine::realEq(0.1 + 0.2, 0.3));
  EXPECT_FALSE(engine::realEq(1.0, 1.0001));
  // Angles run counterclockwise in degrees while y grows downwards, so a target at y -10 lies at
  // 90. lengthdirY follows the same rule and gives -10 for that angle.
  EXPECT_NEAR(engine::pointDirection(0, 0, 0, -10), 90, 1e-9);  // up on screen
  EXPECT_NEAR(engine::pointDirection(0, 0, -10, 0), 180, 1e-9);
  EXPECT_NEAR(engine::pointDirection(0, 0, 0, 10), 270, 1e-9);
  EXPECT_NEAR(engine::lengthdirY(10, 90), -10, 1e-9);
  EXPECT_NEAR(engine::lengthdirX(10, 180), -10, 1e-9);
  EXPECT_EQ(engine::sign(-4), -1);
  EXPECT_EQ(engine::clampd(5, 0, 3), 3);
  // The difference is taken the short way round: from 350 to 10 is 20, not -340.
  EXPECT_NEAR(engine::angleDifference(10, 350), 20, 1e-9);
}
