/*
 * Runs three beam hazards whose danger lives in their draw events, where they test for the robot
 * and kill it besides drawing. A laser turret turns toward the nearest avatar and samples its ray
 * through boxes gathered beforehand. A thunder port goes from charging to active at its
 * animation's end and back by a timer, and strikes a robot near it while active. A hyper laser
 * measures its beam at creation, then cycles through idle, warning and fire on one Energy value.
 * An instance that is not drawn therefore does not kill.
 */
#include "game/hazards/lasers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/gfx/renderer.h"
#include "game/hazards/conventions.h"
#include "game/hazards/saws.h"
#include "game/platformer/geometry.h"
#include "game/platformer/kind_lists.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

namespace {

constexpr std::string_view kSndLaser = "S_Laser";
constexpr std::string_view kSprLaser = "Spr_Laser";
constexpr std::string_view kSprThunderPort = "Spr_ThunderPort";
constexpr std::string_view kSprHyperLaser = "Spr_HyperLaser";
constexpr std::string_view kSprHyperBeam = "Spr_HyperLaser_Laser";
constexpr std::string_view kSprHyperBeamTurned = "Spr_HyperLaser_Laser_Turned";
constexpr int kLaserRed = engine::gfx::kRed;
constexpr int kThunderBlue = engine::gfx::kBlue;
constexpr int kWarningBlue = engine::gfx::kBlue;

// Whether a point lies in a whole-pixel box (inclusive edges), as the engine's box tests see it.
bool boxHolds(const engine::BBox& b, double px, double py) {
  // Box edges are whole pixels, so the point is floored first: 10.9 counts as pixel 10 and lies in
  // a box whose right edge is 10.
  const double fx = std::floor(px), fy = std::floor(py);
  return !b.none && fx >= b.left && fx <= b.right && fy >= b.top && fy <= b.bottom;
}

std::vector<engine::BBox> boxesIn(engine::World& w, double x1, double y1, double x2, double y2, engine::KindId k,
                                  const engine::Instance* notme) {
  std::vector<engine::BBox> out;
  if (k == engine::kNoKind) return out;
  for (engine::Instance* i : col::collisionRectangleList(w, x1, y1, x2, y2, k, false, notme)) out.push_back(w.bbox(*i));
  return out;
}

bool anyHolds(const std::vector<engine::BBox>& boxes, double px, double py) {
  for (const engine::BBox& b : boxes)
    if (boxHolds(b, px, py)) return true;
  return false;
}

// sin of a turn in degrees, exactly 0 for a target straight ahead or straight behind.
double turnSine(double diff) {
  // A computed sine of 180 degrees can miss 0 by a rounding error; the exact 0 keeps a turret from
  // creeping round when its target is straight behind.
  if (diff == 0 || std::fabs(diff) >= 180.0) return 0;
  return engine::dsin(diff);
}

}  // namespace

// ------------------------------------------------------------------ laser turret

void Obj_Laser::onCreate() {
  sprite_index = world().assets().sprite(kSprLaser);
  StartDir = direction();
  LaserDirection = direction();
  // When this runs out, StartDir is read again, so a direction given after creation becomes the
  // one the turret rests at.
  timer[kRestTimer] = 1;
}

void Obj_Laser::onTimer(int n) {
  if (n == kRestTimer) StartDir = direction();
}

void Obj_Laser::onDraw() {
  engine::World& w = world();
  // The ray takes the direction from before this frame's turn. The sprite's angle was copied at
  // the end of the last draw, so beam and sprite agree, and the turn made below shows in the next
  // frame.
  LaserDirection = direction();
  rayCast_ = false;

  oParAvatar* robot = nearestAvatar(w, x, y);
  const bool tracking = robot && engine::pointDistance(x, y, robot->x, robot->y) < max_length;
  const double target = tracking ? engine::pointDirection(x, y, robot->x, robot->y) : StartDir;
  // The turn follows the sine of the angle left: the full kTurnRate at 90 degrees, half of it at
  // 30, less and less near the target. With no robot in reach the turret swings back to StartDir
  // in the same way.
  setDirection(direction() + kTurnRate * turnSine(engine::angleDifference(target, direction())));

  if (tracking) {
    const engine::SoundId s = w.assets().sound(kSndLaser);
    // This runs in every tracking frame, so the sound is started only when it is not already
    // playing; turrets tracking together share it.
    if (s != engine::kNoSound && !w.audio().isPlaying(s)) playHazardSound(w, kSndLaser);
    const double len = castRay(robot);
    rayCast_ = true;
    rayEndX_ = x + engine::lengthdirX(len, LaserDirection);
    rayEndY_ = y + engine::lengthdirY(len, LaserDirection);
    auto& g = w.gfx();
    g.setColour(kLaserRed);
    g.setAlpha(kBeamAlpha);
    g.drawLine(x, y, rayEndX_, rayEndY_, kBeamWidth);
    g.setAlpha(1);
    g.drawCircle(rayEndX_, rayEndY_, kEndRadius, false);
  }

  drawSelf();
  image_angle = direction();
}

// Returns the length at which the ray ends and, on the way, kills the robot or leaves a spark. It
// samples the ray every kRayStep px from the turret outward, and the first sample that lies in
// something ends it.
double Obj_Laser::castRay(oParAvatar* robot) {
  engine::World& w = world();
  if (solidKind_ == engine::kNoKind) {
    solidKind_ = w.kinds().id<oParSolid>();
    clearKind_ = w.kinds().id<oBlockTransparent>();
    spikeKind_ = w.kinds().id<Obj_Pinchos>();
  }
  const double dir = LaserDirection;
  // The last sample point lies below max_length; gather what the ray's span holds once.
  double last = 0;
  while (last + kRayStep < max_length) last += kRayStep;
  // The sample points, worked out as lengthdirX/Y would, with the sine and cosine taken once.
  const double c = engine::dcos(dir), sn = engine::dsin(dir), ox = x, oy = y;
  const auto sampleX = [&](double l) { return ox + l * c; };
  // Screen y grows downward while angles turn counter-clockwise, hence the minus.
  const auto sampleY = [&](double l) { return oy + -l * sn; };
  const double ex = sampleX(last), ey = sampleY(last);
  // The samples run straight from the first to the last, so a box off the pixels those two span
  // holds none of them: only the boxes that meet the span are tried at every sample, and a ray
  // with none (the common case in open air) needs no walk at all.
  const engine::BBox span{static_cast<int>(std::floor(std::min(ox, ex))), static_cast<int>(std::floor(std::min(oy, ey))),
                          static_cast<int>(std::floor(std::max(ox, ex))), static_cast<int>(std::floor(std::max(oy, ey))),
                          false};
  const auto meetsSpan = [&](const engine::BBox& b) {
    return !b.none && b.left <= span.right && b.right >= span.left && b.top <= span.bottom && b.bottom >= span.top;
  };
  auto inSpan = [&](engine::KindId k) {
    auto boxes = boxesIn(w, x, y, ex, ey, k, this);
    std::erase_if(boxes, [&](const engine::BBox& b) { return !meetsSpan(b); });
    return boxes;
  };
  const auto solids = inSpan(solidKind_);
  const auto spikes = inSpan(spikeKind_);
  const engine::BBox robotBox = robot ? w.bbox(*robot) : engine::BBox{};
  const bool robotInSpan = robot && robot->alive() && meetsSpan(robotBox);
  if (solids.empty() && spikes.empty() && !robotInSpan) return last;
  // Transparent blocks matter only where they cover a solid.
  const auto clear = solids.empty() ? std::vector<engine::BBox>{} : inSpan(clearKind_);

  for (double l = 0; l < max_length; l += kRayStep) {
    const double px = sampleX(l), py = sampleY(l);
    // A transparent block lets the ray through a solid at the samples it covers, but does nothing
    // against spikes. Both stoppers are tried before the robot, so a robot sharing a sample with a
    // bare wall is spared.
    if ((anyHolds(solids, px, py) && !anyHolds(clear, px, py)) || anyHolds(spikes, px, py)) {
      auto& g = w.gfx();
      g.setColour(kLaserRed);
      g.setAlpha(1);
      g.drawCircle(px, py, kSparkRadius, false);
      auto& fx = w.effectsRng();
      if (auto* spark = w.create<oParticle>(px + fx.randomRange(-kSparkSpread, kSparkSpread), py)) {
        spark->depth = 0;
        spark->setDirection(fx.randomRange(-kSparkAngle, kSparkAngle));
      }
      return l;
    }
    if (robotInSpan && boxHolds(robotBox, px, py)) {
      Scr_CrushKill(w, *robot, kLaserBlood);
      return l;
    }
  }
  // With nothing hit the ray ends at its last sample, not at max_length: a step of 5 and a length
  // of 12 would give samples at 0, 5 and 10, and a result of 10.
  return last;
}

// ------------------------------------------------------------------ thunder port

void Obj_ThunderPort::onCreate() {
  sprite_index = world().assets().sprite(kSprThunderPort);
  image_index = 0;
  image_speed = kChargeSpeed;
}

void Obj_ThunderPort::onAnimationEnd() {
  // An animation end during the active spell must not set the timer anew, or the spell would be
  // prolonged.
  if (Active == 1) return;
  Active = 1;
  timer[kActiveTimer] = kActiveFrames;
  image_speed = 0;
  image_index = kChargedFrame;
}

void Obj_ThunderPort::onTimer(int n) {
  if (n != kActiveTimer) return;
  Active = 0;
  image_index = 0;
  image_speed = kChargeSpeed;
}

void Obj_ThunderPort::onDraw() {
  engine::World& w = world();
  auto& g = w.gfx();
  const int frames = imageNumber();
  // With 5 frames, an image_index of 2 gives 2 / 4 = 0.5, half the alpha span. A sprite of one
  // frame would divide by 0, so it counts as fully charged.
  const double charge = frames > 1 ? image_index / (frames - 1) : 1.0;
  // The precision belongs to the renderer, which other drawing shares, so it is put back after the
  // glow.
  const int precision = g.circlePrecision();
  g.setCirclePrecision(kGlowSegments);
  g.setColour(kThunderBlue);
  g.setAlpha(kGlowAlphaLow + kGlowAlphaSpan * charge);
  g.drawCircle(x, y, kGlowRadius, false);
  g.setAlpha(1);
  g.setCirclePrecision(precision);
  drawSelf();

  oParAvatar* robot = nearestAvatar(w, x, y);
  if (Active == 1 && robot && col::boxGap(w, *this, *robot) <= kReach) Attack = 1;
  if (Attack == 1 && robot) {
    // The struck position is copied, so the bolt goes on pointing there in later draws even when
    // the robot has moved or is gone.
    PointX = robot->x;
    PointY = robot->y;
    Attack = 0;
    time = kBoltFrames;
    Scr_BurnKill(w, *robot);
  }
  // The draw of the strike counts too: a time of 3 would show the bolt now and in the next two
  // draws.
  if (time > 0) {
    draw_lightning(w, x, y - kBoltRise, PointX, PointY, true, kThunderBlue);
    time -= 1;
  }
}

// ------------------------------------------------------------------ hyper laser

void Obj_HyperLaser::onCreate() {
  sprite_index = world().assets().sprite(kSprHyperLaser);
  image_speed = 0;
  Energy = 0;
  Attacking = 0;
  timer[kIdleTimer] = kIdleFrames;
  // The placed rotation is placement: it is known already.
  const double turned = std::fmod(std::fmod(image_angle.get(), 360.0) + 360.0, 360.0);
  const double quarters = turned / 90.0;
  if (std::fabs(quarters - std::round(quarters)) > 1e-9) {
    side_ = Side::None;
    world().log().warning("hazards.hyper_laser", "Obj_HyperLaser at (" + engine::numToText(x) + ", " +
                                                     engine::numToText(y) + ") turned by " +
                                                     engine::numToText(image_angle) +
                                                     " degrees: it has no beam off the right angles");
    return;
  }
  // An angle a hair below 360 passes the tolerance and rounds to 4 quarters, which % 4 brings back
  // to 0. The cast relies on Side's values counting quarter turns from 0.
  side_ = static_cast<Side>(static_cast<int>(std::round(quarters)) % 4);
  measure();
}

// Finds the beam's reach and stores its outer corner in PointX and PointY: one holds the beam's
// end, the other an edge of the band. Facing right, that is the end in x and the lower edge in y.
// What stands here when this runs is what counts, since the draw does not look for stoppers again.
void Obj_HyperLaser::measure() {
  engine::World& w = world();
  const auto stoppers = resolveKinds(w, kBeamStoppingKinds);
  const double h = kHalfBand;
  // The test rectangle widened to i px out of the face.
  auto blocked = [&](int i) {
    // The band is narrowed by a pixel on both long edges, so something that reaches no further
    // than the edge itself does not stop the beam.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    switch (side_) {
      case Side::Right: x1 = x + h; x2 = x + h + i; y1 = y - h + 1; y2 = y + h - 1; break;
      case Side::Up: x1 = x - h + 1; x2 = x + h - 1; y1 = y - h - i; y2 = y - h; break;
      case Side::Left: x1 = x - h - i; x2 = x - h; y1 = y - h + 1; y2 = y + h - 1; break;
      case Side::Down: x1 = x - h + 1; x2 = x + h - 1; y1 = y + h; y2 = y + h + i; break;
      case Side::None: return false;
    }
    for (engine::KindId k : stoppers)
      if (col::collisionRectangle(w, x1, y1, x2, y2, k, false, this)) return true;
    return false;
  };
  // The rectangle only grows, so the first i it meets something at is found by halving.
  int reach = kMaxReach;
  if (blocked(kMaxReach)) {
    // hi is known to be blocked, and whatever lies below lo is known to be clear. With a maximum
    // of 16 and a first hit at 5, the range goes 0..16, 0..8, 5..8, 5..6, 5..5. A reach of 0 means
    // something stands right at the face.
    int lo = 0, hi = kMaxReach;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (blocked(mid)) hi = mid; else lo = mid + 1;
    }
    reach = lo;
  }
  switch (side_) {
    case Side::Right: PointX = x + h + reach; PointY = y + h; break;
    case Side::Up: PointX = x + h; PointY = y - h - reach; break;
    case Side::Left: PointX = x - h - reach; PointY = y + h; break;
    case Side::Down: PointX = x + h; PointY = y + h + reach; break;
    case Side::None: break;
  }
}

void Obj_HyperLaser::onDraw() {
  // A timer below 0 has run out, and it stays so through warning and fire until fire() sets it
  // again. Attacking is tested after the warning may have set it, so the draw that fills Energy
  // also fires the first beam.
  if (side_ != Side::None && timer[kIdleTimer] < 0) {
    if (Attacking == 0) {
      drawWarning();
      if (Energy < kFullEnergy) Energy += kEnergyStep;
      if (Energy >= kFullEnergy) Attacking = 1;
    }
    if (Attacking == 1) fire();
  }
  drawBar();
  drawSelf();
}

void Obj_HyperLaser::drawWarning() {
  auto& g = world().gfx();
  const double h = kHalfBand;
  // m is what is still missing at each edge of the band. With h at 20 and a quarter of the energy,
  // m is 15 and the warning covers 5 px to either side of the axis; at full energy m is 0 and it
  // fills the band.
  const double m = std::max(0.0, h - Energy * h / kFullEnergy);
  g.setColour(kWarningBlue);
  // The opacity grows with Energy up to 1 / 1.3, about 0.77, so the warning stays fainter than the
  // beam at full strength.
  g.setAlpha(Energy / kFullEnergy / 1.3);
  switch (side_) {
    case Side::Right: g.drawRectangle(x + h, PointY - m, PointX, y - h + m, false); break;
    case Side::Up: g.drawRectangle(x + h - m, y - h, x - h + m, PointY, false); break;
    case Side::Left: g.drawRectangle(x - h, PointY - m, PointX, y - h + m, false); break;
    case Side::Down: g.drawRectangle(x + h - m, y + h, x - h + m, PointY, false); break;
    case Side::None: break;
  }
  g.setAlpha(1);
}

void Obj_HyperLaser::fire() {
  engine::World& w = world();
  auto& g = w.gfx();
  const double h = kHalfBand;
  // Below kFadeEnergy the beam fades in proportion, to 0.5 at half of it. Only the picture fades:
  // the kill test below runs until Energy is used up.
  const double alpha = Energy <= kFadeEnergy ? Energy / kFadeEnergy : 1.0;
  const double across = 2 * h;  // the emitter's band
  // This corner must lie across from (PointX, PointY) for the two to span the beam. Left and up
  // keep these values; right and down move one of them to their own face.
  double kx = x - h, ky = y - h;  // the kill rectangle's near corner
  switch (side_) {
    case Side::Right:
      g.drawSpriteStretched(kSprHyperBeam, 0, x + h, y - h, PointX - x - h, across, engine::gfx::kWhite, alpha);
      kx = x + h;
      break;
    case Side::Left:
      // The width equals the reach. With x at 100, h at 20 and a reach of 10, PointX is 70 and the
      // 10 px drawn from 71 end on the face at 80.
      g.drawSpriteStretched(kSprHyperBeam, 0, PointX + 1, y - h, x - PointX - h, across, engine::gfx::kWhite, alpha);
      break;
    case Side::Up:
      g.drawSpriteStretched(kSprHyperBeamTurned, 0, x - h, PointY + 1, across, y - PointY - h, engine::gfx::kWhite,
                            alpha);
      break;
    case Side::Down:
      g.drawSpriteStretched(kSprHyperBeamTurned, 0, x - h, y + h, across, PointY - y - h, engine::gfx::kWhite, alpha);
      ky = y + h;
      break;
    case Side::None: return;
  }
  if (oPlayer* robot = livingRobot(w)) {
    if (col::collisionRectangle(w, kx, ky, PointX, PointY, w.kinds().id<oPlayer>(), false, this))
      Scr_BurnKill(w, *robot, kHyperLaserDust);
  }
  Energy -= kEnergyStep;
  // Energy is set to exactly 0, so that the next warning starts from nothing and not from a
  // negative rest.
  if (Energy <= 0) {
    Energy = 0;
    timer[kIdleTimer] = kIdleFrames;
    Attacking = 0;
  }
}

// The bar sits on the side away from the beam, and shows Energy both filling during the warning
// and draining during the fire.
void Obj_HyperLaser::drawBar() {
  using engine::gfx::BarSide;
  auto& g = world().gfx();
  auto bar = [&](double x1, double y1, double x2, double y2, BarSide from) {
    g.drawHealthbar(x1, y1, x2, y2, Energy, engine::gfx::kBlack, engine::gfx::kWhite, kBarFull, from, true, false);
  };
  switch (side_) {
    case Side::Right: bar(x - 28, y - 28, x - 18, y + 28, BarSide::Bottom); break;
    case Side::Up: bar(x - 28, y + 16, x + 28, y + 28, BarSide::Left); break;
    case Side::Left: bar(x + 16, y - 28, x + 28, y + 28, BarSide::Bottom); break;
    case Side::Down: bar(x - 28, y - 16, x + 28, y - 28, BarSide::Left); break;
    case Side::None: break;
  }
}

// ------------------------------------------------------------------ registration

void registerLasers(engine::World& world) {
  // None of the three is entered among the robot's deadly contacts here; their kills are the calls
  // made in their draw events.
  auto& k = world.kinds();
  k.add<Obj_Laser>("Obj_Laser");
  k.add<Obj_ThunderPort>("Obj_ThunderPort");
  k.add<Obj_HyperLaser>("Obj_HyperLaser");
  k.rightAnglesOnly<Obj_HyperLaser>();
}

}  // namespace quorvel
