/*
 * Gives the test-lab decorations their picture and animation speed once, at creation, and
 * registers both kinds under one parent; nothing here runs per frame.
 */
#include "game/platformer/decorations.h"

#include <string>

namespace quorvel {

namespace {
constexpr double kDecoAnimSpeed = 0.4;
}

void Obj_Deco_TestLab_Ventilador::onCreate() {
  sprite_index = world().assets().sprite("Spr_Deco_TestLab_Ventilador");
  image_speed = kDecoAnimSpeed;
}

void Obj_Deco_TestLab_BackHorizontal::onCreate() {
  auto& rng = world().effectsRng();  // the picture is a look only: nothing meets a decoration
  const bool computer = rng.irandom(1) == 0;
  // The family is drawn first, at even odds, so each computer comes up 1 time in 6 and each
  // measurer 1 in 4.
  const long long n = computer ? rng.irandomRange(1, 3) : rng.irandomRange(1, 2);
  // With computer false and n = 2 the name is Spr_Deco_TextLab_BackMeasurer2.
  const std::string name = std::string("Spr_Deco_TextLab_Back") + (computer ? "Computer" : "Measurer") + std::to_string(n);
  sprite_index = world().assets().sprite(name);
  image_speed = kDecoAnimSpeed;
}

void registerDecorations(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Parent_Decorations>("Obj_Parent_Decorations");
  k.add<Obj_Deco_TestLab_Ventilador, Obj_Parent_Decorations>("Obj_Deco_TestLab_Ventilador");
  k.add<Obj_Deco_TestLab_BackHorizontal, Obj_Parent_Decorations>("Obj_Deco_TestLab_BackHorizontal");
}

}  // namespace quorvel
