/*
 * Runs the hazard modules' registrations in one fixed order, which matters: the eyes, for one,
 * come after the saws, spikes and lava.
 */
#include "game/hazards/hazards.h"

namespace quorvel {

void registerHazards(engine::World& world) {
  registerSawsSpikesAndLava(world);
  registerArrowsAndMissiles(world);
  registerLasers(world);
  registerShockWavesFlamesAndAcid(world);
  registerEyes(world);
  registerDrone(world);
  registerWalkersAndShooters(world);
  registerDasherAndOrbSpinner(world);
  registerEchoGhost(world);
  registerCrusher(world);
  registerAimingTurret(world);
  registerTurretBullet(world);
  registerSniperEye(world);
}

}  // namespace quorvel
