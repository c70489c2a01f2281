/*
 * Plays the game's voices through SDL_mixer. A voice's slot number is also its mixer channel;
 * startVoice() loads a sound at its first use and plays it there, or on the mixer's single music
 * track. musicSlot_ remembers which slot holds that track, and the stop, pause, gain and running
 * calls choose between track and channel by it.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/tone.h"

namespace engine::sdl {

namespace {
// Mixer volume runs from 0 to 128: a gain of 0.5 gives 64, and gains above 1 stay at 128.
int mixVolume(double gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudio::SdlAudio(Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.warning("audio.no_system", std::string("AUDIO: no sound system (") + SDL_GetError() + "); the game runs silent");
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log.warning("audio.no_device", std::string("AUDIO: no sound device (") + Mix_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Uint16 format = 0;
  // The device may differ from what was asked for. Tones are built as raw 16-bit samples at this
  // rate and channel count, and the mixer does not convert them.
  Mix_QuerySpec(&rate_, &format, &channels_);
  if (format != AUDIO_S16SYS) {
    log.warning("audio.no_16bit_samples", "AUDIO: the device does not take 16-bit samples; the game runs silent");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(voiceLimit());
  open_ = true;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (Loaded& l : sounds_) {
    if (l.chunk) Mix_FreeChunk(l.chunk);
    if (l.music) Mix_FreeMusic(l.music);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Loaded& SdlAudio::load(SoundId s, const SoundDef& def) {
  if (static_cast<std::size_t>(s) >= sounds_.size()) sounds_.resize(static_cast<std::size_t>(s) + 1);
  Loaded& l = sounds_[static_cast<std::size_t>(s)];
  if (l.tried) return l;
  // Set before loading, so a bad file is tried and logged once and its tone kept.
  l.tried = true;
  if (!def.file.empty()) {
    const std::string path = soundDir().empty() ? def.file : soundDir() + "/" + def.file;
    if (def.music) l.music = Mix_LoadMUS(path.c_str());
    else l.chunk = Mix_LoadWAV(path.c_str());
    if (l.music || l.chunk) return l;
    if (log()) log()->warning("content.sound_unreadable", "CONTENT: sound " + def.name + ": " + path + " not loaded (" + Mix_GetError() + "); a tone plays instead");
  }
  // A music without a usable file also gets a chunk, and so plays on a channel.
  l.pcm = audio::synthTone(def.name, def.lengthFrames, rate_, channels_, def.music);
  // The chunk points into pcm. Growing sounds_ moves the vector but not its buffer, so the pointer
  // holds.
  l.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(l.pcm.data()),
                              static_cast<Uint32>(l.pcm.size() * sizeof(std::int16_t)));
  return l;
}

bool SdlAudio::startVoice(int slot, SoundId s, const SoundDef& def, bool loop, double gain) {
  if (!open_) return false;
  Loaded& l = load(s, def);
  if (l.music) {
    if (musicSlot_ >= 0 && musicSlot_ != slot) endSlot(musicSlot_);
    Mix_HaltMusic();
    // Music counts plays, channels count repeats after the first: once is 1 here and 0 below.
    if (Mix_PlayMusic(l.music, loop ? -1 : 1) != 0) return false;
    Mix_VolumeMusic(mixVolume(gain));
    musicSlot_ = slot;
    return true;
  }
  if (!l.chunk) return false;
  if (musicSlot_ == slot) musicSlot_ = -1;
  if (Mix_PlayChannel(slot, l.chunk, loop ? -1 : 0) < 0) return false;
  Mix_Volume(slot, mixVolume(gain));
  return true;
}

void SdlAudio::stopVoice(int slot) {
  if (slot == musicSlot_) {
    Mix_HaltMusic();
    musicSlot_ = -1;
  } else {
    Mix_HaltChannel(slot);
  }
}

void SdlAudio::pauseVoice(int slot, bool paused) {
  if (slot == musicSlot_) paused ? Mix_PauseMusic() : Mix_ResumeMusic();
  else paused ? Mix_Pause(slot) : Mix_Resume(slot);
}

void SdlAudio::setVoiceGain(int slot, double gain) {
  if (slot == musicSlot_) Mix_VolumeMusic(mixVolume(gain));
  else Mix_Volume(slot, mixVolume(gain));
}

bool SdlAudio::voiceRunning(int slot) const {
  if (slot == musicSlot_) return Mix_PlayingMusic() != 0;
  return Mix_Playing(slot) != 0;
}

void SdlAudio::limitChanged(int slots) {
  if (open_) Mix_AllocateChannels(slots);
}

}  // namespace engine::sdl
