// The world as callers see it: its construction, and the backends and modules it owns.
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/gfx/renderer.h"
#include "engine/input/input.h"

namespace engine {

World::World()
    : renderer_(std::make_unique<gfx::NullRenderer>()),
      audio_(std::make_unique<audio::NullAudio>()),
      input_(std::make_unique<input::InputState>()) {
  renderer_->attach(assets_, log_);
  audio_->attach(assets_, log_);
}

World::~World() {
  // Instances release what they own in their destructors; no events run at teardown.
  owned_.clear();
  stash_.clear();
}

void World::setRenderer(std::unique_ptr<gfx::Renderer> r) {
  std::unique_ptr<gfx::Renderer> next = r ? std::move(r) : std::make_unique<gfx::NullRenderer>();
  // Fonts, draw state and sprite pixels carry over to the new renderer.
  next->attach(assets_, log_, renderer_.get());
  renderer_ = std::move(next);
}
void World::setAudio(std::unique_ptr<audio::Audio> a) {
  audio_ = a ? std::move(a) : std::make_unique<audio::NullAudio>();
  audio_->attach(assets_, log_);
}

void World::addOverlay(Overlay* o) {
  if (o && std::find(overlays_.begin(), overlays_.end(), o) == overlays_.end()) overlays_.push_back(o);
}
void World::removeOverlay(Overlay* o) { std::erase(overlays_, o); }
void World::addAsyncSource(AsyncSource* s) {
  if (s && std::find(asyncSources_.begin(), asyncSources_.end(), s) == asyncSources_.end()) asyncSources_.push_back(s);
}
void World::removeAsyncSource(AsyncSource* s) { std::erase(asyncSources_, s); }

void World::setSpatial(std::unique_ptr<SpatialSystem> s) {
  spatial_ = std::move(s);
  if (!spatial_) return;
  spatial_->reset();
  for (auto& p : owned_)
    if (p->active()) spatial_->added(*p);
}

BBox World::bbox(const Instance& i) {
  if (spatial_) return spatial_->bbox(i);
  // Without a collision module: the sprite's box at the position, unscaled and unrotated.
  BBox b;
  const SpriteDef* d = assets_.spriteDef(i.mask_index != kNoSprite ? i.mask_index.get() : i.sprite_index.get());
  if (!d || d->mask == MaskShape::None) return b;
  PixelBox pb = d->maskBox(static_cast<int>(i.image_index));
  if (pb.empty()) return b;
  b.none = false;
  b.left = static_cast<int>(std::floor(i.x + pb.left - d->xorig + 0.5));
  b.top = static_cast<int>(std::floor(i.y + pb.top - d->yorig + 0.5));
  b.right = b.left + (pb.right - pb.left);
  b.bottom = b.top + (pb.bottom - pb.top);
  return b;
}

}  // namespace engine
