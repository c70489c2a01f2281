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

namespace {
// A still decoration showing one frame of its sprite, picked at creation; the picture is a look
// only, so the effects' stream picks it and play never changes with it.
void pickStillFrame(engine::Instance& deco, const char* sprite) {
  engine::World& w = deco.world();
  deco.sprite_index = w.assets().sprite(sprite);
  deco.image_speed = 0;
  const engine::SpriteDef* d = w.assets().spriteDef(deco.sprite_index);
  const int frames = d ? d->frames : 1;
  deco.image_index = frames > 1 ? static_cast<double>(w.effectsRng().irandom(frames - 1)) : 0;
}
}  // namespace

void Obj_Decoration_C1_Grass::onCreate() { pickStillFrame(*this, "Spr_Deco_C1_Grass"); }

void Obj_Decoration_C1_SmallRock::onCreate() { pickStillFrame(*this, "Spr_Deco_C1_SmallRock"); }

void registerDecorations(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Parent_Decorations>("Obj_Parent_Decorations");
  k.add<Obj_Deco_TestLab_Ventilador, Obj_Parent_Decorations>("Obj_Deco_TestLab_Ventilador");
  k.add<Obj_Deco_TestLab_BackHorizontal, Obj_Parent_Decorations>("Obj_Deco_TestLab_BackHorizontal");
  k.add<Obj_Decoration_C1_Grass, Obj_Parent_Decorations>("Obj_Decoration_C1_Grass");
  k.add<Obj_Decoration_C1_SmallRock, Obj_Parent_Decorations>("Obj_Decoration_C1_SmallRock");
}

}  // namespace quorvel
