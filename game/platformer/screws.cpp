/*
 * Turns a touched pickup into screws: one shared contact handler does the whole pickup, and each
 * kind supplies its worth and its look.
 */
#include "game/platformer/screws.h"

#include <string>

#include "game/core/save_keys.h"
#include "game/core/sound.h"
#include "game/platformer/particles.h"

namespace quorvel {

void ScrewPickup::onContact(engine::KindId, engine::Instance&) {
  engine::World& w = world();
  auto& rng = w.effectsRng();
  const int n = static_cast<int>(Scr_Settings_NumbParticles(w, 10, 5, 2, 0));
  for (int i = 0; i < n; ++i) {
    if (auto* p = w.create<Obj_CoinParticle>(x + rng.randomRange(-8, 8), y)) {
      p->depth = 0;
      p->setDirection(rng.random(360));
    }
  }
  // Both counts rise by the same worth: a chest takes a purse of 5 to 25 and a total of 40 to 60.
  setSave(w, Key::Data_Screws, saveNumber(w, Key::Data_Screws) + worth());
  setSave(w, Key::Data_TotalScrews, saveNumber(w, Key::Data_TotalScrews) + worth());
  playEffect(w, w.assets().sound("S_Coin"));
  destroySelf();
}

void Obj_Coin::onCreate() {
  // The look only shows, so it comes from the effects stream.
  auto& rng = world().effectsRng();
  sprite_index = world().assets().sprite("Spr_Coin_" + std::to_string(rng.irandomRange(1, 3)));
  image_speed = rng.irandom(1) == 0 ? kImageSpeed : -kImageSpeed;
  // Needs the sprite chosen above, since imageNumber() sets the range of the start frame.
  image_index = static_cast<double>(rng.irandom(imageNumber() - 1));
  image_angle = static_cast<double>(rng.irandom(360));
  DirToRot = rng.irandom(1) == 0 ? kTurn : -kTurn;
}

// At 3 degrees a step, a full turn takes 120 steps.
void Obj_Coin::onStep() { image_angle = image_angle + DirToRot; }

void Obj_Chest::onCreate() { sprite_index = world().assets().sprite("Spr_Chest"); }

}  // namespace quorvel
