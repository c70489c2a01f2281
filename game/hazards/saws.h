#pragma once
// Saws, spikes and lava: the kinds that cut, impale and burn on touch.
//
// Rules:
// - None of them looks for the robot: each is deadly through the robot's own contact rules (saws
//   and spikes crush, lava burns). A saw keeps moving while no robot exists.
// - A saw reads its room parameters only from its start timer on (2 frames after its creation):
//   Mode, Direction and Speed once then; R and Angle at every end step; Direction, p1 and p2 at
//   every draw; Mode again at every touch of a saw marker.
// - Mode "" is a static saw; "Move" with Direction "H" or "V" runs along that axis at Speed,
//   first sense drawn from the play stream, and turns back at the saw markers; "Circle" circles
//   its placed point at R px, Angle degrees a frame (positive counter-clockwise). Every saw spins
//   15 degrees a frame whatever it does: its picture turns, its round shape need not.
// - A line saw placed overlapping a marker and sent toward the marker's centre turns back there
//   and then; one sent away from it runs out of it. Either way it stays on its run.
// - A circle saw's first end step finds it on its centre, whose bearing counts as 0: it is put at
//   bearing Angle, then advances by Angle every frame.
// - A saw and a push block that touch both shatter, in the same frame, whichever of the two the
//   contact phase visits first: the saw handles the pair (the block only burns in lava itself).
// - Once started, a moving saw draws its track under itself, 5 px wide: a brown line to its
//   centre for a circle saw, a grey line between p1 and p2 (in either order) on its own axis for
//   a line saw.
// - Popping spikes and lava start on a random frame; popping spikes redraw their frame speed at
//   the end of every cycle so that neighbours drift apart.
// - A placed saw must be given Mode; with "Move" its Direction; with "H" or "V" Speed, p1 and p2;
//   with "Circle" R and Angle. A room that leaves one out or gives a value outside its set is
//   refused at load.
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

// Static spikes: no behaviour of their own; they also stop rays and sight lines.
class Obj_Pinchos : public engine::Instance {
 public:
  void onCreate() override;
};

// Popping spikes: they animate, and their deadly reach is the mask of the frame they show.
class Obj_PinchosSalir : public engine::Instance {
 public:
  static constexpr double kFrameSpeed = 0.18;     // frames per game frame at creation
  static constexpr double kFrameSpeedLow = 0.18;  // the range redrawn at every cycle's end
  static constexpr double kFrameSpeedHigh = 0.22;
  void onCreate() override;
  void onAnimationEnd() override;
};

// Lava: a burning surface that animates slowly.
class Obj_LavaUP : public engine::Instance {
 public:
  static constexpr double kFrameSpeed = 0.05;  // frames per game frame
  void onCreate() override;
};

// A marker at either end of a line saw's run; the saw turns back on touching it. Harmless.
class Obj_SierraCollider : public engine::Instance {
 public:
  void onCreate() override;
};

// What a saw's Mode and Direction say, inside the code.
enum class SawMotion { Static, Horizontal, Vertical, Circle };

inline constexpr std::string_view kSawModeStatic = "";
inline constexpr std::string_view kSawModeMove = "Move";
inline constexpr std::string_view kSawDirectionH = "H";
inline constexpr std::string_view kSawDirectionV = "V";
inline constexpr std::string_view kSawDirectionCircle = "Circle";

// The motion a Mode and Direction give: anything but "Move" is static, and "Move" with a
// Direction outside "H", "V" and "Circle" too (a room giving one is refused at load).
SawMotion sawMotion(std::string_view mode, std::string_view direction);

// The spinning saw.
class Obj_Sierra : public engine::Instance {
 public:
  enum Timer { kStartTimer = 0 };
  static constexpr double kStartDelay = 2;      // frames: the room's parameters come after create
  static constexpr double kSpinStep = 15;       // degrees a frame, counter-clockwise
  static constexpr double kTrackWidth = 5;      // px
  static constexpr double kFragmentSpread = 8;  // px either side of x for the fragments
  static constexpr double kFragmentDepth = 10;

  void onCreate() override;
  void onTimer(int n) override;
  void onBeginStep() override;
  void onEndStep() override;
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
  void onDraw() override;

  // Breaks into fragments (8/4/3/0 by the particle setting) and is gone.
  void shatter();

  std::string Mode;       // "" static, "Move" moving; no default, the room gives it
  std::string Direction;  // "H", "V" or "Circle"; given with "Move"
  double Speed = 0;       // px per frame, a line saw's speed; given with "H" and "V"
  double p1 = 0, p2 = 0;  // room px: the track's ends (y with "V", x with "H"); they do not limit it
  double R = 0;           // px, a circle saw's radius; given with "Circle"
  double Angle = 0;       // degrees per frame, signed (positive counter-clockwise); given with "Circle"
  double originX = 0, originY = 0;  // room px, a circle saw's centre: the placed position
  double CircularMove = 0;          // 1 once a circle saw has started
  double CheckDraw = 0;             // 1 once a moving saw has started: its track is drawn
  double spin = 0;                  // degrees, 0 to 360: how far its picture has turned

 private:
  // Whether its motion points at the marker's centre (along its axis: the other speed is 0).
  bool headingInto(engine::Instance& marker);

  engine::KindId colliderKind_ = engine::kNoKind, pushBlockKind_ = engine::kNoKind;
};

// Registers the kinds above (parents first), their parameters and block checks, and the deadly
// ones among the robot's contacts.
void registerSawsSpikesAndLava(engine::World& world);

}  // namespace quorvel
