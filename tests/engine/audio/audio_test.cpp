/*
 * Plays two made-up sounds through a test world's audio and steps the world frame by frame to see
 * when voices end, wait, yield or stop. Voice length is counted in world steps rather than real
 * time, so the expected frame counts are exact. SoundWorld registers the sounds for each test; the
 * gain test then swaps in DeviceLog, whose overrides record what the base class passes down to a
 * device. The tone test needs no world and calls the synthesiser directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/tone.h"
#include "support/test_world.h"

using engine::audio::Voice;
using testing_support::TestWorld;

namespace {

// A backend that keeps what it was told, to see the gains and pauses reach the device.
struct DeviceLog : engine::audio::Audio {
  // Both maps are keyed by slot and keep only the latest value. Reading a slot that was never
  // written gives 0 or false, so such a check proves nothing unless another value was seen there
  // first.
  std::map<int, double> gains;
  std::map<int, bool> paused;
  int started = 0, stopped = 0;

 protected:
  bool startVoice(int slot, engine::SoundId, const engine::SoundDef&, bool, double gain) override {
    ++started;
    gains[slot] = gain;
    return true;
  }
  void stopVoice(int) override { ++stopped; }
  void pauseVoice(int slot, bool p) override { paused[slot] = p; }
  void setVoiceGain(int slot, double gain) override { gains[slot] = gain; }
};

struct SoundWorld {
  TestWorld w;
  engine::SoundId jump, music;
  SoundWorld() {
    engine::SoundDef j;
    j.name = "S_Jump";
    j.lengthFrames = 15;
    jump = w.assets().addSound(j);
    engine::SoundDef m;
    m.name = "BGM_Menu";
    m.lengthFrames = 40;
    m.music = true;
    music = w.assets().addSound(m);
  }
};

TEST(NullAudio, AVoiceLastsItsNominalLengthInFrames) {
  SoundWorld s;
  auto& a = s.w.audio();
  const Voice v = a.play("S_Jump", 10, false);
  ASSERT_TRUE(v.valid());
  EXPECT_EQ(a.lengthFrames(s.jump), 15);
  int framesHeard = 0;
  // The cap turns a voice that never ends into a failed count instead of a hang. Frames are
  // counted before each step, so the voice must be gone right after the 15th.
  while (a.isPlaying(v) && framesHeard < 100) {
    ++framesHeard;
    s.w.step();
  }
  EXPECT_EQ(framesHeard, 15);
  EXPECT_FALSE(a.isPlaying(s.jump));
  EXPECT_EQ(a.soundOf(v), engine::kNoSound);
  // A looped voice never runs out.
  const Voice loop = a.play(s.music, 10, true);
  // Five times the music's 40 frames.
  s.w.stepN(200);
  EXPECT_TRUE(a.isPlaying(loop));
}

TEST(NullAudio, APausedVoiceStillPlaysAndWaits) {
  SoundWorld s;
  auto& a = s.w.audio();
  const Voice v = a.play(s.jump, 10, false);
  s.w.stepN(5);
  a.pauseAll();
  // Far more than the 10 frames left, so a pause that kept counting down would show.
  s.w.stepN(50);
  EXPECT_TRUE(a.isPlaying(v));
  EXPECT_TRUE(a.isPlaying(s.jump));
  EXPECT_TRUE(a.isPaused(v));
  a.resume(s.jump);
  EXPECT_FALSE(a.isPaused(v));
  s.w.stepN(9);
  EXPECT_TRUE(a.isPlaying(v));  // 5 + 9 frames heard of 15
  // The 15th frame heard; the 50 paused ones do not count.
  s.w.step();
  EXPECT_FALSE(a.isPlaying(v));
}

TEST(NullAudio, StopsOneVoiceOneSoundOrEverything) {
  SoundWorld s;
  auto& a = s.w.audio();
  const Voice j1 = a.play(s.jump, 10, false), j2 = a.play(s.jump, 10, false), m = a.play(s.music, 10, true);
  a.pause(m);
  // The paused music still counts as playing.
  EXPECT_EQ(a.playingCount(), 3);
  a.stop(j1);
  EXPECT_FALSE(a.isPlaying(j1));
  EXPECT_TRUE(a.isPlaying(j2));
  a.stop(s.jump);
  EXPECT_FALSE(a.isPlaying(s.jump));
  EXPECT_TRUE(a.isPlaying(m));
  a.stopAll();
  EXPECT_EQ(a.playingCount(), 0);
  EXPECT_FALSE(a.isPlaying(m));  // paused voices stop too
  // Ended voices and unknown sounds are harmless.
  a.stop(m);
  a.resume(m);
  EXPECT_FALSE(a.play("S_Nothing", 10, false).valid());
  EXPECT_TRUE(s.w.log().contains("AUDIO: no sound named 'S_Nothing'"));
  EXPECT_TRUE(s.w.log().has("audio.unknown_sound"));
}

TEST(NullAudio, WhenEveryVoiceIsBusyTheLowestPriorityYields) {
  SoundWorld s;
  auto& a = s.w.audio();
  a.setVoiceLimit(3);
  const Voice low = a.play(s.jump, 1, true), mid = a.play(s.jump, 5, true), old = a.play(s.jump, 5, true);
  const Voice high = a.play(s.jump, 9, true);  // takes the priority-1 voice
  EXPECT_TRUE(high.valid());
  EXPECT_FALSE(a.isPlaying(low));
  EXPECT_TRUE(a.isPlaying(mid) && a.isPlaying(old));
  EXPECT_FALSE(a.play(s.jump, 4, true).valid());  // outranked by every voice: not played
  // Left are mid (5), old (5) and high (9). The tie at 5 goes against mid, which started before
  // old despite the names.
  const Voice same = a.play(s.jump, 5, true);     // equal priority: the oldest of the lowest goes
  EXPECT_TRUE(same.valid());
  EXPECT_FALSE(a.isPlaying(mid));
  EXPECT_TRUE(a.isPlaying(old));
  EXPECT_EQ(a.playingCount(), 3);
  // Lowering the limit stops the surplus voices at once, without waiting for the next play.
  a.setVoiceLimit(1);
  EXPECT_EQ(a.playingCount(), 1);
}

TEST(Audio, GainsOfSoundAndVoiceMultiplyOnTheDevice) {
  SoundWorld s;
  s.w.setAudio(std::make_unique<DeviceLog>());
  // The cast holds only because the line above has just installed a DeviceLog.
  auto& dev = static_cast<DeviceLog&>(s.w.audio());
  dev.setGain(s.jump, 0.5);
  const Voice v = dev.play(s.jump, 10, false);
  EXPECT_DOUBLE_EQ(dev.gains[0], 0.5);
  dev.setGain(v, 0.4);
  // 0.5 for the sound times 0.4 for the voice; gain(v) below still returns the voice's own share.
  EXPECT_DOUBLE_EQ(dev.gains[0], 0.2);
  EXPECT_DOUBLE_EQ(dev.gain(v), 0.4);
  // A sound's gain also reaches voices already playing: 1 times 0.4.
  dev.setGain(s.jump, 1);
  EXPECT_DOUBLE_EQ(dev.gains[0], 0.4);
  dev.setGain(v, -3);
  EXPECT_DOUBLE_EQ(dev.gain(v), 0);
  dev.pause(v);
  // Pauses do not nest: one resume undoes both.
  dev.pause(v);
  EXPECT_TRUE(dev.paused[0]);
  dev.resumeAll();
  EXPECT_FALSE(dev.paused[0]);
  s.w.stepN(15);
  EXPECT_EQ(dev.stopped, 1);  // the silent countdown ends the device's voice as well
}

TEST(Tone, EachNameGetsItsOwnPitchForItsNominalLength) {
  const auto a = engine::audio::synthTone("S_Jump", 15, 44100, 2, false);
  // 15 frames at 30 a second is half a second: 22050 samples for each of 2 channels, 44100 values.
  EXPECT_EQ(a.size(), 15u * 44100 / 30 * 2);
  int peak = 0;
  for (auto v : a) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 4000);
  EXPECT_LT(std::abs(static_cast<int>(a.back())), 200);  // fades out: no click at the end
  std::set<double> pitches;
  for (const char* n : {"S_Jump", "S_MenuMove", "S_MenuSelect", "S_Laser", "S_EyeShoot", "S_MisilExplosion"})
    pitches.insert(engine::audio::toneFrequency(n));
  // Two of the six names may share a pitch, so this asks for variety, not uniqueness.
  EXPECT_GE(pitches.size(), 4u);
  const auto m = engine::audio::synthTone("BGM_Menu", 60, 22050, 1, true);
  EXPECT_EQ(m.size(), 60u * 22050 / 30);
}

}  // namespace
