#pragma once
// Obj_MirrorMode: the "Mirror" mode's overlay. Drawn after the level (its depth is below every
// actor's and the terrain's), it copies the frame drawn so far into an offscreen picture the size
// of the view port and draws that picture back over the view mirrored left to right at half
// scale (the port is twice the view's size). What draws after it (the level HUD, the interface
// layer) is not mirrored. Play, physics and controls are unchanged.
#include "engine/core/world.h"
#include "engine/gfx/renderer.h"

namespace quorvel {

class Obj_MirrorMode : public engine::Instance {
 public:
  static constexpr double kDepth = -200009;

  void onCreate() override;
  void onDraw() override;
  void onRoomEnd() override;
  void onDestroy() override;

  // The offscreen picture; made at creation and again whenever the renderer has lost it (a
  // window resize or a fullscreen switch can drop render targets).
  engine::gfx::SurfaceId Surf = engine::gfx::kNoSurface;

 private:
  void makeSurface();
  void freeSurface();
};

}  // namespace quorvel
