#pragma once
// The level music: one looping voice at the music volume, kept running from level to level of
// the same chapter, and held paused while the pause menu is open.
#include "engine/core/world.h"

namespace quorvel {

// The music's priority among the voices.
inline constexpr int kMusicPriority = 10;

// Plays `music` (looping, at the music volume), or only re-applies its gain when it already
// plays. A new music stops every sound first. Nothing for engine::kNoSound.
void applyLevelMusic(engine::World& w, engine::SoundId music);

// Pauses `music` while the pause menu is open, also when something has restarted it.
void holdMusicWhilePaused(engine::World& w, engine::SoundId music);

}  // namespace quorvel
