/*
 * Keeps a world-wide switch as the existence of a marker instance, with no flag stored beside it.
 * The button's end step calls toggleReality, which creates or destroys the marker. Floors and
 * spikes turn the answer of realityOn into a collision mask in their step and ask again when
 * drawing. The coloured platforms follow the same pattern but compare PlatformActive with their
 * own number.
 */
#include "game/platformer/reality.h"

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/gfx/renderer.h"
#include "game/core/globals.h"
#include "game/platformer/geometry.h"
#include "game/platformer/player.h"
#include "game/platformer/push_block.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
constexpr const char* kSprButton = "Spr_RealityChange";
constexpr const char* kSprFloor = "Spr_Floor_RealityChange";
constexpr const char* kSprFloorShape = "sBlock";
constexpr const char* kSprSpikes = "Spr_Pinchos";
constexpr const char* kSprColourShape = "Spr_PlatformColor_Red";

// A placed turn of 0 (or a whole turn) is the button's only working position.
bool unturned(double angle) { return engine::realEq(cycle(angle, 0, 360), 0); }
}  // namespace

bool realityOn(engine::World& w) { return w.exists<Obj_RealityChange_Controller>(); }

void toggleReality(engine::World& w, double x, double y) {
  if (!realityOn(w)) {
    if (auto* m = w.create<Obj_RealityChange_Controller>(x, y)) m->depth = Obj_RealityChange_Controller::kDepth;
    return;
  }
  // Every marker goes, not just the first, because one left over would keep realityOn true.
  for (engine::Instance* m : w.all(w.kinds().id<Obj_RealityChange_Controller>())) w.destroy(m);
}

// --- marker ---

void Obj_RealityChange_Controller::onCreate() {
  sprite_index = engine::kNoSprite;
  depth = kDepth;
}

void Obj_RealityChange_Controller::onStep() {
  if (const auto* p = world().first<oPlayer>()) {
    x = p->x;
    y = p->y;
  }
}

void Obj_RealityChange_Controller::onDraw() {
  engine::World& w = world();
  auto& g = w.gfx();
  g.setColour(kShade);
  g.setAlpha(kShadeAlpha);
  // Drawn from the room's corner, not from the marker, so the shade does not depend on where the
  // marker stands.
  g.drawRectangle(0, 0, w.roomWidth(), w.roomHeight(), false);
  // Alpha is shared drawing state: left at 0.3 it would fade later drawing that sets none of its
  // own.
  g.setAlpha(1);
}

// --- button ---

void Obj_RealityChange::onCreate() {
  sprite_index = world().assets().sprite(kSprButton);
  // The two frames are states, not an animation, so they must not advance by themselves.
  image_speed = 0;
  image_index = 0;
}

void Obj_RealityChange::onEndStep() {
  engine::World& w = world();
  if (unturned(image_angle)) {
    // The button's shape is tried one pixel higher, so a robot resting on top counts. While he is
    // there the block is not looked at.
    if (auto* p = col::instancePlace<oPlayer>(w, *this, x, y - 1)) {
      p->v = -p->jumpHeight;
      // A robot that walked into the low button from the side is still inside its rows after the
      // lift: the touch goes on into the next frame, and it is still one landing.
      if (!robotTouching_) toggleReality(w, x, y);
      robotTouching_ = true;
      return;
    }
    // Cleared only by an end step that finds no robot, which lets his next landing toggle again.
    robotTouching_ = false;
    if (auto* b = col::instancePlace<oPushBlock>(w, *this, x, y - 1)) {
      b->v = -kBlockThrow;
      // The rider is moved at once, from y 200 to 186 for example, while the block has only been
      // given its speed.
      if (auto* rider = col::instancePlace<oPlayer>(w, *b, b->x, b->y - 1)) rider->y -= kBlockThrow;
      toggleReality(w, x, y);
      return;
    }
  }
  // A throw returns before this line, so after a toggle the old frame stays until an end step
  // without a touch.
  image_index = realityOn(w) ? 1 : 0;
}

// --- reality floor and spikes ---

void Obj_Floor_RealityChange::onCreate() {
  sprite_index = engine::kNoSprite;
  follow();
}
void Obj_Floor_RealityChange::onStep() { follow(); }
void Obj_Floor_RealityChange::follow() {
  const bool on = realityOn(world());
  // With sprite_index empty as well, a missing mask leaves the floor no shape to collide with.
  mask_index = on ? world().assets().sprite(kSprFloorShape) : engine::kNoSprite;
  image_alpha = on ? 1 : 0;
}
void Obj_Floor_RealityChange::onDraw() {
  engine::World& w = world();
  // Asks the switch, not the mask, which can still date from before the button's end step.
  if (realityOn(w)) w.gfx().drawSprite(w.assets().sprite(kSprFloor), 0, x, y, 1, 1, 0, 0xFFFFFF, 1);
}

void Obj_Spike_RealityChange::onCreate() {
  sprite_index = engine::kNoSprite;
  follow();
}
void Obj_Spike_RealityChange::onStep() { follow(); }
void Obj_Spike_RealityChange::follow() {
  const bool on = realityOn(world());
  mask_index = on ? world().assets().sprite(kSprSpikes) : engine::kNoSprite;
  image_alpha = on ? 1 : 0;
}
void Obj_Spike_RealityChange::onDraw() {
  engine::World& w = world();
  if (realityOn(w)) w.gfx().drawSprite(w.assets().sprite(kSprSpikes), 0, x, y, 1, 1, image_angle, 0xFFFFFF, 1);
}

// --- coloured platforms ---

void PlatformColorBase::onCreate() {
  sprite_index = engine::kNoSprite;
  image_speed = 0;
  follow();
}
void PlatformColorBase::onStep() { follow(); }
void PlatformColorBase::follow() {
  // With PlatformActive at 1, platforms numbered 1 get a mask and frame 1; those numbered 0 and 2
  // lose their shape and show frame 0.
  const bool on = globals(world()).PlatformActive == colour_;
  mask_index = on ? world().assets().sprite(kSprColourShape) : engine::kNoSprite;
  image_index = on ? 1 : 0;
}
void PlatformColorBase::onDraw() {
  engine::World& w = world();
  w.gfx().drawSprite(w.assets().sprite(sprite_), image_index, x, y, image_xscale, image_yscale, image_angle,
                     0xFFFFFF, 1);
}

void registerRealityKinds(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_RealityChange_Controller>("Obj_RealityChange_Controller");
  k.add<Obj_RealityChange>("Obj_RealityChange");
  k.add<Obj_Floor_RealityChange, oParSolid>("Obj_Floor_RealityChange");
  k.add<Obj_Spike_RealityChange>("Obj_Spike_RealityChange");
  k.add<Obj_PlatformColor_Red, oParSolid>("Obj_PlatformColor_Red");
  k.add<Obj_PlatformColor_Green, oParSolid>("Obj_PlatformColor_Green");
  k.add<Obj_PlatformColor_Blue, oParSolid>("Obj_PlatformColor_Blue");
}

}  // namespace quorvel
