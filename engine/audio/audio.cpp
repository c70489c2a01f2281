/*
 * Keeps a table of voice slots and does the bookkeeping for playing sounds, leaving the actual
 * output to virtual backend hooks addressed by slot index. Playing claims a slot and stamps it
 * with a fresh id; later calls search for that id, so a handle whose voice has ended matches
 * nothing. Stopping, pausing and resuming by sound go through the versions that take a voice.
 * update() frees the slots that have run out, and until attach() supplies the declarations no
 * sound can start.
 */
#include "engine/audio/audio.h"

#include <algorithm>

namespace engine::audio {

Audio::Audio() : slots_(32) {}
Audio::~Audio() = default;

void Audio::attach(const Assets& assets, Log& log) {
  assets_ = &assets;
  log_ = &log;
}

// Free slots hold id -1, the same as kNoVoice, so an invalid handle is turned away before the
// search or it would match a free slot.
Audio::Slot* Audio::slotOf(Voice v) {
  if (!v.valid()) return nullptr;
  for (Slot& s : slots_)
    if (s.id == v.id) return &s;
  return nullptr;
}
const Audio::Slot* Audio::slotOf(Voice v) const { return const_cast<Audio*>(this)->slotOf(v); }

double Audio::soundGain(SoundId s) const {
  return s >= 0 && static_cast<std::size_t>(s) < soundGains_.size() ? soundGains_[static_cast<std::size_t>(s)] : 1.0;
}

void Audio::free(int slot) { slots_[static_cast<std::size_t>(slot)] = Slot{}; }
// Does not call stopVoice, since the backend has already ended the sound; an index outside the
// table is ignored.
void Audio::endSlot(int slot) {
  if (slot >= 0 && static_cast<std::size_t>(slot) < slots_.size()) free(slot);
}

void Audio::applyGain(int slot) {
  const Slot& s = slots_[static_cast<std::size_t>(slot)];
  // A sound gain of 0.5 and a voice gain of 0.8 reach the backend as 0.4. Silent voices have
  // nothing on the device to adjust.
  if (!s.silent) setVoiceGain(slot, soundGain(s.sound) * s.gain);
}

Voice Audio::play(std::string_view name, double priority, bool loop) {
  const SoundId s = assets_ ? assets_->sound(name) : kNoSound;
  if (s == kNoSound) {
    if (log_) log_->warning("audio.unknown_sound", "AUDIO: no sound named '" + std::string(name) + "'");
    return kNoVoice;
  }
  return play(s, priority, loop);
}

Voice Audio::play(SoundId s, double priority, bool loop) {
  const SoundDef* def = assets_ ? assets_->soundDef(s) : nullptr;
  if (!def) return kNoVoice;
  int slot = -1;
  for (std::size_t i = 0; i < slots_.size() && slot < 0; ++i)
    if (slots_[i].id < 0) slot = static_cast<int>(i);
  if (slot < 0) {
    // Every voice is busy: the lowest priority yields (the oldest among equals), unless it
    // outranks the new sound.
    std::size_t victim = 0;
    // With priorities 5, 2, 2 started at 1, 7, 3 the third slot is the victim. A new sound of
    // priority 2 takes it; one of priority 1 is refused.
    for (std::size_t i = 1; i < slots_.size(); ++i) {
      const Slot& a = slots_[i];
      const Slot& b = slots_[victim];
      if (a.priority < b.priority || (a.priority == b.priority && a.started < b.started)) victim = i;
    }
    if (slots_[victim].priority > priority) return kNoVoice;
    slot = static_cast<int>(victim);
    if (!slots_[victim].silent) stopVoice(slot);
    free(slot);
  }
  Slot& v = slots_[static_cast<std::size_t>(slot)];
  v.id = nextId_++;
  v.sound = s;
  v.priority = priority;
  v.loop = loop;
  // At least one frame, so a declared length of 0 still gives a voice that lasts until the next
  // update().
  v.framesLeft = std::max(1, def->lengthFrames);
  v.started = ++serial_;
  // A fresh slot's own gain is 1, so the sound's gain alone is passed. A refusal marks the voice
  // silent: later hooks skip it and update() counts its frames instead.
  v.silent = !startVoice(slot, s, *def, loop, soundGain(s));
  return Voice{v.id};
}

bool Audio::isPlaying(SoundId s) const {
  return std::any_of(slots_.begin(), slots_.end(), [s](const Slot& v) { return v.id >= 0 && v.sound == s; });
}
bool Audio::isPlaying(Voice v) const { return slotOf(v) != nullptr; }
bool Audio::isPaused(Voice v) const {
  const Slot* s = slotOf(v);
  return s && s->paused;
}
SoundId Audio::soundOf(Voice v) const {
  const Slot* s = slotOf(v);
  return s ? s->sound : kNoSound;
}
int Audio::playingCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& v) { return v.id >= 0; }));
}

void Audio::stop(Voice v) {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (v.valid() && slots_[i].id == v.id) {
      // The hook comes before free(), which resets the silent flag tested here.
      if (!slots_[i].silent) stopVoice(static_cast<int>(i));
      free(static_cast<int>(i));
    }
}
void Audio::stop(SoundId s) {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id >= 0 && slots_[i].sound == s) stop(Voice{slots_[i].id});
}
void Audio::stopAll() {
  // Walks a copy, because stop() clears slots in the real table during the loop.
  for (const Slot& v : std::vector<Slot>(slots_))
    if (v.id >= 0) stop(Voice{v.id});
}

void Audio::pause(Voice v) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    // Pausing a paused voice changes nothing and does not reach the backend again.
    if (!v.valid() || s.id != v.id || s.paused) continue;
    s.paused = true;
    if (!s.silent) pauseVoice(static_cast<int>(i), true);
  }
}
void Audio::resume(Voice v) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!v.valid() || s.id != v.id || !s.paused) continue;
    s.paused = false;
    if (!s.silent) pauseVoice(static_cast<int>(i), false);
  }
}
void Audio::pause(SoundId s) {
  for (const Slot& v : slots_)
    if (v.id >= 0 && v.sound == s) pause(Voice{v.id});
}
void Audio::resume(SoundId s) {
  for (const Slot& v : slots_)
    if (v.id >= 0 && v.sound == s) resume(Voice{v.id});
}
void Audio::pauseAll() {
  for (const Slot& v : slots_)
    if (v.id >= 0) pause(Voice{v.id});
}
void Audio::resumeAll() {
  for (const Slot& v : slots_)
    if (v.id >= 0) resume(Voice{v.id});
}

void Audio::setGain(SoundId s, double gain) {
  if (s < 0 || (assets_ && !assets_->soundDef(s))) return;
  // Setting sound 5 in a table of two entries grows it to six, with sounds 2 to 4 left at 1.0.
  if (static_cast<std::size_t>(s) >= soundGains_.size()) soundGains_.resize(static_cast<std::size_t>(s) + 1, 1.0);
  soundGains_[static_cast<std::size_t>(s)] = std::max(0.0, gain);
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id >= 0 && slots_[i].sound == s) applyGain(static_cast<int>(i));
}
double Audio::gain(SoundId s) const { return soundGain(s); }

void Audio::setGain(Voice v, double gain) {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (v.valid() && slots_[i].id == v.id) {
      slots_[i].gain = std::max(0.0, gain);
      applyGain(static_cast<int>(i));
    }
}
double Audio::gain(Voice v) const {
  const Slot* s = slotOf(v);
  return s ? s->gain : 0.0;
}

void Audio::setVoiceLimit(int n) {
  n = std::clamp(n, 1, 256);
  // Voices beyond the new limit are stopped through the backend while their slots still exist.
  // They go by position, not priority: shrinking from 32 to 8 ends whatever plays in slots 8 to
  // 31.
  for (std::size_t i = static_cast<std::size_t>(n); i < slots_.size(); ++i)
    if (slots_[i].id >= 0) stop(Voice{slots_[i].id});
  slots_.resize(static_cast<std::size_t>(n));
  limitChanged(n);
}

int Audio::lengthFrames(SoundId s) const {
  const SoundDef* d = assets_ ? assets_->soundDef(s) : nullptr;
  return d ? d->lengthFrames : 0;
}

void Audio::update() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.id < 0 || s.paused) continue;
    // Here the device decides when the voice ends, looping or not, and framesLeft is not
    // consulted.
    if (tracksPlayback() && !s.silent) {
      if (!voiceRunning(static_cast<int>(i))) free(static_cast<int>(i));
      continue;
    }
    if (s.loop) continue;
    // A 15-frame sound ends on its 15th unpaused update.
    if (--s.framesLeft <= 0) {
      if (!s.silent) stopVoice(static_cast<int>(i));
      free(static_cast<int>(i));
    }
  }
}

}  // namespace engine::audio
