#pragma once
// Obj_Controller: runs one visit to a level room "Room_C<chapter>_Lvl<level>". One is placed in
// every level room; it ends with the room.
//   level start  (its room-start, once the room's placed instances exist): publishes the chapter
//                and level, starts the chapter music, thins the decorations, prepares the mode
//                (Hardcore: no checkpoints; Mirror: the overlay; TimeTrial: a countdown), culls
//   step         in this order: the 75-px view trigger, the clock, the time-up kill, the pause
//   timers       0 the culling pass, 1 the on-screen keys' fade, 10 the Hardcore restart,
//                11 the time-up restart
//   draw         the HUD and the end-of-level messages in room space, drawn after the mirror
//                overlay so that they read unmirrored; the phone keys on the interface layer
// The culling (ActivateAroundView) keeps only the part of the room near the view running; the
// kinds of kAlwaysActiveKinds run wherever they stand.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace quorvel {

// The room name less its "Room_" prefix ("C3_Lvl7"); the name itself when it has no such prefix.
std::string levelKeyOfRoom(std::string_view roomName);

// The HUD's clock text: hours bare, minutes and seconds each with a leading "0" below 10 (decided
// on the unrounded value), a fraction of a second with two decimals: "1:05:03.25", "0:12:45".
std::string clockText(double hours, double minutes, double seconds);

// The clock a countdown starts from: the whole hours, minutes and seconds of an allowance in
// seconds, its fraction of a second dropped (43.75 s: 0:00:43; 60.375 s: 0:01:00).
struct ClockParts {
  int hours = 0, minutes = 0;
  double seconds = 0;
};
ClockParts countdownStart(double allowanceSeconds);

// How many of n decorations the decoration setting removes at level start: 3 none, 2 a quarter,
// 1 two thirds, 0 all, anything else none; a count ending in one half rounds up.
int decorationsToRemove(double setting, int n);

// The backdrop of a level room: its background colour (the chapter's) as a gradient, darker at the
// top and lighter toward the floor, with one slow row of far shapes in a darker shade, of the
// chapter's own style.
engine::Backdrop chapterBackdrop(int backgroundColour, int chapter);

class Obj_Controller : public engine::Instance {
 public:
  // Drawn after the mirror overlay (-200009), so the HUD is never mirrored.
  static constexpr double kDepth = -200010;
  static constexpr double kCullMargin = 300;      // px round the view that stay running
  static constexpr double kViewTrigger = 75;      // px the view moves before a new culling pass
  static constexpr double kCullPeriodSeconds = 5;
  static constexpr double kKeysFadeDelaySeconds = 1.2;
  static constexpr double kHardcoreRestartSeconds = 3;
  static constexpr double kTimeUpRestartSeconds = 2.5;
  static constexpr double kVKMargin = 5;         // px of the interface layer
  static constexpr double kVKFadedAlpha = 0.35;
  static constexpr double kVKFadeStep = 0.02;    // opacity per frame
  enum Timer {
    kCullTimer = 0,             // the periodic culling pass
    kKeysFadeTimer = 1,         // the on-screen keys start fading once it has run out
    kHardcoreRestartTimer = 10, // a Hardcore death: the room restarts, "YOU DIED" meanwhile
    kTimeUpRestartTimer = 11,   // the time is up: the room restarts, "TIME UP" meanwhile
  };

  // --- operations other objects run ---
  // User event 0: freezes everything more than 300 px outside the view (not the controller)
  // and wakes what is inside it, and every instance of the always-active kinds.
  void ActivateAroundView();
  // Wakes, besides, what a view centred on (x, y) would keep running: the respawn brings the
  // robot back before the view has moved to it, and the ground there must not be asleep.
  void WakeAround(double x, double y);
  // User event 1 (phones): the four on-screen keys as touch regions of their key codes.
  void CreateVirtualKeys();
  // The level start; the room-start event runs it once per visit.
  void levelStart();
  // Whether "YOU DIED" shows: while the Hardcore restart runs.
  bool showsDeathMessage() const { return timer[kHardcoreRestartTimer] >= 0; }
  // The clock in seconds (hours, minutes and seconds together).
  double clockValue() const;
  // The time this visit has taken as the records and the pause menu show it: the clock counting
  // up; in "TimeTrial" the countdown's whole-second start minus the time left.
  double timeTaken();

  void onCreate() override;
  void onRoomStart() override;
  void onStep() override;
  void onTimer(int n) override;
  void onDraw() override;
  void onDrawGui() override;

  // --- clock ---
  double seconds = 0;  // seconds part, in steps of one frame's share of a second
  int minutes = 0;     // counting down it reads 60 after an hour was borrowed
  int hours = 0;
  int Count = 1;       // 1 while the clock runs; 0 after the time up or a Hardcore death
  int count_up = 1;    // 1 counting up from 0; 0 counting down ("TimeTrial")
  // --- this visit ---
  int Deaths = 0;            // deaths so far; each death marker adds one
  std::string PhraseDead;    // the Hardcore taunt the death marker writes
  std::string TheChap;       // character 7 of the room name: the chapter digit
  std::string TheLvl;        // characters 12 and 13: the level number
  // --- culling ---
  double LastcamX = -1, LastcamY = -1;  // the view at the last pass; -1 before the first
  double OptimizarTime = 150;           // frames between passes (5 s at the room speed)
  // --- on-screen keys (phones) ---
  double VK_Alpha = 1;     // opacity of the drawn keys, 1 down to 0.35
  double VKMargin = kVKMargin;
  int VK_Up = -1, VK_Left = -1, VK_Right = -1, VK_Pause = -1;  // touch-region handles, -1 none

 private:
  void runClock();
  void timeUpKill();
  bool pauseAsked();
  void openPause();
  void deleteVirtualKeys();
  void drawHud();
  void drawMessages();
  bool started_ = false;
  bool nextLevelRead_ = false;  // the room the door leads to has been read ahead
  std::vector<engine::KindId> alwaysActive_;  // kAlwaysActiveKinds as registered, resolved once
};

// Registers the level controller's field table (its kind is registered with the core's) and the
// level's own kinds: the doors, the screws and the mirror overlay. After the robot.
void registerLevelKinds(engine::World& w);

}  // namespace quorvel
