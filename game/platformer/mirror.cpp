/*
 * Holds one offscreen surface in Surf and draws the frame back through it: creation makes it,
 * onDraw remakes it if lost, and room end and destruction both free it.
 */
#include "game/platformer/mirror.h"

#include <string>

namespace quorvel {

void Obj_MirrorMode::onCreate() {
  depth = kDepth;
  makeSurface();
}

void Obj_MirrorMode::makeSurface() {
  const engine::View& v = world().view();
  Surf = world().gfx().createSurface(static_cast<int>(v.portW), static_cast<int>(v.portH));
}

void Obj_MirrorMode::freeSurface() {
  auto& g = world().gfx();
  if (g.surfaceExists(Surf)) g.freeSurface(Surf);
  Surf = engine::gfx::kNoSurface;
}

void Obj_MirrorMode::onDraw() {
  auto& g = world().gfx();
  if (!g.surfaceExists(Surf)) {
    if (Surf != engine::gfx::kNoSurface)
      world().log().warning("mirror.surface_lost", "MIRROR: the offscreen picture was lost; made again");
    makeSurface();
    if (!g.surfaceExists(Surf)) return;
  }
  g.copyFrameToSurface(Surf);
  const engine::View& v = world().view();
  // The negative scale draws leftward from the view's right edge: a port 800 wide at 0.5 covers a
  // view 400 wide.
  g.drawSurfaceExt(Surf, v.x + v.w, v.y, -0.5, 0.5, 0, engine::gfx::kWhite, 1);
}

void Obj_MirrorMode::onRoomEnd() { freeSurface(); }
void Obj_MirrorMode::onDestroy() { freeSurface(); }

}  // namespace quorvel
