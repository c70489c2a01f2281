#include "game/platformer/controller.h"

#include "game/platformer/kind_lists.h"

namespace quorvel {

namespace {
constexpr double kCullPeriodSeconds = 5;
}  // namespace

void Obj_Controller::onCreate() { OptimizarTime = kCullPeriodSeconds * world().roomSpeed; }

void Obj_Controller::onTimer(int n) {
  if (n == kHardcoreRestartTimer || n == kTimeUpRestartTimer) world().restartRoom();
}

void Obj_Controller::ActivateAroundView() {
  engine::World& w = world();
  const engine::View& v = w.view();
  const double left = v.x - kCullMargin, top = v.y - kCullMargin;
  const double width = v.w + 2 * kCullMargin, height = v.h + 2 * kCullMargin;
  w.deactivateRegion(left, top, width, height, false, this);
  w.activateRegion(left, top, width, height, true);
  for (engine::KindId k : resolveKinds(w, kAlwaysActiveKinds)) w.activateKind(k);
  LastcamX = v.x;
  LastcamY = v.y;
}

void registerController(engine::World& w) {
  w.kinds().add<Obj_Controller>("Obj_Controller");
}

}  // namespace quorvel
