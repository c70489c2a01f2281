/*
 * Connects an instance to the world it belongs to and keeps its motion fields consistent. Tracked
 * fields and timers report writes here, and the reports go on to the world only once one is set.
 * The motion setters each rewrite the other view, speed and direction or hspeed and vspeed, so the
 * two agree after every call.
 */
#include "engine/core/instance.h"

#include <cmath>

#include "engine/base/mathutil.h"
#include "engine/core/world.h"
#include "engine/gfx/renderer.h"

namespace engine {

Instance::Instance() = default;
Instance::~Instance() = default;

const std::string& Instance::kindName() const { return info_->name; }

bool Instance::isA(KindId k) const { return world_ && world_->kinds().isA(kind_, k); }

bool Instance::handles(EventBit e) const { return !(info_->noHandler & e); }

// The mark goes on the kind's shared record, so one instance reaching a base hook changes what
// handles() answers for all instances of that kind.
void Instance::noHandler(EventBit e) {
  if (info_) info_->noHandler |= e;
}

void Instance::fieldChanged(FieldRole r) {
  if (!world_) return;  // written in a constructor: the world looks at the instance when it registers it
  world_->fieldChanged(*this, r);
}

// Later writes are still held but no longer logged. With no world the flag stays clear, so the
// first write made inside one is still reported.
double Instance::heldInWorld(double v) {
  const double held = v > 0 ? kWorldLimit : -kWorldLimit;
  if (world_ && !internal.heldAtWorldLimit) {
    internal.heldAtWorldLimit = true;
    world_->log().warning("instance.world_limit", "ENGINE: " + kindName() + " instance " + std::to_string(id_) +
                                                      " moved to " + numToText(v) + ", beyond the world's bound of " +
                                                      numToText(kWorldLimit) + " px: held at " + numToText(held));
  }
  return held;
}

void Instance::timerArmed() {
  if (world_ && !internal.onTimerList) world_->timerArmed(*this);
}

// A negative fill disarms every timer but leaves the instance's place on the timer list alone.
void Timers::fill(double v) {
  v_.fill(v);
  if (v >= 0) owner_->timerArmed();
}

// Speed and direction are kept alongside hspeed/vspeed so a direction survives a zero speed.
void Instance::setSpeed(double s) {
  fieldChanged(FieldRole::Motion);
  speed_ = s;
  hspeed_ = lengthdirX(s, direction_);
  vspeed_ = lengthdirY(s, direction_);
}
void Instance::setDirection(double d) {
  fieldChanged(FieldRole::Motion);
  // fmod keeps the sign, so -90 stays -90 and becomes 270 below, while 725 becomes 5.
  d = std::fmod(d, 360.0);
  if (d < 0) d += 360.0;
  direction_ = d;
  hspeed_ = lengthdirX(speed_, direction_);
  vspeed_ = lengthdirY(speed_, direction_);
}
void Instance::setHspeed(double h) {
  fieldChanged(FieldRole::Motion);
  hspeed_ = h;
  speed_ = std::hypot(hspeed_, vspeed_);
  // With both components zero there is no angle to take, so the last direction stays.
  if (hspeed_ != 0 || vspeed_ != 0) direction_ = pointDirection(0, 0, hspeed_, vspeed_);
}
void Instance::setVspeed(double v) {
  fieldChanged(FieldRole::Motion);
  vspeed_ = v;
  speed_ = std::hypot(hspeed_, vspeed_);
  if (hspeed_ != 0 || vspeed_ != 0) direction_ = pointDirection(0, 0, hspeed_, vspeed_);
}
void Instance::motionSet(double dir, double spd) {
  // The speed must be stored first, because setDirection derives both components from it.
  speed_ = spd;
  setDirection(dir);
}
void Instance::motionAdd(double dir, double spd) {
  double h = hspeed_ + lengthdirX(spd, dir), v = vspeed_ + lengthdirY(spd, dir);
  // Stored directly, since setVspeed then derives speed and direction from both new components: 3
  // at 0 degrees plus 4 at 90 gives speed 5.
  hspeed_ = h;
  setVspeed(v);
}

int Instance::imageNumber() const {
  const SpriteDef* d = world_ ? world_->assets().spriteDef(sprite_index) : nullptr;
  return d ? d->frames : 1;
}
double Instance::spriteWidth() const {
  const SpriteDef* d = world_ ? world_->assets().spriteDef(sprite_index) : nullptr;
  // A mirrored sprite has a negative scale: width 32 at scale -2 gives 64.
  return d ? d->width * std::fabs(image_xscale.get()) : 0;
}
double Instance::spriteHeight() const {
  const SpriteDef* d = world_ ? world_->assets().spriteDef(sprite_index) : nullptr;
  return d ? d->height * std::fabs(image_yscale.get()) : 0;
}

void Instance::destroySelf() {
  if (world_) world_->destroy(this);
}

void Instance::drawSelf() {
  if (sprite_index == kNoSprite || !world_) return;
  world_->gfx().drawSprite(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend,
                           image_alpha);
}

}  // namespace engine
