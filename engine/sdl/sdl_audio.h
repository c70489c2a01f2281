#pragma once
// The SDL2_mixer sound backend. Effects play as chunks on mixer channels (one per voice slot);
// sounds marked as music with a file stream as the mixer's one music track, so a music that starts
// ends the music playing before it. A sound without a file plays its synthesised tone. Without a
// sound device the game runs silent, voices lasting their nominal lengths.
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"

namespace engine::sdl {

class SdlAudio : public audio::Audio {
 public:
  explicit SdlAudio(Log& log);
  ~SdlAudio() override;
  bool deviceOpen() const { return open_; }

 protected:
  bool startVoice(int slot, SoundId s, const SoundDef& def, bool loop, double gain) override;
  void stopVoice(int slot) override;
  void pauseVoice(int slot, bool paused) override;
  void setVoiceGain(int slot, double gain) override;
  bool voiceRunning(int slot) const override;
  bool tracksPlayback() const override { return open_; }
  void limitChanged(int slots) override;

 private:
  struct Loaded {
    bool tried = false;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    std::vector<std::int16_t> pcm;  // a synthesised tone the chunk points into
  };
  Loaded& load(SoundId s, const SoundDef& def);

  bool open_ = false;
  int rate_ = 44100, channels_ = 2;
  std::vector<Loaded> sounds_;
  int musicSlot_ = -1;
};

}  // namespace engine::sdl
