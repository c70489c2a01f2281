// Writes the game's sounds: every sound effect (defined below) as a WAV file, every score of
// content/sounds/scores/*.txt as a looping Ogg Vorbis music, and the sound list
// content/sounds/sounds.json that names them all with their lengths in game frames.
//
// Usage: make_sounds [--content DIR]   (default: the source tree's content/)
//
// Run it after changing an effect here or a score, and commit what it writes: the tests run it
// into a scratch folder and compare the bytes. docs/sound.md tells how to add a sound.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sound_synth.h"
#include "tools/vorbis_writer.h"

namespace {

namespace fs = std::filesystem;
using quorvel::tools::synth::EffectDef;
using quorvel::tools::synth::ToneDef;
using quorvel::tools::synth::Wave;

// Every effect the game plays. The lengths are what the silent backends let a voice run for,
// so they stay what the game was tuned with; each sound is made to fit its length.
const std::vector<EffectDef>& effects() {
  static const std::vector<EffectDef> k = {
      // A short soft blip as the selection moves.
      {.name = "S_MenuMove", .file = "menu_move.wav", .frames = 6, .peak = 0.45,
       .layers = {{.wave = Wave::Square, .duty = 0.5, .startHz = 660, .endHz = 880, .slide = 0.03, .attack = 0.002,
                   .decay = 0.06, .sustain = 0, .release = 0.02, .lowPassHz = 6000}}},
      // Two rising notes, a fifth apart: confirmed.
      {.name = "S_MenuSelect", .file = "menu_select.wav", .frames = 9, .peak = 0.55,
       .layers = {{.wave = Wave::Square, .duty = 0.5, .startHz = 523.25, .jumpAt = 0.06, .jumpRatio = 1.5,
                   .attack = 0.002, .decay = 0.05, .sustain = 0.5, .hold = 0.08, .release = 0.1, .lowPassHz = 7000},
                  {.wave = Wave::Triangle, .startHz = 1046.5, .jumpAt = 0.06, .jumpRatio = 1.5, .attack = 0.002,
                   .decay = 0.05, .sustain = 0.4, .hold = 0.08, .release = 0.1, .volume = 0.5}}},
      // The spring: a wobbling rise.
      {.name = "S_Saltador", .file = "spring.wav", .frames = 12, .peak = 0.7,
       .layers = {{.wave = Wave::Triangle, .startHz = 180, .endHz = 720, .slide = 0.15, .vibratoHz = 16,
                   .vibratoDepth = 1.2, .attack = 0.004, .decay = 0.1, .sustain = 0.5, .hold = 0.1, .release = 0.15},
                  {.wave = Wave::Square, .duty = 0.25, .startHz = 90, .endHz = 360, .slide = 0.15, .attack = 0.004,
                   .decay = 0.12, .sustain = 0, .release = 0.02, .lowPassHz = 2500, .volume = 0.35}}},
      // The jump: a thin quick upward sweep.
      {.name = "S_Hop", .file = "hop.wav", .frames = 8, .peak = 0.5,
       .layers = {{.wave = Wave::Square, .duty = 0.25, .startHz = 300, .endHz = 640, .slide = 0.11, .attack = 0.003,
                   .decay = 0.08, .sustain = 0.3, .hold = 0.03, .release = 0.1, .lowPassHz = 5000}}},
      // The laser turret's beam: a buzzing hum that swells and fades, so its repeats pulse.
      {.name = "S_Laser", .file = "laser.wav", .frames = 24, .peak = 0.42,
       .layers = {{.wave = Wave::Saw, .startHz = 98, .vibratoHz = 7, .vibratoDepth = 0.3, .attack = 0.12,
                   .decay = 0.1, .sustain = 0.8, .hold = 0.38, .release = 0.18, .lowPassHz = 1800},
                  {.wave = Wave::Square, .duty = 0.1, .startHz = 196.5, .vibratoHz = 7, .vibratoDepth = 0.3,
                   .attack = 0.12, .decay = 0.1, .sustain = 0.8, .hold = 0.38, .release = 0.18, .lowPassHz = 3000,
                   .volume = 0.35}}},
      // Crushed, cut, shot or impaled: a crunch over a falling growl.
      {.name = "S_SpikeDeath", .file = "death_crush.wav", .frames = 20, .peak = 0.8,
       .layers = {{.wave = Wave::Noise, .startHz = 9000, .attack = 0.001, .decay = 0.25, .sustain = 0, .release = 0.05,
                   .lowPassHz = 6000, .lowPassEndHz = 700},
                  {.wave = Wave::Square, .duty = 0.5, .startHz = 220, .endHz = 55, .slide = 0.4, .attack = 0.001,
                   .decay = 0.3, .sustain = 0.25, .hold = 0.05, .release = 0.2, .lowPassHz = 2400, .volume = 0.7}}},
      // Burnt: a sizzle with a shaking, sinking tone.
      {.name = "S_LavaDeath", .file = "death_burn.wav", .frames = 20, .peak = 0.75,
       .layers = {{.wave = Wave::Noise, .startHz = 22050, .attack = 0.005, .decay = 0.1, .sustain = 0.55, .hold = 0.25,
                   .release = 0.25, .lowPassHz = 9000, .lowPassEndHz = 1800, .highPassHz = 800, .volume = 0.8},
                  {.wave = Wave::Sine, .startHz = 330, .endHz = 110, .vibratoHz = 12, .vibratoDepth = 2,
                   .attack = 0.005, .decay = 0.2, .sustain = 0.4, .hold = 0.2, .release = 0.2, .volume = 0.6}}},
      // Fallen out of the room: a falling whistle, then a thud far below.
      {.name = "S_FallDeath", .file = "death_fall.wav", .frames = 20, .peak = 0.75,
       .layers = {{.wave = Wave::Triangle, .startHz = 900, .endHz = 150, .attack = 0.01, .decay = 0.01, .sustain = 1,
                   .hold = 0.38, .release = 0.05, .volume = 0.6},
                  {.wave = Wave::Sine, .startHz = 90, .endHz = 38, .slide = 0.1, .attack = 0.001, .decay = 0.15,
                   .sustain = 0, .release = 0.02, .at = 0.45},
                  {.wave = Wave::Noise, .startHz = 22050, .attack = 0.001, .decay = 0.12, .sustain = 0, .release = 0.02,
                   .lowPassHz = 700, .volume = 0.8, .at = 0.45}}},
      // The homing missile, started anew every frame while it homes: three overlapping copies of
      // this even rise and fall add up to a steady hiss with a faint whine.
      {.name = "S_MisilSeguir", .file = "missile_follow.wav", .frames = 3, .peak = 0.22,
       .layers = {{.wave = Wave::Noise, .startHz = 7000, .attack = 0.045, .decay = 0.001, .sustain = 1, .hold = 0.004,
                   .release = 0.045, .lowPassHz = 2600},
                  {.wave = Wave::Sine, .startHz = 1250, .attack = 0.045, .decay = 0.001, .sustain = 1, .hold = 0.004,
                   .release = 0.045, .volume = 0.25}}},
      // The missile's burst: a noise blast that darkens over a deep drop.
      {.name = "S_MisilExplosion", .file = "missile_explosion.wav", .frames = 12, .peak = 0.85,
       .layers = {{.wave = Wave::Noise, .startHz = 11000, .attack = 0.002, .decay = 0.34, .sustain = 0, .release = 0.03,
                   .lowPassHz = 6000, .lowPassEndHz = 300},
                  {.wave = Wave::Sine, .startHz = 120, .endHz = 35, .slide = 0.3, .attack = 0.001, .decay = 0.3,
                   .sustain = 0, .release = 0.02, .volume = 0.9}}},
      // The eye turret's shot: a quick falling "pew".
      {.name = "S_EyeShoot", .file = "eye_shoot.wav", .frames = 6, .peak = 0.5,
       .layers = {{.wave = Wave::Square, .duty = 0.5, .startHz = 1400, .endHz = 300, .slide = 0.12, .attack = 0.001,
                   .decay = 0.14, .sustain = 0, .release = 0.03, .lowPassHz = 7000}}},
      // A checkpoint reached: a bright rising arpeggio, C E G C.
      {.name = "S_Banderin", .file = "checkpoint.wav", .frames = 15, .peak = 0.6,
       .layers = {{.wave = Wave::Triangle, .startHz = 523.25, .attack = 0.003, .decay = 0.2, .sustain = 0, .release = 0.02},
                  {.wave = Wave::Triangle, .startHz = 659.26, .attack = 0.003, .decay = 0.2, .sustain = 0, .release = 0.02,
                   .at = 0.07},
                  {.wave = Wave::Triangle, .startHz = 783.99, .attack = 0.003, .decay = 0.2, .sustain = 0, .release = 0.02,
                   .at = 0.14},
                  {.wave = Wave::Square, .duty = 0.25, .startHz = 1046.5, .attack = 0.003, .decay = 0.25, .sustain = 0,
                   .release = 0.02, .lowPassHz = 5000, .volume = 0.5, .at = 0.21}}},
      // A screw picked up: the classic two-note chime.
      {.name = "S_Coin", .file = "coin.wav", .frames = 8, .peak = 0.5,
       .layers = {{.wave = Wave::Square, .duty = 0.5, .startHz = 987.77, .jumpAt = 0.06, .jumpRatio = 4.0 / 3.0,
                   .attack = 0.001, .decay = 0.05, .sustain = 0.6, .hold = 0.06, .release = 0.1, .lowPassHz = 8000}}},
  };
  return k;
}

bool writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  if (!(out << bytes) || !out.flush()) {
    std::fprintf(stderr, "make_sounds: cannot write %s\n", p.string().c_str());
    return false;
  }
  return true;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  namespace synth = quorvel::tools::synth;
  fs::path content = fs::path(QUORVEL_SOURCE_DIR) / "content";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) content = argv[++i];
    else {
      std::fprintf(stderr, "usage: make_sounds [--content DIR]\n");
      return 2;
    }
  }
  const fs::path dir = content / "sounds";
  std::vector<std::string> entries;
  try {
    for (const EffectDef& e : effects()) {
      if (!writeFile(dir / e.file, synth::encodeWav(synth::renderEffect(e)))) return 1;
      entries.push_back(R"({"name":")" + e.name + R"(","file":")" + e.file + R"(","length":)" +
                        std::to_string(e.frames) + "}");
    }
    std::vector<fs::path> scores;
    if (fs::is_directory(dir / "scores"))
      for (const auto& f : fs::directory_iterator(dir / "scores"))
        if (f.path().extension() == ".txt") scores.push_back(f.path());
    std::sort(scores.begin(), scores.end());
    for (const fs::path& p : scores) {
      synth::Score sc;
      try {
        sc = synth::parseScore(readFile(p));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sounds: %s: %s\n", p.string().c_str(), e.what());
        return 1;
      }
      if (!writeFile(dir / sc.file, quorvel::tools::encodeVorbis(synth::renderScore(sc), synth::kSampleRate, sc.quality)))
        return 1;
      entries.push_back(R"({"name":")" + sc.name + R"(","file":")" + sc.file + R"(","music":true,"length":)" +
                        std::to_string(sc.loopSamples() / synth::kSamplesPerFrame) + "}");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sounds: %s\n", e.what());
    return 1;
  }
  std::string json = "{\"sounds\":[\n";
  for (std::size_t i = 0; i < entries.size(); ++i) json += "  " + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
  json += "]}\n";
  if (!writeFile(dir / "sounds.json", json)) return 1;
  std::printf("make_sounds: %zu sounds written to %s\n", entries.size(), dir.string().c_str());
  return 0;
}
