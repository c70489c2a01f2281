// Sound effects: the priority and the gain every effect starts with.
#include "game/core/sound.h"

#include <gtest/gtest.h>

#include "game/core/globals.h"
#include "support/test_world.h"

namespace {

using engine::audio::Voice;

struct EffectWorld : testing_support::TestWorld {
  EffectWorld() {
    engine::SoundDef d;
    d.name = "S_Effect";
    d.lengthFrames = 8;
    effect = assets().addSound(d);
  }
  engine::SoundId effect = engine::kNoSound;
};

TEST(SoundEffect, StartsAtTheEffectVolumeOverTen) {
  struct Case {
    const char* name;
    double sfxVol;  // "Sys_SFXVol" as the save map holds it; -1: the key is absent
    double gain;
  };
  const Case cases[] = {
      {"silent", 0, 0}, {"low", 3, 0.3}, {"full", 10, 1}, {"absent: the key's default, full", -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectWorld w;
    if (c.sfxVol >= 0) quorvel::saveGame(w).set("Sys_SFXVol", c.sfxVol);
    const Voice v = quorvel::playEffect(w, w.effect);
    ASSERT_TRUE(v.valid());
    EXPECT_NEAR(w.audio().gain(v), c.gain, 1e-9);
    EXPECT_NEAR(quorvel::effectGain(w), c.gain, 1e-9);
    EXPECT_TRUE(w.audio().isPlaying(w.effect));
  }
}

TEST(SoundEffect, PlaysAtPriorityTenAndNothingForNoSound) {
  EffectWorld w;
  EXPECT_FALSE(quorvel::playEffect(w, engine::kNoSound).valid());
  EXPECT_EQ(w.audio().playingCount(), 0);

  // With the only voice held by a louder sound the effect gets none; at priority 10 it may take
  // the voice of an equal one.
  w.audio().setVoiceLimit(1);
  const Voice loud = w.audio().play(w.effect, quorvel::kEffectPriority + 1, true);
  ASSERT_TRUE(loud.valid());
  EXPECT_FALSE(quorvel::playEffect(w, w.effect).valid());
  w.audio().stopAll();
  ASSERT_TRUE(w.audio().play(w.effect, 10, true).valid());
  EXPECT_TRUE(quorvel::playEffect(w, w.effect).valid());
}

}  // namespace
