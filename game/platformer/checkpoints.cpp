/*
 * Moves the robot's return point through the level. A checkpoint watches the robot each step; once
 * passed, it swaps the respawn points and the reached flag for new ones at its own place, then
 * removes itself. The flag runs its text on its own, from creation through the delay timer to the
 * end of the fade.
 */
#include "game/platformer/checkpoints.h"

#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/rooms/content_check.h"
#include "game/core/globals.h"
#include "game/core/sound.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"
#include "game/platformer/room_checks.h"

namespace quorvel {

namespace {
constexpr const char* kSprOff = "Spr_CheckPointOff";
constexpr const char* kSprOn = "Spr_CheckPointOn";
constexpr const char* kSndReached = "S_Banderin";
constexpr const char* kText = "CHECKPOINT";
constexpr double kFlagSpeed = 0.15;  // frames of the flag's animation per frame
}  // namespace

engine::Instance* Scr_SpawnPlayer(engine::World& w, double x, double y) {
  auto* p = w.create<oPlayer>(x, y);
  if (p) p->depth = oPlayer::kDepth;
  return p;
}

void Obj_Respawn::onCreate() {
  // A checkpoint makes its respawn point while the robot lives; this test keeps that from adding a
  // second robot.
  if (!world().exists<oPlayer>()) Scr_SpawnPlayer(world(), x, y);
}

void Obj_CheckPointOff::onCreate() { sprite_index = world().assets().sprite(kSprOff); }

void Obj_CheckPointOff::onStep() {
  engine::World& w = world();
  const oPlayer* p = w.first<oPlayer>();
  // With the checkpoint at (320, 200), a robot at (320, 232) passes and one at (320, 233) doesn't;
  // there is no limit upward, so jumping high over it counts.
  if (!p || !passedBy(p->x, p->y)) return;

  // The respawn points and the reached flag may lie far off, culled: wake them to replace them.
  w.activateKind(w.kinds().id<Obj_Respawn>());
  // The old points go before the new one is made, or this loop would destroy that one too.
  w.with<Obj_Respawn>([&](Obj_Respawn& r) { w.destroy(&r); });
  if (auto* r = w.create<Obj_Respawn>(x + kCellCentre, y + kCellCentre)) r->depth = 0;

  w.activateKind(w.kinds().id<Obj_CheckPointOn>());
  w.with<Obj_CheckPointOn>([&](Obj_CheckPointOn& c) { w.destroy(&c); });
  if (auto* flag = w.create<Obj_CheckPointOn>(x, y)) flag->depth = kFlagDepth;

  playEffect(w, w.assets().sound(kSndReached));
  const int stars = static_cast<int>(Scr_Settings_NumbParticles(w, 12, 6, 3, 0));
  for (int i = 0; i < stars; ++i)
    if (auto* s = w.create<oStarsBanderin>(x, y - kStarsRise)) s->depth = kStarsDepth;
  destroySelf();
}

void Obj_CheckPointOn::onCreate() {
  sprite_index = world().assets().sprite(kSprOn);
  image_speed = kFlagSpeed;
  DrawText = true;
  CanFade = false;
  yPos = y - kTextLift;
  CurAlpha = 1;
  timer[kFadeTimer] = kFadeDelay;
}

void Obj_CheckPointOn::onBeginStep() {
  if (CurAlpha > 0) {
    if (CanFade) CurAlpha -= kFadeStep;
    yPos -= kRise;
  }
  // The 29th fade step takes the opacity from 0.02 to -0.015; testing after the subtraction hides
  // the text in that same step.
  if (CurAlpha <= 0) DrawText = false;
}

void Obj_CheckPointOn::onTimer(int n) {
  if (n == kFadeTimer) CanFade = true;
}

void Obj_CheckPointOn::onDraw() {
  engine::World& w = world();
  if (DrawText) {
    auto& g = w.gfx();
    g.setFont(globals(w).Font_Default);
    g.setColour(engine::gfx::kWhite);
    g.setHAlign(engine::gfx::HAlign::Centre);
    g.setVAlign(engine::gfx::VAlign::Middle);
    g.setAlpha(CurAlpha);
    g.drawText(x + 16, yPos, kText);
    // The renderer keeps these settings, so without the reset the flag below would fade along with
    // its text.
    g.setAlpha(1);
    g.setHAlign(engine::gfx::HAlign::Left);
    g.setVAlign(engine::gfx::VAlign::Top);
  }
  drawSelf();
}

// Walks the instances in the room's order and stops at the first robot that follows a respawn
// point. Robot then respawn gives 0, respawn then robot gives 1, and a respawn point alone gives
// 0.
int checkRobotBeforeRespawn(engine::World& w, const engine::RoomDef& room) {
  const engine::PlacedInstance* respawn = nullptr;
  for (const engine::PlacedInstance& p : room.instances) {
    if (p.kind == "Obj_Respawn" && !respawn) respawn = &p;
    if (p.kind == "oPlayer" && respawn) {
      w.log().error("content.check", "CONTENT: " + (room.source.empty() ? room.name : room.source) + ": " + p.label +
                                         ": the robot (oPlayer) comes after the respawn point " + respawn->label +
                                         ", which makes a robot of its own: place the robot first");
      return 1;
    }
  }
  return 0;
}

void registerCheckpointKinds(engine::World& w) {
  auto& k = w.kinds();
  engine::rooms::addRoomCheck(w, checkRobotBeforeRespawn);
  addRoomChecks(w);
  k.add<Obj_Respawn>("Obj_Respawn");
  k.add<Obj_CheckPointOff>("Obj_CheckPointOff");
  k.add<Obj_CheckPointOn>("Obj_CheckPointOn");
}

}  // namespace quorvel
