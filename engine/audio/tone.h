#pragma once
// Stand-in sound for a sound without a file: a short tone whose pitch comes from the sound's
// name (a note of a pentatonic scale over two octaves), with a soft attack and a decay, as long as
// the sound's nominal length. Music gets a gentle four-note figure that loops cleanly.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::audio {

// Interleaved signed 16-bit samples.
std::vector<std::int16_t> synthTone(std::string_view name, int lengthFrames, int sampleRate, int channels,
                                    bool music);
// The tone's pitch in hertz.
double toneFrequency(std::string_view name);

}  // namespace engine::audio
