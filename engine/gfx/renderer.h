#pragma once
// What the world draws through. The frame brackets each pass; instances draw in between.
#include "engine/core/assets.h"
#include "engine/core/room.h"

namespace engine::gfx {

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void beginFrame(int /*backgroundColour*/) {}
  // Room-space drawing through view 0 (or the whole room when the view is off).
  virtual void beginRoomPass(const View& /*view*/, int /*roomW*/, int /*roomH*/) {}
  // The fixed 1280x720 interface layer.
  virtual void beginGuiPass() {}
  virtual void endFrame() {}
  virtual void drawSprite(SpriteId /*s*/, double /*frame*/, double /*x*/, double /*y*/, double /*xscale*/,
                          double /*yscale*/, double /*angle*/, int /*colour*/, double /*alpha*/) {}
};

class NullRenderer : public Renderer {};

}  // namespace engine::gfx
