#include "game/hazards/ghost.h"

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "game/hazards/conventions.h"
#include "game/platformer/checkpoints.h"
#include "game/platformer/geometry.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
constexpr const char* kSprGenerator = "Spr_Enemy7_Generator";
constexpr const char* kSprGhost = "Spr_Enemy7";
constexpr const char* kSprArrow = "Spr_Enemy7_Arrow";
constexpr int kRobotBolt = engine::gfx::rgb(128, 0, 128);  // purple, to the robot
constexpr int kStartBolt = engine::gfx::kRed;              // to where the ghost will appear

// Whether the robot at (px, py) is within reach of the nearest instance of checkpoint kind K.
template <class K>
bool nearCheckpoint(engine::World& w, double px, double py) {
  const K* c = w.nearest<K>(px, py);
  return c && engine::pointDistance(px, py, c->x, c->y) < Obj_Enemy7::kCheckpointReach;
}
}  // namespace

GhostRow recordRow(const oPlayer& robot) {
  GhostRow r;
  r.x = robot.x;
  r.y = robot.y;
  r.sprite = robot.sprite_index;
  r.mask = robot.mask_index;
  r.frame = robot.image_index;
  r.facing = robot.facing;
  r.xscale = robot.xscale;
  r.yscale = robot.yscale;
  r.Gravedad = robot.Gravedad;
  return r;
}

// --- generator ---

void Obj_Enemy7_Generator::onCreate() {
  sprite_index = world().assets().sprite(kSprGenerator);
  image_speed = kImageSpeed;
  CanCreate = true;
}

void Obj_Enemy7_Generator::reset() {
  CanCreate = true;
  timer[kRecordTimer] = -1;
  timer[kSpareTimer] = -1;
  PlayerData.clear();
  PosRegister = 0;
}

bool Obj_Enemy7_Generator::recording() const { return !CanCreate && timer[kRecordTimer] > 0; }

void Obj_Enemy7_Generator::onStep() {
  engine::World& w = world();
  oPlayer* robot = livingRobot(w);
  if (robot && CanCreate && !w.exists<Obj_Enemy7>() && col::boxGap(w, *this, *robot) < kStartGap) {
    // Two generators near the robot at once would each release a ghost: one records at a time.
    bool another = false;
    w.with<Obj_Enemy7_Generator>([&](Obj_Enemy7_Generator& g) { another = another || (&g != this && g.recording()); });
    if (!another) {
      timer[kRecordTimer] = kRecordSeconds * w.roomSpeed;
      CanCreate = false;
    }
  }
  if (!robot) reset();
  if (robot && recording()) {
    PlayerData.push_back(recordRow(*robot));
    ++PosRegister;
  }
}

void Obj_Enemy7_Generator::onTimer(int n) {
  if (n != kRecordTimer) return;
  engine::World& w = world();
  if (PlayerData.empty()) {
    reset();
    return;
  }
  const GhostRow first = PlayerData.front();
  if (auto* ghost = w.create<Obj_Enemy7>(first.x, first.y)) {
    ghost->depth = kGhostDepth;
    ghost->PlayerData = std::move(PlayerData);
    ghost->RegisterLength = PosRegister;
    ghost->PosRegister = 0;
    ghost->Creator = id();
  }
  w.gfx().explosion(first.x, first.y, engine::gfx::EffectSize::Small, engine::gfx::kRed, true);
  PlayerData.clear();
  PosRegister = 0;
}

void Obj_Enemy7_Generator::onDraw() {
  engine::World& w = world();
  const oPlayer* robot = livingRobot(w);
  if (!PlayerData.empty() && robot && !w.exists<Obj_Enemy7>()) {
    draw_lightning(w, x + kBoltSide, y - kBoltRise, robot->x, robot->y, false, kRobotBolt);
    draw_lightning(w, x - kBoltSide, y - kBoltRise, PlayerData.front().x, PlayerData.front().y, false, kStartBolt);
  }
  drawSelf();
}

// --- ghost ---

void Obj_Enemy7::onCreate() {
  sprite_index = world().assets().sprite(kSprGhost);
  image_speed = 0;  // it shows the frames it replays
  CanStart = false;
  timer[kStartTimer] = 1;
}

void Obj_Enemy7::onTimer(int n) {
  if (n == kStartTimer) CanStart = true;
}

void Obj_Enemy7::onStep() {
  engine::World& w = world();
  oPlayer* robot = livingRobot(w);
  if (!robot || RegisterLength < 1 || static_cast<int>(PlayerData.size()) < RegisterLength) {
    destroySelf();
    return;
  }
  if (CanStart) {
    GhostRow& slot = PlayerData[static_cast<std::size_t>(PosRegister)];
    x = slot.x;
    y = slot.y;
    sprite_index = slot.sprite;
    mask_index = slot.mask;
    image_index = slot.frame;
    shownFrame = slot.frame;
    facing = slot.facing;
    xscale = slot.xscale;
    yscale = slot.yscale;
    Gravedad = slot.Gravedad;
    slot = recordRow(*robot);
    PosRegister = PosRegister + 1 >= RegisterLength ? 0 : PosRegister + 1;
    if (nearCheckpoint<Obj_CheckPointOff>(w, robot->x, robot->y) ||
        nearCheckpoint<Obj_CheckPointOn>(w, robot->x, robot->y)) {
      destroySelf();
      return;
    }
  }
  if (col::instancePlace<oPlayer>(w, *this, x, y)) {
    Scr_CrushKill(w, *robot);
    destroySelf();
    return;
  }
  if (col::boxGap<Obj_Enemy7_Generator>(w, *this) > kLeash) destroySelf();
}

void Obj_Enemy7::onDraw() {
  engine::World& w = world();
  auto& g = w.gfx();
  if (CanStart) {
    const double lift = (kBodyHeight - kBodyHeight * yscale) * kSquashOffset;
    if (Gravedad == GravitySide::Up) {
      g.drawSprite(sprite_index, shownFrame, x, y + lift - 1, facing * xscale, -yscale, 0, engine::gfx::kWhite, kAlpha);
    } else {
      g.drawSprite(sprite_index, shownFrame, x, y + lift, facing * xscale, yscale, 0, engine::gfx::kWhite, kAlpha);
    }
  }
  // A pointer toward each generator in reach: green beside it, red at the end of the leash.
  const engine::SpriteId arrow = w.assets().sprite(kSprArrow);
  w.with<Obj_Enemy7_Generator>([&](Obj_Enemy7_Generator& gen) {
    const double d = col::boxGap(w, *this, gen);
    if (d > kLeash) return;
    const double dir = engine::pointDirection(x, y, gen.x, gen.y);
    const int red = static_cast<int>(255 * d / kLeash);
    const int tint = engine::gfx::rgb(red, 255 - red, 0);
    g.drawSprite(arrow, 0, x + engine::lengthdirX(kArrowDistance, dir), y + engine::lengthdirY(kArrowDistance, dir), 1,
                 1, dir, tint, 1);
  });
}

void Obj_Enemy7::onDestroy() {
  engine::World& w = world();
  w.gfx().explosion(x, y, engine::gfx::EffectSize::Small, engine::gfx::kBlue, true);
  // The generator may be asleep far off: its reset holds all the same.
  if (auto* gen = w.get<Obj_Enemy7_Generator>(Creator)) gen->reset();
}

void registerEchoGhost(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Enemy7_Generator>("Obj_Enemy7_Generator");
  k.add<Obj_Enemy7>("Obj_Enemy7");
}

}  // namespace quorvel
