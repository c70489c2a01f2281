/*
 * Synthesises a tone from a hash of the sound's name, so equal names give equal pitches. The hash
 * modulo 10 picks a step on a five-note scale, and synthTone() shapes a sine plus its octave with
 * an envelope restarted for each note.
 */
#include "engine/audio/tone.h"

#include <algorithm>
#include <cmath>

#include "engine/base/mathutil.h"

namespace engine::audio {

namespace {
constexpr int kPentatonic[] = {0, 2, 4, 7, 9};
// Step 7 is octave 1, degree 2: 220 * 2^(1 + 4/12), about 554 Hz. A negative step would index
// before the table.
double noteFrequency(int step) {
  const int octave = step / 5, degree = step % 5;
  return 220.0 * std::pow(2.0, octave + kPentatonic[degree] / 12.0);
}
}  // namespace

double toneFrequency(std::string_view name) { return noteFrequency(static_cast<int>(nameHash(name) % 10)); }

std::vector<std::int16_t> synthTone(std::string_view name, int lengthFrames, int sampleRate, int channels,
                                    bool music) {
  channels = std::max(1, channels);
  // Frames count at 30 per second: 15 frames at 44100 Hz make 22050 samples per channel.
  const int total = std::max(1, lengthFrames) * sampleRate / 30;
  std::vector<std::int16_t> out(static_cast<std::size_t>(total) * static_cast<std::size_t>(channels));
  const std::uint32_t h = nameHash(name);
  const int root = static_cast<int>(h % 10);
  const int noteLen = music ? std::max(1, sampleRate / 4) : total;
  const double attack = 0.005 * sampleRate;
  double phase = 0;
  for (int i = 0; i < total; ++i) {
    const int note = i / noteLen, inNote = i % noteLen;
    // Music walks root, third, fifth, third of its scale; effects hold one pitch.
    static constexpr int kFigure[] = {0, 2, 3, 2};
    const double f = music ? noteFrequency(root + kFigure[note % 4]) : noteFrequency(root);
    // Phase accumulates across notes, so a change of pitch causes no jump in the waveform.
    phase += 2 * kPi * f / sampleRate;
    const double t = static_cast<double>(inNote);
    double env = std::min(1.0, t / attack);
    // The last note may be cut short, and its decay and fade then fit the samples left.
    const double len = std::min(noteLen, total - note * noteLen);
    env *= std::exp(-3.0 * t / std::max(1.0, len));
    // Fade the very end so a looped or cut tone never clicks.
    env *= std::min(1.0, (len - t) / attack);
    const double v = (std::sin(phase) + 0.3 * std::sin(2 * phase)) / 1.3 * env * (music ? 0.25 : 0.5);
    const auto s = static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 32767.0);
    for (int c = 0; c < channels; ++c) out[static_cast<std::size_t>(i) * channels + c] = s;
  }
  return out;
}

}  // namespace engine::audio
