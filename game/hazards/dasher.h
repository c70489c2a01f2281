#pragma once
// The dasher and the orb spinner with its orbs: enemies whose motion is fixed by where they stand
// and what the room gives them.
//
// Rules:
// - The dasher waits 30 frames after its creation, then runs along its heading (its built-in
//   direction: 0 right, 90 up, 180 left, 270 down) at InitialSpeed. It closes the last gap to a
//   wall one pixel a frame, and on touching the wall it waits ChangeTime frames and turns by
//   AngleJump (90 counter-clockwise, -90 clockwise, 180 or -180 back the way it came).
// - Its walls are the solid terrain alone; its heading is read at every step while it runs,
//   InitialSpeed whenever its wait ends, ChangeTime and AngleJump at each wall.
// - It stands only at right angles. A heading, speed, wait or turn the room gives outside what
//   the levels use is a warning in the log (once per dasher) and a safe fallback: the heading is
//   taken to the nearest right angle, a speed of 0 or less leaves it standing, a wait below one
//   frame is one frame, an unknown turn reverses it.
// - The spinner never moves; at creation it picks one turn speed for its four orbs (the play
//   stream), which stay 90 degrees apart and circle it on a radius that swells from 10 to 160 px
//   and shrinks back to 9.5 px, again and again.
// - The dasher, the spinner and every orb test for the robot at every step and crush it on touch.
//   None of them reacts to the robot's absence, and the culling keeps all three running.
#include "engine/core/world.h"

namespace quorvel {

// The dasher: a block that runs from wall to wall.
class Obj_Enemy5 : public engine::Instance {
 public:
  static constexpr double kFirstWait = 30;  // frames from creation to the first run
  static constexpr double kCloseStep = 1;   // px a frame over the last gap to a wall

  enum Timer { kWaitTimer = 0 };  // the wait is over: run

  // The heading after a wall: 90 or -90 turn it by that much (wrapped into 0..270), 180 or -180
  // reverse it. Any other turn reverses it too (the fallback of a bad AngleJump).
  static double turnedHeading(double heading, double angleJump);
  // The frame the dasher shows: 0 waiting; running 1 right, 2 up, 3 left, 4 down.
  static int frameFor(bool running, double heading);

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
  void onDraw() override;

  // --- room parameters ---
  double InitialSpeed = 0;  // px per frame, the run speed; the room must give it
  double ChangeTime = 0;    // frames waited at a wall; the room must give it
  double AngleJump = 180;   // degrees turned at a wall: 90, -90, 180 or -180; the room must give it
  // --- state ---
  double MovSpeed = 0;   // px per frame of the present run, InitialSpeed at each start
  bool moving = false;   // running (not waiting)

 private:
  // The heading as a right angle, warning once when the room gave another.
  double heading();
  void warnOnce(const char* code, const std::string& what);
  bool warned_ = false;
};

// The orb spinner: a still body whose four orbs circle it.
class Obj_Enemy6 : public engine::Instance {
 public:
  static constexpr double kImageSpeed = 0.25;
  static constexpr double kOrbDepth = -86;
  static constexpr double kTurnSpeed = 1.2;  // degrees a frame, either way

  void onCreate() override;
  void onStep() override;

  double RadioDeLasBolas = 10;        // px, the orbs' base radius
  double RadioMaximo = 150;           // px, the largest growth of the radius
  double VelocidadDeLasBolas = 1.2;   // degrees a frame, -1.2 or 1.2, drawn at creation
  int NumeroDeBolas = 4;              // orbs made at creation
  double CrecimientoAngulo = 0.5;     // px a frame of radius growth
};

// One orb of a spinner.
class Obj_Enemy6_Orb : public engine::Instance {
 public:
  static constexpr double kImageSpeed = 0.3;

  void onCreate() override;
  void onStep() override;

  double Radius = 10;           // px, the base radius
  double VelocidadGiro = 0;     // degrees a frame turned round the spinner
  double AngleStart = 0;        // degrees, its place in the ring
  double MaxAngle = 150;        // px, the largest growth of the radius
  double RadiusGrowSpeed = 0.5; // px a frame of growth or shrinking
  engine::InstanceId Lanzador = engine::kNoone;  // its spinner
  double angle = 0;             // degrees turned so far
  double anglegrow = 0;         // px grown so far
  bool Grow = true;             // growing (else shrinking)
  double CurrentAngle = 0;      // px from the spinner this step (a distance, despite the name)
};

// Registers the kinds above with the dasher's room fields.
void registerDasherAndOrbSpinner(engine::World& world);

}  // namespace quorvel
