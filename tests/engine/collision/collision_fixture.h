/*
 * Gives the collision tests a ready world: SetUp registers the sprites, then the kinds, then a 640
 * by 480 room, and starts the world last. Tests derive from the fixture, place instances with
 * make() and pass solid() to queries. A derived SetUp must call this one first, because the sprite
 * ids are filled in here.
 */
#pragma once
// A small collision world built in code: a few sprites with every mask shape and a little family
// of kinds (solids with children, a probe, a non-solid).
#include <gtest/gtest.h>

#include "engine/collision/collision.h"
#include "support/test_world.h"

namespace collision_fixture {

struct Solid : engine::Instance {};
struct Block : Solid {};
struct Glass : Solid {};  // a solid that rays pass
struct Slope : Solid {};
struct Probe : engine::Instance {};
struct Thing : engine::Instance {};

class CollisionWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Adds a sprite with its origin at the top left and a box mask unless told otherwise, and
    // returns its id.
    auto sprite = [&](const char* name, int w, int h, double xo = 0, double yo = 0,
                      engine::MaskShape m = engine::MaskShape::Box) {
      engine::SpriteDef d;
      d.name = name;
      d.width = w;
      d.height = h;
      d.xorig = xo;
      d.yorig = yo;
      d.mask = m;
      return world.assets().addSprite(d);
    };
    sBlock = sprite("sBlock", 16, 16);
    sCentred = sprite("sCentred", 16, 16, 8, 8);
    sSmall = sprite("sSmall", 4, 4);
    sBar = sprite("sBar", 32, 8);
    sSlope = sprite("sSlope", 16, 16, 0, 0, engine::MaskShape::Triangle);
    // The helper takes no corner, so the solid corner of the triangle is set on the stored
    // definition.
    world.assets().spriteDefMut(sSlope)->slope = engine::SlopeCorner::BottomRight;
    sDisc = sprite("sDisc", 16, 16, 0, 0, engine::MaskShape::Disc);
    sNoMask = sprite("sNoMask", 16, 16, 0, 0, engine::MaskShape::None);
    sFrames = sprite("sFrames", 16, 16);
    {
      auto* d = world.assets().spriteDefMut(sFrames);
      d->frames = 2;
      d->frameBoxes = {engine::PixelBox{0, 0, 15, 15}, engine::PixelBox{}};  // frame 1 has no mask
    }
    sInset = sprite("sInset", 16, 16);
    // Box edges are inclusive: columns 4 to 11 and rows 2 to 13 make a mask of 8 by 12 pixels.
    world.assets().spriteDefMut(sInset)->box = engine::PixelBox{4, 2, 11, 13};

    world.kinds().add<Solid>("Solid");
    world.kinds().add<Block, Solid>("Block");
    world.kinds().add<Glass, Solid>("Glass");
    world.kinds().add<Slope, Solid>("Slope");
    world.kinds().add<Probe>("Probe");
    world.kinds().add<Thing>("Thing");
    testing_support::RoomBuilder("Room_Test").size(640, 480).addTo(world);
    world.start();
  }

  template <class T>
  T* make(double x, double y, engine::SpriteId s) {
    // The sprite is assigned after creation, so the instance gets its mask only then.
    T* i = world.create<T>(x, y);
    i->sprite_index = s;
    return i;
  }
  engine::KindId solid() { return world.kinds().id<Solid>(); }

  testing_support::TestWorld world;
  engine::SpriteId sBlock{}, sCentred{}, sSmall{}, sBar{}, sSlope{}, sDisc{}, sNoMask{}, sFrames{}, sInset{};
};

}  // namespace collision_fixture
