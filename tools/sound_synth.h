#pragma once
// The sound synthesizer behind make_sounds: sound effects built from a few layered tones (a
// waveform with an envelope, a pitch slide, vibrato and a low-pass), and music rendered from a
// small text score of instruments, drums and note lists. Everything is computed in doubles and
// rounded once to 16-bit samples, with noise from a fixed seed, so the same definitions always
// give the same bytes. The notation is described in docs/sound.md.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::tools::synth {

inline constexpr int kSampleRate = 22050;
inline constexpr int kGameFps = 30;
inline constexpr int kSamplesPerFrame = kSampleRate / kGameFps;  // 735
inline constexpr double kPi = 3.14159265358979323846;

enum class Wave { Square, Saw, Triangle, Sine, Noise };

// One layer of a sound: a waveform shaped by an attack/decay/sustain/release envelope. Times are
// in seconds from the layer's start; the layer lasts attack + decay + hold + release.
struct ToneDef {
  Wave wave = Wave::Square;
  double duty = 0.5;         // square only: the part of each period spent high (0.5 is hollow, 0.125 thin)
  double startHz = 440;      // pitch at the start; for noise, how often a new random value is drawn
  double endHz = 0;          // pitch the slide ends on; 0: no slide
  double slide = 0;          // seconds the slide takes (exponential, even in musical steps); 0: the whole layer
  double jumpAt = 0;         // seconds after which the pitch jumps by jumpRatio (a two-note arpeggio); 0: never
  double jumpRatio = 1;      // pitch multiplier of the jump (1.5 a fifth up, 2 an octave)
  double vibratoHz = 0;      // vibrato speed; 0: none
  double vibratoDepth = 0;   // vibrato width in semitones either way
  double attack = 0.005;     // rise from silence to the peak
  double decay = 0.05;       // fall from the peak to the sustain level
  double sustain = 0.5;      // level held after the decay, 0..1 of the peak
  double hold = 0;           // seconds the sustain level is held
  double release = 0.05;     // fall from the sustain level to silence
  double lowPassHz = 0;      // one-pole low-pass cut-off at the start; 0: no filter
  double lowPassEndHz = 0;   // cut-off at the end of the layer (a filter sweep); 0: as at the start
  double highPassHz = 0;     // one-pole high-pass cut-off (thin noise for hats); 0: none
  double volume = 1;         // the layer's level in the mix, before the sound is scaled to its peak
  double at = 0;             // seconds from the sound's start to the layer's start

  double length() const { return attack + decay + hold + release; }
};

// A sound effect: its name in the sound list, the file it is written to, its layers, and how long
// the game takes it to be in frames of 1/30 s (the file is exactly that long).
struct EffectDef {
  std::string name;             // "S_Hop"
  std::string file;             // written under content/sounds, "hop.wav"
  int frames = 15;              // length in game frames; the layers must end within it
  double peak = 0.7;            // the loudest sample, 0..1 of full scale, after mixing the layers
  std::vector<ToneDef> layers;  // mixed together
};

// A small deterministic random source (xorshift32), seeded from a sound's name.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  double next() {  // -1 .. 1
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<double>(s_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t s_;
};

inline std::uint32_t seedOf(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

namespace detail {

// The correction that takes the step out of a square or saw edge (polyBLEP), so high notes
// do not fold back as harsh whistles at 22050 Hz.
inline double blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

inline double envelope(const ToneDef& d, double t) {
  if (t < 0) return 0;
  if (t < d.attack) return t / d.attack;
  t -= d.attack;
  if (t < d.decay) return 1.0 + (d.sustain - 1.0) * (t / d.decay);
  t -= d.decay;
  if (t < d.hold) return d.sustain;
  t -= d.hold;
  if (t < d.release) return d.sustain * (1.0 - t / d.release);
  return 0;
}

inline double onePoleAlpha(double hz) { return 1.0 - std::exp(-2.0 * kPi * hz / kSampleRate); }

}  // namespace detail

// Adds the layer into `out` from sample `start` on. With `wrap`, what runs past the end carries on
// at the buffer's start (a music loop's tail sounding over its beginning).
inline void renderTone(const ToneDef& d, std::vector<double>& out, std::int64_t start, bool wrap, Noise& rng) {
  const auto total = static_cast<std::int64_t>(std::ceil(d.length() * kSampleRate));
  const auto size = static_cast<std::int64_t>(out.size());
  if (size == 0) return;
  const double endHz = d.endHz > 0 ? d.endHz : d.startHz;
  const double slide = d.slide > 0 ? d.slide : std::max(1e-6, d.length());
  const double lpEnd = d.lowPassEndHz > 0 ? d.lowPassEndHz : d.lowPassHz;
  const double hpAlpha = d.highPassHz > 0 ? detail::onePoleAlpha(d.highPassHz) : 0;
  double phase = 0, held = rng.next(), lp = 0, hpLow = 0;
  for (std::int64_t i = 0; i < total; ++i) {
    std::int64_t at = start + i;
    if (wrap) at %= size;
    else if (at >= size) break;
    const double t = static_cast<double>(i) / kSampleRate;
    double hz = d.startHz * std::pow(endHz / d.startHz, std::min(1.0, t / slide));
    if (d.jumpAt > 0 && t >= d.jumpAt) hz *= d.jumpRatio;
    if (d.vibratoHz > 0) hz *= std::pow(2.0, d.vibratoDepth * std::sin(2 * kPi * d.vibratoHz * t) / 12.0);
    const double dt = std::min(0.5, hz / kSampleRate);
    double v = 0;
    switch (d.wave) {
      case Wave::Square:
        v = (phase < d.duty ? 1.0 : -1.0) + detail::blep(phase, dt) - detail::blep(std::fmod(phase + 1.0 - d.duty, 1.0), dt);
        break;
      case Wave::Saw:
        v = 2.0 * phase - 1.0 - detail::blep(phase, dt);
        break;
      case Wave::Triangle:
        v = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Wave::Sine:
        v = std::sin(2 * kPi * phase);
        break;
      case Wave::Noise:
        v = held;
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= 1.0;
      if (d.wave == Wave::Noise) held = rng.next();
    }
    if (d.lowPassHz > 0) {
      const double f = d.lowPassHz * std::pow(lpEnd / d.lowPassHz, std::min(1.0, t / std::max(1e-6, d.length())));
      lp += detail::onePoleAlpha(f) * (v - lp);
      v = lp;
    }
    if (hpAlpha > 0) {
      hpLow += hpAlpha * (v - hpLow);
      v -= hpLow;
    }
    out[static_cast<std::size_t>(at)] += v * detail::envelope(d, t) * d.volume;
  }
}

// Takes out any constant offset (a square's uneven duty leaves one) with a gentle high-pass at
// about 20 Hz. With `loop` the filter runs round the buffer twice and keeps the second pass, so
// its state at the start is the one it had at the end and the loop point stays seamless.
inline void removeDc(std::vector<double>& s, bool loop) {
  const double r = 0.9943;  // pole of the blocker: about 20 Hz at 22050
  double x1 = 0, y1 = 0;
  for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
    if (loop && pass == 0) {
      for (double x : s) {
        y1 = x - x1 + r * y1;
        x1 = x;
      }
      continue;
    }
    for (double& x : s) {
      const double y = x - x1 + r * y1;
      x1 = x;
      y1 = y;
      x = y;
    }
  }
}

// Scales the samples so that the loudest one is `peak` (0..1 of full scale).
inline void scaleToPeak(std::vector<double>& s, double peak) {
  double m = 0;
  for (double x : s) m = std::max(m, std::abs(x));
  if (m <= 0) return;
  for (double& x : s) x *= peak / m;
}

inline std::vector<std::int16_t> toPcm(const std::vector<double>& s) {
  std::vector<std::int16_t> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
  return out;
}

// An effect, exactly def.frames game frames long. Throws when a layer runs past the end.
inline std::vector<std::int16_t> renderEffect(const EffectDef& def) {
  const std::size_t n = static_cast<std::size_t>(def.frames) * kSamplesPerFrame;
  std::vector<double> s(n, 0.0);
  Noise rng(seedOf(def.name));
  for (const ToneDef& l : def.layers) {
    if (l.at + l.length() > static_cast<double>(def.frames) / kGameFps + 1e-9)
      throw std::runtime_error(def.name + ": a layer ends after the sound's " + std::to_string(def.frames) + " frames");
    renderTone(l, s, static_cast<std::int64_t>(std::lround(l.at * kSampleRate)), false, rng);
  }
  removeDc(s, false);
  // The blocker's own tail dies out quickly; the last two milliseconds fade so the end is silent.
  const std::size_t fade = std::min<std::size_t>(n, kSampleRate / 500);
  for (std::size_t i = 0; i < fade; ++i) s[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  scaleToPeak(s, def.peak);
  return toPcm(s);
}

// A RIFF WAVE file of 16-bit mono samples at kSampleRate.
inline std::string encodeWav(const std::vector<std::int16_t>& pcm) {
  std::string b;
  auto u32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&b](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  b += "RIFF";
  u32(36 + bytes);
  b += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(bytes);
  for (std::int16_t v : pcm) u16(static_cast<std::uint16_t>(v));
  return b;
}

// ---------------------------------------------------------------------------------------------
// Music scores.

// A parsed score: its sound name, file, tempo and the notes of every track, in beats.
struct Score {
  struct Note {
    double beat = 0;    // start, in beats from the loop's start
    double beats = 1;   // written length
    double hz = 0;      // pitch; 0 for a drum hit
    char drum = 0;      // 'k', 's', 'h', 'o', 'c', 't' for a drum hit
    int instrument = 0;
  };
  std::string name, file;
  double tempo = 120;   // beats a minute
  int meter = 4;        // beats a bar
  int bars = 16;        // the loop's length
  double peak = 0.6;    // the loudest sample of the mix
  double quality = 0.3; // the encoder's quality, -0.1 .. 1
  double drumVolume = 1; // the drums' level in the mix
  std::vector<ToneDef> instruments;  // by index; a note's tone is its instrument with the note's pitch
  std::vector<double> legato;        // by instrument: the part of a note's length it sounds before its release
  std::vector<Note> notes;

  double loopBeats() const { return static_cast<double>(bars) * meter; }
  double samplesPerBeat() const { return 60.0 * kSampleRate / tempo; }
  // The loop's length in samples; a whole number of game frames (checked by the parser).
  std::int64_t loopSamples() const { return std::llround(loopBeats() * samplesPerBeat()); }
};

// The drum kit: each hit is a short tone of its own.
inline ToneDef drumTone(char hit) {
  ToneDef t;
  switch (hit) {
    case 'k':  // kick: a sine that falls fast
      t = {.wave = Wave::Sine, .startHz = 140, .endHz = 42, .slide = 0.09, .attack = 0.001, .decay = 0.22,
           .sustain = 0, .release = 0.01, .volume = 1.0};
      break;
    case 's':  // snare: bright noise over a short body
      t = {.wave = Wave::Noise, .startHz = 22050, .attack = 0.001, .decay = 0.16, .sustain = 0, .release = 0.01,
           .lowPassHz = 7000, .lowPassEndHz = 2500, .highPassHz = 300, .volume = 0.6};
      break;
    case 't':  // tom or the snare's body
      t = {.wave = Wave::Triangle, .startHz = 190, .endHz = 120, .slide = 0.12, .attack = 0.001, .decay = 0.14,
           .sustain = 0, .release = 0.01, .volume = 0.7};
      break;
    case 'h':  // closed hat: thin noise, very short
      t = {.wave = Wave::Noise, .startHz = 22050, .attack = 0.001, .decay = 0.035, .sustain = 0, .release = 0.005,
           .highPassHz = 6000, .volume = 0.35};
      break;
    case 'o':  // open hat
      t = {.wave = Wave::Noise, .startHz = 22050, .attack = 0.001, .decay = 0.2, .sustain = 0, .release = 0.02,
           .highPassHz = 5000, .volume = 0.3};
      break;
    case 'c':  // crash
      t = {.wave = Wave::Noise, .startHz = 22050, .attack = 0.002, .decay = 0.9, .sustain = 0, .release = 0.05,
           .lowPassHz = 9000, .lowPassEndHz = 4000, .highPassHz = 2500, .volume = 0.35};
      break;
    default:
      break;
  }
  return t;
}

namespace detail {

inline std::optional<double> noteHz(const std::string& s, int transpose) {
  static const std::map<char, int> kPitch = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  if (s.size() < 2 || !kPitch.count(s[0])) return std::nullopt;
  int pc = kPitch.at(s[0]);
  std::size_t i = 1;
  if (s[i] == '#') pc++, i++;
  else if (s[i] == 'b') pc--, i++;
  if (i >= s.size() || i + 1 < s.size() || s[i] < '0' || s[i] > '8') return std::nullopt;
  const int midi = (s[i] - '0' + 1) * 12 + pc + transpose;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

inline double number(const std::string& s, const std::string& what) {
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(s, &used);
  } catch (...) {
    used = 0;
  }
  if (used != s.size() || s.empty()) throw std::runtime_error("not a number for " + what + ": '" + s + "'");
  return v;
}

inline std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  return w;
}

inline Wave waveNamed(const std::string& s) {
  static const std::map<std::string, Wave> k = {{"square", Wave::Square}, {"saw", Wave::Saw}, {"triangle", Wave::Triangle},
                                                {"sine", Wave::Sine},     {"noise", Wave::Noise}};
  const auto it = k.find(s);
  if (it == k.end()) throw std::runtime_error("unknown wave '" + s + "'");
  return it->second;
}

}  // namespace detail

// Reads a score (the notation of docs/sound.md). Throws std::runtime_error naming the line.
inline Score parseScore(const std::string& text) {
  Score sc;
  std::map<std::string, int> instrumentIndex;
  std::map<std::string, std::vector<std::string>> phrases;
  std::map<std::string, double> position;  // by track ("drums" or an instrument): beats written so far
  std::istringstream in(text);
  int lineNo = 0;
  std::string line;
  auto fail = [&](const std::string& m) { throw std::runtime_error("line " + std::to_string(lineNo) + ": " + m); };

  // Appends the tokens of a track line (phrases expanded) to `track`.
  std::function<void(const std::string&, const std::vector<std::string>&, int, int)> play;
  play = [&](const std::string& track, const std::vector<std::string>& tokens, int transpose, int depth) {
    if (depth > 8) fail("phrases nest too deep");
    double step = 1;  // the length of a token written without one, reset for every line and phrase
    double& pos = position[track];
    const bool drums = track == "drums";
    for (const std::string& tok : tokens) {
      if (tok == "|") {
        const double inBar = std::fmod(pos, sc.meter);
        if (std::abs(inBar) > 1e-9 && std::abs(inBar - sc.meter) > 1e-9)
          fail(track + ": a bar line falls " + std::to_string(inBar) + " beats into a bar");
        continue;
      }
      if (tok[0] == '=') {
        step = detail::number(tok.substr(1), "a step");
        continue;
      }
      if (tok[0] == '@') {
        std::string name = tok.substr(1);
        int times = 1, shift = 0;
        if (const auto star = name.find('*'); star != std::string::npos) {
          times = static_cast<int>(detail::number(name.substr(star + 1), "a repeat"));
          name.resize(star);
        }
        if (const auto sign = name.find_first_of("+-"); sign != std::string::npos) {
          shift = static_cast<int>(detail::number(name.substr(sign), "a transposition"));
          name.resize(sign);
        }
        const auto it = phrases.find(name);
        if (it == phrases.end()) fail("no phrase named '" + name + "'");
        for (int k = 0; k < times; ++k) play(track, it->second, transpose + shift, depth + 1);
        continue;
      }
      std::string body = tok;
      double beats = step;
      if (const auto colon = body.find(':'); colon != std::string::npos) {
        beats = detail::number(body.substr(colon + 1), "a length");
        body.resize(colon);
      }
      if (beats <= 0) fail("a note of no length: '" + tok + "'");
      if (body != "r" && body != ".") {
        std::size_t from = 0;
        while (from <= body.size()) {
          const std::size_t plus = body.find('+', from);
          const std::string part = body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
          Score::Note n;
          n.beat = pos;
          n.beats = beats;
          if (drums) {
            if (part.size() != 1 || std::string("ksthoc").find(part[0]) == std::string::npos)
              fail("unknown drum '" + part + "' (k s t h o c)");
            n.drum = part[0];
          } else {
            const auto hz = detail::noteHz(part, transpose);
            if (!hz) fail("not a note: '" + part + "'");
            n.hz = *hz;
            n.instrument = instrumentIndex.at(track);
          }
          sc.notes.push_back(n);
          if (plus == std::string::npos) break;
          from = plus + 1;
        }
      }
      pos += beats;
    }
  };

  while (std::getline(in, line)) {
    ++lineNo;
    // A comment starts with '#' at the start of the line or after a space (F#4 is a note).
    for (std::size_t i = 0; i < line.size(); ++i)
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        line.resize(i);
        break;
      }
    const auto w = detail::words(line);
    if (w.empty()) continue;
    const std::string& key = w[0];
    auto one = [&]() -> const std::string& {
      if (w.size() != 2) fail(key + " takes one value");
      return w[1];
    };
    if (key == "name") sc.name = one();
    else if (key == "file") sc.file = one();
    else if (key == "tempo") sc.tempo = detail::number(one(), "tempo");
    else if (key == "meter") sc.meter = static_cast<int>(detail::number(one(), "meter"));
    else if (key == "bars") sc.bars = static_cast<int>(detail::number(one(), "bars"));
    else if (key == "peak") sc.peak = detail::number(one(), "peak");
    else if (key == "quality") sc.quality = detail::number(one(), "quality");
    else if (key == "drumvol") sc.drumVolume = detail::number(one(), "drumvol");
    else if (key == "instrument") {
      if (w.size() < 2) fail("an instrument needs a name");
      if (w[1] == "drums" || instrumentIndex.count(w[1])) fail("instrument '" + w[1] + "' named twice or reserved");
      ToneDef t;
      t.sustain = 0.7;
      t.release = 0.1;
      t.volume = 0.5;
      double legato = 0.9;
      for (std::size_t i = 2; i < w.size(); ++i) {
        const auto eq = w[i].find('=');
        if (eq == std::string::npos) fail("instrument setting without '=': '" + w[i] + "'");
        const std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
        if (k == "wave") t.wave = detail::waveNamed(v);
        else {
          const double x = detail::number(v, k);
          if (k == "duty") t.duty = x;
          else if (k == "attack") t.attack = x;
          else if (k == "decay") t.decay = x;
          else if (k == "sustain") t.sustain = x;
          else if (k == "release") t.release = x;
          else if (k == "vol") t.volume = x;
          else if (k == "lowpass") t.lowPassHz = x;
          else if (k == "vibrato") t.vibratoHz = x;
          else if (k == "depth") t.vibratoDepth = x;
          else if (k == "legato") legato = x;
          else fail("unknown instrument setting '" + k + "'");
        }
      }
      instrumentIndex[w[1]] = static_cast<int>(sc.instruments.size());
      sc.instruments.push_back(t);
      sc.legato.push_back(legato);
    } else if (key == "phrase") {
      if (w.size() < 2 || w[1].back() != ':') fail("write a phrase as 'phrase NAME: notes'");
      phrases[w[1].substr(0, w[1].size() - 1)] = std::vector<std::string>(w.begin() + 2, w.end());
    } else if (key.back() == ':') {
      const std::string track = key.substr(0, key.size() - 1);
      if (track != "drums" && !instrumentIndex.count(track)) fail("no instrument named '" + track + "'");
      play(track, std::vector<std::string>(w.begin() + 1, w.end()), 0, 0);
    } else {
      fail("unknown line '" + key + "'");
    }
  }
  lineNo = 0;
  if (sc.name.empty() || sc.file.empty()) fail("a score needs a name and a file");
  if (sc.tempo <= 0 || sc.meter <= 0 || sc.bars <= 0) fail("tempo, meter and bars must be positive");
  for (const auto& [track, beats] : position)
    if (std::abs(beats - sc.loopBeats()) > 1e-9)
      fail(track + " is " + std::to_string(beats) + " beats long; the loop is " + std::to_string(sc.loopBeats()));
  const double samples = sc.loopBeats() * sc.samplesPerBeat();
  if (std::abs(samples - std::round(samples)) > 1e-6 || sc.loopSamples() % kSamplesPerFrame != 0)
    fail("the loop is not a whole number of game frames at this tempo");
  return sc;
}

// The score's loop: every note at its place, tails of the last notes sounding over the start.
inline std::vector<std::int16_t> renderScore(const Score& sc) {
  std::vector<double> s(static_cast<std::size_t>(sc.loopSamples()), 0.0);
  Noise rng(seedOf(sc.name));
  const double spb = sc.samplesPerBeat();
  for (const Score::Note& n : sc.notes) {
    ToneDef t;
    if (n.drum) {
      t = drumTone(n.drum);
      t.volume *= sc.drumVolume;
    } else {
      t = sc.instruments[static_cast<std::size_t>(n.instrument)];
      t.startHz = n.hz;
      t.endHz = 0;
      const double gate = n.beats * 60.0 / sc.tempo * sc.legato[static_cast<std::size_t>(n.instrument)];
      t.hold = std::max(0.0, gate - t.attack - t.decay);
    }
    renderTone(t, s, std::llround(n.beat * spb), true, rng);
  }
  removeDc(s, true);
  scaleToPeak(s, sc.peak);
  return toPcm(s);
}

}  // namespace quorvel::tools::synth
