/*
 * Picks the companion's sprite from the save and moves it along a curve round the robot. onCreate
 * sets the sprite and the first centre; onStep looks the robot up afresh each frame, moves the
 * centre, then places the instance on the curve by figureTimer.
 */
#include "game/platformer/buddy.h"

#include "engine/base/mathutil.h"
#include "game/core/save_keys.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace {
constexpr const char* kLooks[] = {"Spr_Buddy_RedHead", "Spr_Buddy_Snatch", "Spr_Buddy_Blue", "Spr_Buddy_Draco",
                                  "Spr_Buddy_Mousche"};
}  // namespace

const char* buddySpriteName(engine::World& w) {
  const double picked = saveNumber(w, "Shop_Buddies_Picked");
  for (int i = 1; i <= 5; ++i)
    if (picked == i) return kLooks[i - 1];
  return kLooks[0];
}

void Obj_Buddy::onCreate() {
  engine::World& w = world();
  sprite_index = w.assets().sprite(buddySpriteName(w));
  const auto* p = w.first<oPlayer>();
  if (!p) {
    destroySelf();
    return;
  }
  center_x = p->x;
  center_y = p->y - kLift;
  amplitude_x = 50;
  amplitude_y = 25;
  frequency = 5;
  figureTimer = 0;
}

void Obj_Buddy::onStep() {
  const auto* p = world().first<oPlayer>();
  if (!p) {
    destroySelf();
    return;
  }
  // The vertical centre is overwritten each step, so its easing never accumulates. With gravity up
  // it goes from y + 32 by a tenth of -64 to y + 25.6; with gravity down no gap is left to close.
  center_y = p->gravityUp() ? p->y + kLift : p->y - kLift;
  image_xscale = x >= p->x ? -1 : 1;
  old_centerx = center_x;
  old_centery = center_y;
  // The vertical easing aims above the robot whatever the gravity.
  if (old_centerx != p->x) center_x = old_centerx + kEase * (p->x - old_centerx);
  if (old_centery != p->y - kLift) center_y = old_centery + kEase * (p->y - kLift - old_centery);
  x = amplitude_x * engine::dcos(figureTimer * frequency) + center_x;
  // The doubled angle makes two vertical swings per horizontal sweep.
  y = amplitude_y * engine::dsin(figureTimer * frequency * 2) + center_y;
  figureTimer += 1;
}

void registerBuddyKind(engine::World& w) { w.kinds().add<Obj_Buddy>("Obj_Buddy"); }

}  // namespace quorvel
