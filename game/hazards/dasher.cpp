#include "game/hazards/dasher.h"

#include <cmath>
#include <string>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "game/hazards/conventions.h"
#include "game/platformer/player.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
constexpr const char* kSprDasher = "Spr_Enemy5";
constexpr const char* kSprSpinner = "Spr_Enemy6";
constexpr const char* kSprOrb = "Spr_Enemy6_Orb";

// Crushes the robot when self's mask touches it where self stands.
void crushOnTouch(engine::Instance& self) {
  engine::World& w = self.world();
  if (auto* robot = col::instancePlace<oPlayer>(w, self, self.x, self.y)) Scr_CrushKill(w, *robot);
}

// The unit step of a right-angle heading (y grows downward).
struct Step {
  int dx = 0, dy = 0;
};
Step stepOf(double heading) {
  switch (static_cast<int>(heading)) {
    case 90: return {0, -1};
    case 180: return {-1, 0};
    case 270: return {0, 1};
    default: return {1, 0};
  }
}

// The nearest of 0, 90, 180, 270 to any angle.
double nearestRightAngle(double a) {
  const double q = std::round(std::fmod(std::fmod(a, 360.0) + 360.0, 360.0) / 90.0);
  return std::fmod(q * 90.0, 360.0);
}

bool isRightAngle(double a) { return engine::realEq(a, 0) || engine::realEq(a, 90) || engine::realEq(a, 180) || engine::realEq(a, 270); }
}  // namespace

// --- dasher ---

double Obj_Enemy5::turnedHeading(double heading, double angleJump) {
  if (engine::realEq(angleJump, 90) || engine::realEq(angleJump, -90)) {
    double h = heading + angleJump;
    if (h >= 360) h = 0;
    if (h < 0) h = 270;
    return h;
  }
  // 180, -180 (and the fallback of any other turn): back the way it came.
  return std::fmod(heading + 180, 360);
}

int Obj_Enemy5::frameFor(bool running, double heading) {
  if (!running) return 0;
  switch (static_cast<int>(heading)) {
    case 90: return 2;
    case 180: return 3;
    case 270: return 4;
    default: return 1;
  }
}

void Obj_Enemy5::onCreate() {
  sprite_index = world().assets().sprite(kSprDasher);
  image_index = 0;
  image_speed = 0;
  moving = false;
  timer[kWaitTimer] = kFirstWait;
}

void Obj_Enemy5::warnOnce(const char* code, const std::string& what) {
  if (warned_) return;
  warned_ = true;
  world().log().warning(code, "dasher at (" + engine::numToText(xstart) + ", " + engine::numToText(ystart) + ") in " +
                                  world().roomName() + " " + what);
}

double Obj_Enemy5::heading() {
  const double d = direction();
  if (isRightAngle(d)) return std::round(d);
  const double fixed = nearestRightAngle(d);
  warnOnce("dasher.bad_direction", "has direction " + engine::numToText(d) + ": it runs at " +
                                       engine::numToText(fixed) + " instead");
  setDirection(fixed);
  return fixed;
}

void Obj_Enemy5::onTimer(int n) {
  if (n != kWaitTimer) return;
  if (!(InitialSpeed > 0)) {
    // A speed of 0 or less (or none at all) would stall it or send it backward through a wall.
    warnOnce("dasher.bad_speed", "has InitialSpeed " + engine::numToText(InitialSpeed) + ": it stands still");
    moving = false;
    return;
  }
  moving = true;
  MovSpeed = InitialSpeed;
}

void Obj_Enemy5::onStep() {
  engine::World& w = world();
  if (moving) {
    const double h = heading();
    const Step s = stepOf(h);
    const engine::KindId solid = w.kinds().id<oParSolid>();
    const bool blocked = col::placeMeeting(w, *this, x + s.dx * MovSpeed, y + s.dy * MovSpeed, solid);
    const bool contact = col::placeMeeting(w, *this, x + s.dx * kCloseStep, y + s.dy * kCloseStep, solid);
    if (!blocked) {
      x += s.dx * MovSpeed;
      y += s.dy * MovSpeed;
    } else if (!contact) {
      x += s.dx * kCloseStep;
      y += s.dy * kCloseStep;
    } else {
      double wait = ChangeTime;
      if (!(wait >= 1)) {
        // A wait that never runs out (0 is no wait at all for a timer) would freeze it for good.
        warnOnce("dasher.bad_wait", "has ChangeTime " + engine::numToText(ChangeTime) + ": it waits 1 frame");
        wait = 1;
      }
      const bool known = engine::realEq(AngleJump, 90) || engine::realEq(AngleJump, -90) ||
                         engine::realEq(AngleJump, 180) || engine::realEq(AngleJump, -180);
      if (!known) warnOnce("dasher.bad_turn", "has AngleJump " + engine::numToText(AngleJump) + ": it turns back");
      timer[kWaitTimer] = wait;
      moving = false;
      setDirection(turnedHeading(h, AngleJump));
    }
  }
  crushOnTouch(*this);
}

void Obj_Enemy5::onDraw() {
  image_index = frameFor(moving, direction());
  drawSelf();
}

// --- orb spinner ---

void Obj_Enemy6::onCreate() {
  engine::World& w = world();
  sprite_index = w.assets().sprite(kSprSpinner);
  image_speed = kImageSpeed;
  VelocidadDeLasBolas = w.playRng().irandom(1) == 0 ? -kTurnSpeed : kTurnSpeed;
  for (int i = 0; i < NumeroDeBolas; ++i) {
    auto* orb = w.create<Obj_Enemy6_Orb>(x, y);
    if (!orb) continue;
    orb->depth = kOrbDepth;
    orb->Radius = RadioDeLasBolas;
    orb->VelocidadGiro = VelocidadDeLasBolas;
    orb->AngleStart = 90 + 90 * i;
    orb->MaxAngle = RadioMaximo;
    orb->RadiusGrowSpeed = CrecimientoAngulo;
    orb->Lanzador = id();
  }
}

void Obj_Enemy6::onStep() { crushOnTouch(*this); }

void Obj_Enemy6_Orb::onCreate() {
  sprite_index = world().assets().sprite(kSprOrb);
  image_speed = kImageSpeed;
}

void Obj_Enemy6_Orb::onStep() {
  engine::World& w = world();
  CurrentAngle = Radius + anglegrow;
  // Without its spinner (removed by some room's code) it keeps its last place.
  if (const engine::Instance* spinner = w.find(Lanzador)) {
    x = spinner->x + engine::lengthdirX(CurrentAngle, angle + AngleStart);
    y = spinner->y + engine::lengthdirY(CurrentAngle, angle + AngleStart);
  }
  if (Grow) {
    if (anglegrow < MaxAngle) anglegrow += RadiusGrowSpeed;
    else Grow = false;
  } else {
    if (CurrentAngle >= Radius) anglegrow -= RadiusGrowSpeed;
    else Grow = true;
  }
  angle += VelocidadGiro;
  crushOnTouch(*this);
}

void registerDasherAndOrbSpinner(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Enemy5>("Obj_Enemy5");
  k.requiredField("InitialSpeed", &Obj_Enemy5::InitialSpeed);
  k.requiredField("ChangeTime", &Obj_Enemy5::ChangeTime);
  k.requiredField("AngleJump", &Obj_Enemy5::AngleJump);
  k.field("MovSpeed", &Obj_Enemy5::MovSpeed);
  k.rightAnglesOnly<Obj_Enemy5>();
  k.add<Obj_Enemy6>("Obj_Enemy6");
  k.add<Obj_Enemy6_Orb>("Obj_Enemy6_Orb");
}

}  // namespace quorvel
