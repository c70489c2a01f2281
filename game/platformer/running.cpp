/*
 * Turns held direction keys into a horizontal speed and walks an instance along the ground by it,
 * pixel by pixel. The sticking flag set by wallCling makes runOnControls ignore a lone direction
 * key. The caller keeps the flags and the speed between calls.
 */
#include "game/platformer/running.h"

#include <cmath>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "game/platformer/movement.h"
#include "game/platformer/push_block.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

bool wallCling(bool onGround, bool cLeft, bool cRight, bool kLeft, bool kRight, bool& canStick, bool& sticking) {
  if ((!cLeft && !cRight) || onGround) {
    canStick = true;
    sticking = false;
  }
  // Pressing away from the wall sticks once per contact: canStick stays false until the wall is
  // left or the ground reached.
  if (((kRight && cLeft) || (kLeft && cRight)) && canStick && !onGround) {
    sticking = true;
    canStick = false;
    return true;
  }
  return false;
}

int runOnControls(double& h, bool kLeft, bool kRight, bool sticking, double accel, double fric, double maxH) {
  int took = 0;
  if (kLeft && !kRight && !sticking) {
    // A turn brakes and accelerates in one call: h 3 with fric 1 and accel 0.5 becomes 2, then
    // 1.5.
    if (h > 0) h = Approach(h, 0, fric);
    h = Approach(h, -maxH, accel);
    took = -1;
  }
  if (kRight && !kLeft && !sticking) {
    if (h < 0) h = Approach(h, 0, fric);
    h = Approach(h, maxH, accel);
    took = 1;
  }
  // With both keys held h stays as it is, without friction.
  if (!kLeft && !kRight) h = Approach(h, 0, fric);
  return took;
}

int moveAlongGround(engine::World& w, engine::Instance& self, double& h, double down) {
  int moved = 0;
  // A fraction costs a whole pixel: h 2.5 tries three.
  for (int i = 0; i < std::fabs(h); ++i) {
    const double s = engine::sign(h);
    const double ax = self.x + s;
    bool blocked = col::placeMeeting<oParSolid>(w, self, ax, self.y);
    if (blocked) {
      if (!col::placeMeeting<oParSolid>(w, self, ax, self.y - down)) {
        self.y -= down;  // step up
        blocked = false;
      }
    } else if (!col::placeMeeting<oParSolid>(w, self, ax, self.y + down) &&
               col::placeMeeting<oParSolid>(w, self, ax, self.y + 2 * down)) {
      // Only a drop of exactly one pixel is followed; over a deeper one y stays.
      self.y += down;  // step down
    }
    if (!blocked) {
      self.x = ax;
      ++moved;
      continue;
    }
    // Against a push block the walker keeps its own h, so the next call can push again.
    if (auto* block = col::instancePlace<oPushBlock>(w, self, ax, self.y)) block->h = h;
    else h = 0;
    break;
  }
  return moved;
}

}  // namespace quorvel
