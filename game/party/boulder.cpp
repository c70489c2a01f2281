/*
 * Launches a boulder once the round starts and speeds it up by timer. roundStarts only raises
 * CanChoose; the next step picks the direction and starts the growth timer, which then renews
 * itself.
 */
#include "game/party/boulder.h"

#include "engine/collision/collision.h"
#include "engine/motion/motion.h"
#include "game/party/avatar.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

void Obj_Multiplayer_Minigames_Boulder::onCreate() {
  sprite_index = world().assets().sprite("Spr_Multiplayer_Boulder");
  image_speed = 0;
}

void Obj_Multiplayer_Minigames_Boulder::onStep() {
  engine::World& w = world();
  // Bouncing comes before the launch, so a freshly chosen direction is not reflected in the same
  // step.
  if (col::placeMeeting<oParSolid>(w, *this, x, y)) engine::motion::bounce(w, *this, w.kinds().id<oParSolid>(), true);
  if (CanChoose) {
    // irandom includes its upper bound, hence size - 1: 0 to 5 for six directions.
    const int pick = static_cast<int>(w.playRng().irandom(static_cast<int>(kLaunchDirections.size()) - 1));
    motionSet(kLaunchDirections[static_cast<std::size_t>(pick)], kLaunchSpeed);
    timer[kGrowthTimer] = kFirstGrowth;
    CanChoose = false;
  }
}

void Obj_Multiplayer_Minigames_Boulder::onTimer(int n) {
  // Returning without setting the timer again ends the growth for good.
  if (n != kGrowthTimer || speed() >= kGrowthUntil) return;
  setSpeed(speed() + kGrowth);
  timer[kGrowthTimer] = kGrowthEvery;
}

void Obj_Multiplayer_Minigames_Boulder::onContact(engine::KindId, engine::Instance& other) {
  if (auto* a = dynamic_cast<Obj_Multiplayer_Minigames_Player*>(&other)) partyKill(world(), *a);
}

void registerBoulder(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Multiplayer_Minigames_Boulder, oParRoundStarted>("Obj_Multiplayer_Minigames_Boulder");
  k.contact<Obj_Multiplayer_Minigames_Boulder, Obj_Multiplayer_Minigames_Player>();
  k.stateField("CanChoose", &Obj_Multiplayer_Minigames_Boulder::CanChoose);
}

}  // namespace quorvel
