/*
 * Both kill effects turn their quadruple into one count through particleCount() and leave the rest
 * to Scr_PlayerKill, differing in the DeathKind and the colour they pass.
 */
#include "game/hazards/conventions.h"

#include "game/core/sound.h"
#include "game/platformer/death.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"

namespace quorvel {

double particleCount(engine::World& w, ParticleCounts counts) {
  return Scr_Settings_NumbParticles(w, counts.high, counts.medium, counts.low, counts.off);
}

oPlayer* livingRobot(engine::World& w) { return w.first<oPlayer>(); }

void Scr_CrushKill(engine::World& w, oParAvatar& robot, ParticleCounts blood) {
  Scr_PlayerKill(w, robot, DeathKind::Crush, particleCount(w, blood), robot.BloodColor);
}

void Scr_BurnKill(engine::World& w, oParAvatar& robot, ParticleCounts dust) {
  // Unlike the crush, no colour is passed here: BloodColor tints blood, not dust.
  Scr_PlayerKill(w, robot, DeathKind::Burn, particleCount(w, dust));
}

void playHazardSound(engine::World& w, std::string_view soundName) {
  const engine::SoundId s = w.assets().sound(soundName);
  if (s != engine::kNoSound) playEffect(w, s);
}

}  // namespace quorvel
