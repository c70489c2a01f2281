// The sound synthesizer: scores are read as written (phrases, repeats, transpositions, chords,
// sharps that are no comments) and refused with the line named when they do not add up; a
// rendered loop joins its end to its start as if the music went round; effects are exactly their
// length, follow their pitch slides and refuse a layer that outlasts them.
#include "tools/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace synth = quorvel::tools::synth;

const std::string kHead = "name Snd_Test\nfile test.ogg\ntempo 120\nmeter 4\nbars 1\n"
                          "instrument lead wave=sine attack=0.01 decay=0.01 sustain=1 release=0.05\n";

std::string parseError(const std::string& text) {
  try {
    synth::parseScore(text);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Upward zero crossings of samples [from, to) per second: the pitch of a plain tone.
double crossingsPerSecond(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n * static_cast<double>(synth::kSampleRate) / static_cast<double>(to - from);
}

TEST(SynthScore, PhrasesRepeatAndTransposeAndChordsSoundTogether) {
  const synth::Score sc = synth::parseScore(kHead +
                                            "phrase up: C4 F#4   # a sharp, then a comment\n"
                                            "lead: @up+12*2 |\n"
                                            "drums: =0.5 k+h h s h =1 r k |\n");
  std::vector<std::pair<double, double>> lead;  // beat, hz
  std::vector<std::pair<double, char>> drums;
  for (const auto& n : sc.notes) {
    if (n.drum) drums.push_back({n.beat, n.drum});
    else lead.push_back({n.beat, n.hz});
  }
  ASSERT_EQ(lead.size(), 4u);
  const double c5 = 523.2511, fs5 = 739.9888;
  const double want[][2] = {{0, c5}, {1, fs5}, {2, c5}, {3, fs5}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(lead[i].first, want[i][0]) << i;
    EXPECT_NEAR(lead[i].second, want[i][1], 0.01) << i;
  }
  const std::vector<std::pair<double, char>> wantDrums = {{0, 'k'}, {0, 'h'}, {0.5, 'h'}, {1, 's'}, {1.5, 'h'}, {3, 'k'}};
  EXPECT_EQ(drums, wantDrums);
}

TEST(SynthScore, ScoresThatDoNotAddUpAreRefusedWithTheirLine) {
  const struct {
    std::string text, error;
  } cases[] = {
      {kHead + "lead: C4 C4 C4 | C4\n", "line 7: lead: a bar line falls 3"},
      {kHead + "lead: C4 C4 C4\n", "lead is 3.000000 beats long; the loop is 4"},
      {kHead + "lead: C4 C4 C4 C4 C4\n", "lead is 5.000000 beats long"},
      {kHead + "lead: C4 H4 C4 C4\n", "line 7: not a note: 'H4'"},
      {kHead + "lead: C4:0 C4:4\n", "a note of no length"},
      {kHead + "drums: k x k k\n", "unknown drum 'x'"},
      {kHead + "lead: @nothing\n", "no phrase named 'nothing'"},
      {kHead + "bass: C2:4\n", "line 7: no instrument named 'bass'"},
      {kHead + "phrase p: @p\nlead: @p\n", "phrases nest too deep"},
      {kHead + "tempo 70\nlead: C4:4\n", "not a whole number of game frames"},
      {"file x.ogg\n", "needs a name and a file"},
      {kHead + "instrument pad wave=organ\n", "unknown wave 'organ'"},
      {kHead + "loudness 3\n", "unknown line 'loudness'"},
  };
  for (const auto& c : cases) {
    const std::string got = parseError(c.text);
    EXPECT_NE(got.find(c.error), std::string::npos) << "want '" << c.error << "', got '" << got << "'";
  }
}

TEST(SynthScore, ALoopPlayedTwiceIsTheMusicGoingRound) {
  // A long pad rings over the loop's end: the one-bar loop must be the second half of the same
  // music written out twice.
  const std::string bar = "lead: C4 E4 G4 C5:1\ndrums: k t k t\n";
  const synth::Score once = synth::parseScore(kHead + "instrument pad wave=saw release=1.5 vol=0.3\npad: A3:4\n" + bar);
  std::string twice = kHead + "bars 2\ninstrument pad wave=saw release=1.5 vol=0.3\npad: A3:4 A3:4\n" + bar + bar;
  const synth::Score two = synth::parseScore(twice);
  const auto a = synth::renderScore(once), b = synth::renderScore(two);
  ASSERT_EQ(b.size(), 2 * a.size());
  EXPECT_EQ(a.size(), 2u * synth::kSampleRate);
  // The start of the loop already holds the tail of the pad.
  double start = 0;
  for (std::size_t i = 0; i < 400; ++i) start += std::abs(a[i]);
  EXPECT_GT(start / 400, 1000);
  // Same peak scaling, same filter state: the same samples but for rounding.
  int worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[a.size() + i]));
  EXPECT_LE(worst, 2);
  // And the join is smooth: no step at the seam larger than the steps inside the loop.
  int step = 0;
  for (std::size_t i = 1; i < a.size(); ++i) step = std::max(step, std::abs(a[i] - a[i - 1]));
  EXPECT_LE(std::abs(a.front() - a.back()), step);
  EXPECT_EQ(synth::renderScore(once), a) << "the same score always renders the same samples";
}

TEST(SynthScore, ANoteSoundsAtItsPitch) {
  const synth::Score sc = synth::parseScore(kHead + "lead: A4:4\n");
  const auto s = synth::renderScore(sc);
  EXPECT_NEAR(crossingsPerSecond(s, 2000, 40000), 440, 3);
}

TEST(SynthEffect, IsExactlyItsLengthAndFollowsItsSlide) {
  synth::EffectDef e{.name = "S_Test", .file = "t.wav", .frames = 12, .peak = 0.5,
                     .layers = {{.wave = synth::Wave::Sine, .startHz = 200, .endHz = 800, .slide = 0.2,
                                 .attack = 0.001, .decay = 0.001, .sustain = 1, .hold = 0.35, .release = 0.02}}};
  const auto s = synth::renderEffect(e);
  ASSERT_EQ(s.size(), 12u * synth::kSamplesPerFrame);
  int peak = 0;
  for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_NEAR(peak, 0.5 * 32767, 2);
  // Low at the start, two octaves up once the slide is over.
  EXPECT_LT(crossingsPerSecond(s, 0, 1000), 260);
  EXPECT_NEAR(crossingsPerSecond(s, 5000, 7500), 800, 15);
  EXPECT_EQ(s.back(), 0);

  e.layers[0].hold = 0.4;  // now it ends after the 0.4 s of 12 frames
  EXPECT_THROW(synth::renderEffect(e), std::runtime_error);
}

TEST(SynthEffect, NoiseRepeatsFromItsName) {
  synth::EffectDef e{.name = "S_Noise", .file = "n.wav", .frames = 3,
                     .layers = {{.wave = synth::Wave::Noise, .startHz = 22050, .decay = 0.001, .sustain = 1, .hold = 0.03,
                                 .release = 0.01}}};
  const auto a = synth::renderEffect(e);
  EXPECT_EQ(synth::renderEffect(e), a);
  e.name = "S_Other";
  EXPECT_NE(synth::renderEffect(e), a);
}

TEST(SynthWav, HeaderSaysMono16BitAt22050) {
  const std::string w = synth::encodeWav({1, -2, 3});
  ASSERT_EQ(w.size(), 44u + 6u);
  EXPECT_EQ(w.substr(0, 4), "RIFF");
  EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(static_cast<unsigned char>(w[22]), 1);  // channels
  EXPECT_EQ(static_cast<unsigned char>(w[24]) | static_cast<unsigned char>(w[25]) << 8, 22050);
  EXPECT_EQ(static_cast<unsigned char>(w[34]), 16);  // bits
  EXPECT_EQ(w.substr(36, 4), "data");
  EXPECT_EQ(static_cast<unsigned char>(w[40]), 6);
  EXPECT_EQ(static_cast<unsigned char>(w[46]), 0xFE);  // -2, little-endian
  EXPECT_EQ(static_cast<unsigned char>(w[47]), 0xFF);
}

}  // namespace
