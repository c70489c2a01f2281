/*
 * Starts effects on the world's audio and scales them by the saved volume.
 */
#include "game/core/sound.h"

#include "game/core/save_keys.h"

namespace quorvel {

double effectGain(engine::World& w) { return saveNumber(w, Key::Sys_SFXVol) / 10.0; }

engine::audio::Voice playEffect(engine::World& w, engine::SoundId s) {
  if (s == engine::kNoSound) return engine::audio::kNoVoice;
  auto& a = w.audio();
  const engine::audio::Voice v = a.play(s, kEffectPriority, false);
  // The gain needs the voice play() returned; a saved volume of 7 gives 0.7.
  if (v.valid()) a.setGain(v, effectGain(w));
  return v;
}

}  // namespace quorvel
