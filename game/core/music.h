#pragma once
// The level music: one looping voice at the music volume, kept running from level to level of
// the same chapter, and held paused while the pause menu is open. The menus have a music of their
// own, which runs from screen to screen and ends where a level starts.
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

// The music's priority among the voices.
inline constexpr int kMusicPriority = 10;

// Plays `music` (looping, at the music volume), or only re-applies its gain when it already
// plays. A new music stops every sound first. Nothing for engine::kNoSound.
void applyLevelMusic(engine::World& w, engine::SoundId music);

// Pauses `music` while the pause menu is open, also when something has restarted it.
void holdMusicWhilePaused(engine::World& w, engine::SoundId music);

// The menus' music, by its name in the sound list.
inline constexpr std::string_view kMenuMusic = "BGM_Menu";

// Starts the menu music (looping, at the music volume) unless it already plays. Nothing when the
// sound list has no menu music.
void playMenuMusic(engine::World& w);
// Gives the menu music, while it plays, the music volume of the moment.
void regainMenuMusic(engine::World& w);
// Ends the menu music (a level starts, with or without a music of its own).
void stopMenuMusic(engine::World& w);

}  // namespace quorvel
