#pragma once
// What the game plays sound through: world.audio(). Playing a sound gives a voice; voices have a
// priority, loop or not, a gain of their own on top of the sound's gain, and pause and resume.
// A paused voice still counts as playing. When every voice is busy a new sound takes the place
// of the lowest-priority voice if that one's priority is not above its own (the oldest first
// among equals); otherwise it is not played.
//
// The null backend (and the SDL backend without a sound device) lets each voice run for its
// sound's nominal length in frames, so "wait until the sound ends" works without a sound card.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/assets.h"
#include "engine/base/log.h"

namespace engine::audio {

struct Voice {
  std::int64_t id = -1;  // never reused within a run
  bool valid() const { return id >= 0; }
  bool operator==(const Voice&) const = default;
};
inline constexpr Voice kNoVoice{};

class Audio {
 public:
  Audio();
  virtual ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Wiring, done by the world: the sound declarations and the log.
  void attach(const Assets& assets, Log& log);
  // The folder that the manifest's "file" names are relative to.
  void setSoundDir(std::string dir) { soundDir_ = std::move(dir); }

  // kNoVoice for an unknown sound or when every voice is busy with higher priorities.
  Voice play(SoundId s, double priority, bool loop);
  Voice play(std::string_view name, double priority, bool loop);

  bool isPlaying(SoundId s) const;  // any voice of the sound, paused ones included
  bool isPlaying(Voice v) const;
  bool isPaused(Voice v) const;
  SoundId soundOf(Voice v) const;  // kNoSound once the voice has ended
  int playingCount() const;

  void stop(SoundId s);
  void stop(Voice v);
  void stopAll();
  void pause(SoundId s);
  void pause(Voice v);
  void pauseAll();
  void resume(SoundId s);
  void resume(Voice v);
  void resumeAll();

  // Gains multiply: a voice is heard at (its sound's gain) x (its own gain); 1 at start,
  // negative gains count as 0.
  void setGain(SoundId s, double gain);
  double gain(SoundId s) const;
  void setGain(Voice v, double gain);
  double gain(Voice v) const;

  void setVoiceLimit(int n);  // 1..256, 32 at start
  int voiceLimit() const { return static_cast<int>(slots_.size()); }
  // A sound's nominal length in frames (what the silent backends play it for).
  int lengthFrames(SoundId s) const;

  // Once per frame, after the frame's events: voices that ran out end.
  void update();

 protected:
  // Backend hooks, by voice slot (0 .. limit - 1). A device backend returns false from startVoice
  // when it cannot play the sound (it then still runs silently for its nominal length).
  virtual bool startVoice(int /*slot*/, SoundId /*s*/, const SoundDef& /*def*/, bool /*loop*/, double /*gain*/) {
    return true;
  }
  virtual void stopVoice(int /*slot*/) {}
  virtual void pauseVoice(int /*slot*/, bool /*paused*/) {}
  virtual void setVoiceGain(int /*slot*/, double /*gain*/) {}
  // Whether the device still plays the slot; only asked when tracksPlayback() is true.
  virtual bool voiceRunning(int /*slot*/) const { return true; }
  virtual bool tracksPlayback() const { return false; }
  virtual void limitChanged(int /*slots*/) {}
  // Ends a voice that the backend itself stopped (one music replacing another).
  void endSlot(int slot);

  const Assets* assets() const { return assets_; }
  Log* log() const { return log_; }
  const std::string& soundDir() const { return soundDir_; }

 private:
  struct Slot {
    std::int64_t id = -1;  // -1: free
    SoundId sound = kNoSound;
    double priority = 0;
    bool loop = false, paused = false, silent = false;
    double gain = 1;
    int framesLeft = 0;
    std::uint64_t started = 0;
  };
  Slot* slotOf(Voice v);
  const Slot* slotOf(Voice v) const;
  double soundGain(SoundId s) const;
  void applyGain(int slot);
  void free(int slot);

  const Assets* assets_ = nullptr;
  Log* log_ = nullptr;
  std::string soundDir_;
  std::vector<Slot> slots_;
  std::vector<double> soundGains_;  // by SoundId; 1 when absent
  std::int64_t nextId_ = 1;
  std::uint64_t serial_ = 0;
};

class NullAudio : public Audio {};

}  // namespace engine::audio
