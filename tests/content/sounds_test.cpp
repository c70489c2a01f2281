// The game's sounds against the code and the sound maker: every sound the code plays is in the
// sound list with a file of ours; every file is the format the list says and exactly as long as
// its nominal length; the effects are clean (no clipping, no offset, silent ends); a run of
// make_sounds writes the committed files byte for byte; and the SDL backend loads every one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/manifest.h"
#include "support/temp_dir.h"
#include "tools/sound_synth.h"
#include "support/test_world.h"
#if QUORVEL_HAVE_SDL
#include "engine/sdl/sdl_audio.h"
#include "support/tools.h"
#endif

namespace {

namespace fs = std::filesystem;
namespace synth = quorvel::tools::synth;
const fs::path kSource = fs::path(QUORVEL_SOURCE_DIR);
const fs::path kSounds = kSource / "content" / "sounds";
constexpr int kRate = 22050;
constexpr int kSamplesPerFrame = kRate / 30;

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// What a sound file's headers say, or why it is not a file the game can use.
struct SoundFile {
  std::string problem;  // empty: fine
  int channels = 0, rate = 0, bits = 0;
  std::int64_t samples = 0;
  std::vector<std::int16_t> pcm;  // WAV only
};

SoundFile bad(std::string why) {
  SoundFile f;
  f.problem = std::move(why);
  return f;
}

// A RIFF WAVE file: its "fmt " chunk (PCM) and its "data" chunk, wherever they stand.
SoundFile readWav(const std::string& b) {
  SoundFile f;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return bad("not a RIFF WAVE file");
  bool fmt = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = le(b, at + 4, 4);
    if (at + 8 + size > b.size()) return bad("chunk " + id + " runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16 || le(b, at + 8, 2) != 1) return bad("not PCM");
      f.channels = static_cast<int>(le(b, at + 10, 2));
      f.rate = static_cast<int>(le(b, at + 12, 4));
      f.bits = static_cast<int>(le(b, at + 22, 2));
      fmt = true;
    } else if (id == "data") {
      if (!fmt) return bad("data before fmt");
      const std::size_t frameBytes = static_cast<std::size_t>(f.channels) * static_cast<std::size_t>(f.bits / 8);
      if (frameBytes == 0 || size % frameBytes != 0) return bad("a data chunk of part samples");
      f.samples = static_cast<std::int64_t>(size / frameBytes);
      if (f.bits == 16)
        for (std::size_t i = 0; i < size / 2; ++i)
          f.pcm.push_back(static_cast<std::int16_t>(le(b, at + 8 + 2 * i, 2)));
      return f;
    }
    at += 8 + size + (size & 1);
  }
  return bad("no data chunk");
}

// An Ogg Vorbis stream: the identification header of its first page (channels, rate) and the
// granule position of its last page, which is the number of samples in the stream.
SoundFile readOggVorbis(const std::string& b) {
  SoundFile f;
  if (b.size() < 58 || b.compare(0, 4, "OggS") != 0) return bad("not an Ogg stream");
  const std::size_t segments = static_cast<unsigned char>(b[26]);
  const std::size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || b.compare(packet + 1, 6, "vorbis") != 0)
    return bad("no Vorbis identification header");
  f.channels = static_cast<unsigned char>(b[packet + 11]);
  f.rate = static_cast<int>(le(b, packet + 12, 4));
  f.bits = 16;
  const std::size_t last = b.rfind("OggS");
  if (last == std::string::npos || last + 14 > b.size() || !(static_cast<unsigned char>(b[last + 5]) & 4))
    return bad("the stream's last page is not marked as its end");
  f.samples = static_cast<std::int64_t>(le(b, last + 6, 4)) | (static_cast<std::int64_t>(le(b, last + 10, 4)) << 32);
  return f;
}

SoundFile readSoundFile(const fs::path& p) {
  const std::string b = fileText(p);
  if (p.extension() == ".wav") return readWav(b);
  if (p.extension() == ".ogg") return readOggVorbis(b);
  return bad("neither .wav nor .ogg");
}

// Every sound name the game's code plays: its string literals that are sound names; the chapter
// music, named "Snd_BG_C" + chapter in the code, stands for the eight chapters' names.
std::set<std::string> soundNamesInTheCode() {
  std::set<std::string> names;
  const std::regex literal(R"re("((?:S|Snd|BGM|BG)_[A-Za-z0-9_]*)")re");
  for (const auto& e : fs::recursive_directory_iterator(kSource / "game")) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    const std::string text = fileText(e.path());
    for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
      const std::string name = (*m)[1];
      if (name == "Snd_BG_C") {
        for (int c = 1; c <= 8; ++c) names.insert(name + std::to_string(c));
      } else {
        names.insert(name);
      }
    }
  }
  return names;
}

TEST(Sounds, EverySoundTheCodePlaysIsListedWithItsFile) {
  testing_support::TestWorld w;
  ASSERT_EQ(engine::gfx::loadSoundManifest(w.assets(), (kSounds / "sounds.json").string(), w.log()), 0);
  const std::set<std::string> names = soundNamesInTheCode();
  // The scan itself: it finds what the menus, the robot, the deaths and the levels play.
  for (const char* known : {"S_MenuMove", "S_MenuSelect", "S_Hop", "S_SpikeDeath", "S_LavaDeath", "S_FallDeath",
                            "S_Coin", "S_Banderin", "Snd_BG_C1", "Snd_BG_C8"})
    EXPECT_TRUE(names.count(known)) << known << " not found in game/";
  for (const std::string& n : names) {
    const engine::SoundId id = w.assets().sound(n);
    ASSERT_NE(id, engine::kNoSound) << n << " is played by the code but not in sounds.json";
    const engine::SoundDef& d = *w.assets().soundDef(id);
    EXPECT_FALSE(d.file.empty()) << n << " has no file";
    EXPECT_TRUE(fs::is_regular_file(kSounds / d.file)) << n << ": " << d.file;
    EXPECT_EQ(d.music, n.rfind("Snd_BG_", 0) == 0 || n.rfind("BGM_", 0) == 0 || n.rfind("BG_", 0) == 0) << n;
  }
}

TEST(Sounds, EveryFileIsMono22050AndAsLongAsItsNominalLength) {
  testing_support::TestWorld w;
  ASSERT_EQ(engine::gfx::loadSoundManifest(w.assets(), (kSounds / "sounds.json").string(), w.log()), 0);
  std::int64_t musicBytes = 0;
  for (int id = 0; id < static_cast<int>(w.assets().soundCount()); ++id) {
    const engine::SoundDef& d = *w.assets().soundDef(id);
    ASSERT_FALSE(d.file.empty()) << d.name;
    const SoundFile f = readSoundFile(kSounds / d.file);
    ASSERT_EQ(f.problem, "") << d.file;
    EXPECT_EQ(fs::path(d.file).extension() == ".ogg", d.music) << d.file << ": music streams as Vorbis, effects are WAV";
    EXPECT_EQ(f.channels, 1) << d.file;
    EXPECT_EQ(f.rate, kRate) << d.file;
    EXPECT_EQ(f.bits, 16) << d.file;
    // Whole game frames, exactly the nominal length: the silent backends time a voice by it.
    EXPECT_EQ(f.samples % kSamplesPerFrame, 0) << d.file;
    EXPECT_EQ(f.samples, static_cast<std::int64_t>(d.lengthFrames) * kSamplesPerFrame) << d.file;
    if (d.music) {
      EXPECT_GE(d.lengthFrames, 30 * 30) << d.name << ": a loop of at least 30 s";
      EXPECT_LE(d.lengthFrames, 60 * 30) << d.name << ": a loop of at most 60 s";
      musicBytes += static_cast<std::int64_t>(fs::file_size(kSounds / d.file));
    }
  }
  EXPECT_LT(musicBytes, 4 << 20) << "all the music together";
}

TEST(Sounds, EffectsAreCleanFromStartToEnd) {
  for (const auto& e : fs::directory_iterator(kSounds)) {
    if (e.path().extension() != ".wav") continue;
    const std::string file = e.path().filename().string();
    const SoundFile f = readSoundFile(e.path());
    ASSERT_EQ(f.problem, "") << file;
    ASSERT_FALSE(f.pcm.empty()) << file;
    int peak = 0;
    double sum = 0;
    for (std::int16_t s : f.pcm) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      sum += s;
    }
    EXPECT_LT(peak, 32767 * 9 / 10) << file << ": clips or nearly";
    EXPECT_GT(peak, 32767 / 10) << file << ": all but silent";
    EXPECT_LT(std::abs(sum / static_cast<double>(f.pcm.size())), 32767 * 0.005) << file << ": a constant offset";
    // No click where the sound starts or stops.
    EXPECT_LT(std::abs(static_cast<int>(f.pcm.front())), 32767 / 50) << file;
    EXPECT_LT(std::abs(static_cast<int>(f.pcm.back())), 32767 / 200) << file;
  }
}

// The music as rendered before encoding: each loop at its peak without clipping, centred, and
// joining its end to its start with no step larger than the steps within it.
TEST(Sounds, EveryScoreLoopsCleanly) {
  testing_support::TestWorld w;
  ASSERT_EQ(engine::gfx::loadSoundManifest(w.assets(), (kSounds / "sounds.json").string(), w.log()), 0);
  int scores = 0;
  for (const auto& e : fs::directory_iterator(kSounds / "scores")) {
    if (e.path().extension() != ".txt") continue;
    ++scores;
    const std::string file = e.path().filename().string();
    const synth::Score sc = synth::parseScore(fileText(e.path()));
    const engine::SoundId id = w.assets().sound(sc.name);
    ASSERT_NE(id, engine::kNoSound) << file << ": " << sc.name << " is not in the sound list";
    EXPECT_EQ(w.assets().soundDef(id)->file, sc.file) << file;
    const std::vector<std::int16_t> s = synth::renderScore(sc);
    int peak = 0, step = 0;
    double sum = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(s[i])));
      sum += s[i];
      if (i > 0) step = std::max(step, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_LE(peak, 32767 * 0.7) << file;
    EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 32767 * 0.005) << file << ": a constant offset";
    EXPECT_LE(std::abs(s.front() - s.back()), step) << file << ": a click where the loop goes round";
  }
  EXPECT_GE(scores, 9) << "the eight chapters and the menus";
}

TEST(Sounds, ARunOfTheSoundMakerWritesTheCommittedFiles) {
#ifndef QUORVEL_MAKE_SOUNDS
  GTEST_SKIP() << "make_sounds is not built here (it needs libvorbis)";
#else
  testing_support::TempDir dir;
  const fs::path content = fs::path(dir.path()) / "content";
  fs::create_directories(content / "sounds");
  fs::copy(kSounds / "scores", content / "sounds" / "scores", fs::copy_options::recursive);
  const std::string cmd = std::string("'") + QUORVEL_MAKE_SOUNDS + "' --content '" + content.string() + "' > '" +
                          (fs::path(dir.path()) / "log").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << fileText(fs::path(dir.path()) / "log");
  std::set<std::string> made, committed;
  for (const auto& e : fs::directory_iterator(content / "sounds"))
    if (e.is_regular_file()) made.insert(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(kSounds))
    if (e.is_regular_file()) committed.insert(e.path().filename().string());
  EXPECT_EQ(made, committed) << "content/sounds holds exactly what make_sounds writes";
  EXPECT_TRUE(made.count("sounds.json"));
  for (const std::string& f : made)
    EXPECT_TRUE(fileText(content / "sounds" / f) == fileText(kSounds / f))
        << f << " differs from the committed file: run build/default/make_sounds and commit what it writes";
#endif
}

#if QUORVEL_HAVE_SDL
struct DummyAudioDriver {
  DummyAudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  ~DummyAudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(Sounds, TheSdlBackendLoadsEveryFile) {
  DummyAudioDriver driver;
  testing_support::TestWorld w;
  ASSERT_EQ(engine::gfx::loadSoundManifest(w.assets(), (kSounds / "sounds.json").string(), w.log()), 0);
  auto a = std::make_unique<engine::sdl::SdlAudio>(w.log());
  if (!a->deviceOpen()) QUORVEL_SKIP_OR_FAIL_UNDER_CI("SDL's dummy sound device is not available");
  a->setSoundDir(kSounds.string());
  w.setAudio(std::move(a));
  for (int id = 0; id < static_cast<int>(w.assets().soundCount()); ++id) {
    const engine::SoundDef& d = *w.assets().soundDef(id);
    EXPECT_TRUE(w.audio().play(id, 10, d.music).valid()) << d.name;
    w.audio().stopAll();
  }
  EXPECT_FALSE(w.log().contains("not loaded")) << "a sound file the mixer cannot read";
}
#endif

}  // namespace
