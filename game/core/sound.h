#pragma once
// Sound effects. Every effect of the menus, the robot and the levels plays the same way: once, not
// looped, at priority 10, at the gain the effects volume gives ("Sys_SFXVol" / 10: 0 is silent,
// 10 full). The gain is read when the effect starts; a volume change does not reach effects that
// already play. What to do about a copy of the effect that still plays (stop it first, or play
// nothing) is the caller's choice.
#include "engine/audio/audio.h"
#include "engine/base/assets.h"
#include "engine/core/world.h"

namespace quorvel {

inline constexpr double kEffectPriority = 10;

// The gain an effect starts with at the current effects volume.
double effectGain(engine::World& w);

// Plays sound `s` once as an effect. kNoVoice for kNoSound, or when every voice is busy with
// louder priorities.
engine::audio::Voice playEffect(engine::World& w, engine::SoundId s);

}  // namespace quorvel
