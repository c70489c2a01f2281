/*
 * Starts, re-gains, pauses and stops the looping level and menu voices. Nothing is remembered
 * here: whether a music runs is asked of the audio, and its volume is read afresh from the save,
 * so repeating a start does not restart it.
 */
#include "game/core/music.h"

#include "engine/audio/audio.h"

#include "game/core/core_hooks.h"
#include "game/core/save_keys.h"

namespace quorvel {

namespace {
// A stored volume of 7 gives a gain of 0.7.
double musicGain(engine::World& w) { return saveNumber(w, Key::Sys_MusicVol) / 10; }
}  // namespace

void applyLevelMusic(engine::World& w, engine::SoundId music) {
  if (music == engine::kNoSound) return;
  engine::audio::Audio& a = w.audio();
  const double gain = musicGain(w);
  // The same chapter's music runs on; only a new one stops every sound and starts.
  if (!a.isPlaying(music)) {
    // Stopping comes first; after play it would end the new music too.
    a.stopAll();
    a.play(music, kMusicPriority, true);
  }
  // Outside the branch, so a changed volume also reaches music already running.
  a.setGain(music, gain);
}

void playMenuMusic(engine::World& w) {
  const engine::SoundId music = w.assets().sound(kMenuMusic);
  if (music == engine::kNoSound) return;
  engine::audio::Audio& a = w.audio();
  if (!a.isPlaying(music)) a.play(music, kMusicPriority, true);
  a.setGain(music, musicGain(w));
}

void regainMenuMusic(engine::World& w) {
  const engine::SoundId music = w.assets().sound(kMenuMusic);
  if (music != engine::kNoSound && w.audio().isPlaying(music)) w.audio().setGain(music, musicGain(w));
}

void stopMenuMusic(engine::World& w) {
  const engine::SoundId music = w.assets().sound(kMenuMusic);
  if (music != engine::kNoSound) w.audio().stop(music);
}

// Only pauses; resuming is left to other code.
void holdMusicWhilePaused(engine::World& w, engine::SoundId music) {
  if (music == engine::kNoSound || !pauseMenuOpen(w)) return;
  engine::audio::Audio& a = w.audio();
  if (a.isPlaying(music)) a.pause(music);
}

}  // namespace quorvel
