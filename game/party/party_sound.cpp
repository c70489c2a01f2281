#include "game/party/party_sound.h"

namespace quorvel {

// A new voice starts at gain 1, and nothing sets the effects' sounds' own gains: full gain.
engine::audio::Voice playPartySound(engine::World& w, std::string_view sound) {
  return w.audio().play(sound, kPartySoundPriority, false);
}

}  // namespace quorvel
