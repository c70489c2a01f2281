// The robot's controls through a binding: the single player's keys and first gamepad by default,
// any other keys and pad when told, and then nothing of the default.
#include "game/platformer/controls.h"
#include "game/platformer/slots.h"

#include <gtest/gtest.h>

#include "engine/input/keys.h"
#include "player_fixture.h"

namespace {

namespace key = engine::input::key;
using engine::input::PadAxis;
using engine::input::PadButton;
using player_test::PlayerWorld;
using quorvel::ControlBinding;
using quorvel::oPlayer;

ControlBinding secondPlayer() { return player_test::secondPlayerBinding(); }

// A robot of slot 2, which plays with binding b.
oPlayer* standingWith(PlayerWorld& w, const ControlBinding& b) {
  w.enterRoom(4000, 1000);
  w.floor(0, 3968, 320);
  quorvel::playerSlots(w).joinLocal(2, b);
  oPlayer* p = w.robot(400, 312);
  p->slot = 2;
  w.step();
  return p;
}

TEST(PlayerControls, ASecondBindingDrivesTheRobotAndTheDefaultOneNoLonger) {
  PlayerWorld w;
  oPlayer* p = standingWith(w, secondPlayer());

  // The single player's keys and pad do nothing.
  w.in.hold(key::Right);
  w.in.hold(key::D);
  w.in.connectPad(0);
  w.in.holdPad(0, PadButton::Face1);
  w.in.setAxis(0, PadAxis::LeftX, -1);
  w.stepN(3);
  EXPECT_FALSE(p->kRight || p->kLeft || p->kJump || p->kJumpHold);
  EXPECT_EQ(p->h, 0);
  EXPECT_EQ(p->state, oPlayer::IDLE);
  w.in.tap(key::R);
  w.step();
  ASSERT_NE(w.robotOrNull(), nullptr) << "R is not this binding's self-destruct key";
  w.in.releaseAll();

  // Its own keys run it, and its own pad jumps it.
  w.in.hold(key::L);
  w.stepN(2);
  EXPECT_TRUE(p->kRight);
  EXPECT_EQ(p->h, 2);
  EXPECT_EQ(p->state, oPlayer::RUN);
  w.in.connectPad(1);
  w.in.holdPad(1, PadButton::Face1);
  w.step();
  EXPECT_TRUE(p->kJump && p->kJumpHold);
  EXPECT_EQ(p->state, oPlayer::JUMP);
  EXPECT_EQ(p->v, -p->jumpHeight);
}

TEST(PlayerControls, ReadThroughABinding) {
  struct Case {
    const char* what;
    ControlBinding binding;
    int heldKey;             // key::None for none
    int pad;                 // the connected pad, quorvel::kNoPad for none
    double stick;            // its left stick
    bool left, right, jumpHold;
  } cases[] = {
      {"default: the stick past the sensitivity", {}, key::None, 0, -0.6, true, false, false},
      {"default: the stick within it", {}, key::None, 0, 0.4, false, false, false},
      {"default: Space jumps", {}, key::Space, quorvel::kNoPad, 0, false, false, true},
      {"default: the second pad is not read", {}, key::None, 1, 0.9, false, false, false},
      {"no pad: the stick is not read", [] { ControlBinding b; b.pad = quorvel::kNoPad; return b; }(), key::None, 0,
       -0.9, false, false, false},
      {"no jump keys: Space does nothing", [] { ControlBinding b; b.jump = {}; return b; }(), key::Space,
       quorvel::kNoPad, 0, false, false, false},
      {"the second player's right key", secondPlayer(), key::L, quorvel::kNoPad, 0, false, true, false},
      {"the second player's pad", secondPlayer(), key::None, 1, 0.9, false, true, false},
  };
  for (const Case& c : cases) {
    engine::input::InputState in;
    engine::input::KeySet held;
    if (c.heldKey != key::None) held.set(static_cast<std::size_t>(c.heldKey));
    in.setHeld(held);
    if (c.pad != quorvel::kNoPad) {
      in.pads[static_cast<std::size_t>(c.pad)].connected = true;
      in.pads[static_cast<std::size_t>(c.pad)].axes[static_cast<std::size_t>(PadAxis::LeftX)] = c.stick;
    }
    const quorvel::ControlState s = quorvel::readControls(in, c.binding, 0.5);
    EXPECT_EQ(s.left, c.left) << c.what;
    EXPECT_EQ(s.right, c.right) << c.what;
    EXPECT_EQ(s.jumpHold, c.jumpHold) << c.what;
  }
}

}  // namespace
