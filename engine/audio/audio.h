#pragma once
// What the world plays sound through.
#include "engine/core/assets.h"

namespace engine::audio {

class Audio {
 public:
  virtual ~Audio() = default;
  // Advances one frame (voices of the silent backends run out by their nominal lengths).
  virtual void update() {}
};

class NullAudio : public Audio {};

}  // namespace engine::audio
