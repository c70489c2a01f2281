#pragma once
// The party's sounds. Every sound of the party and of LAN play plays once, not looped, at
// priority 10 and at full gain: the party does not read the effects volume ("Sys_SFXVol"), which
// is the single-player game's. The robot's effects go through playEffect instead.
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace quorvel {

inline constexpr double kPartySoundPriority = 10;

// Plays the named sound once at the party's priority and full gain. kNoVoice for an unknown
// sound, or when every voice is busy with louder priorities.
engine::audio::Voice playPartySound(engine::World& w, std::string_view sound);

}  // namespace quorvel
