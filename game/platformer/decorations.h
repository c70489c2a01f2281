#pragma once
// Decorations: the test-lab levels' and the chapter 1 scenery's (grass and small rocks, which
// the party's arenas stand on their floors). Every one derives from the code-less decoration
// parent, so the decoration setting thins them at level start.
#include "engine/core/world.h"

namespace quorvel {

// The parent of every decoration kind that the decoration setting thins. No behaviour.
class Obj_Parent_Decorations : public engine::Instance {};

// A fan, animating at 0.4 frames per frame.
class Obj_Deco_TestLab_Ventilador : public Obj_Parent_Decorations {
 public:
  void onCreate() override;
};

// A back-wall panel: one of three computers or two measurers, picked at creation.
class Obj_Deco_TestLab_BackHorizontal : public Obj_Parent_Decorations {
 public:
  void onCreate() override;
};

// A tuft of grass standing on the floor below it: one of its sprite's tufts, picked at creation.
class Obj_Decoration_C1_Grass : public Obj_Parent_Decorations {
 public:
  void onCreate() override;
};

// A small rock lying on the floor below it: one of its sprite's rocks, picked at creation.
class Obj_Decoration_C1_SmallRock : public Obj_Parent_Decorations {
 public:
  void onCreate() override;
};

void registerDecorations(engine::World& world);

}  // namespace quorvel
