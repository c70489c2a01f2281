#pragma once
// Level records: best times, fewest deaths and medals per mode and level, the gold-time table
// and the clock text that menus and the pause menu show times in.
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

// The gold time of a level key in seconds; 1 (and an info line) for a key outside the table.
double Scr_GetGoldTimes(engine::World& w, std::string_view levelKey);

// A "TimeTrial" countdown starts from the whole seconds of the allowance, 1.75 x the gold time.
inline constexpr double kTimeTrialAllowanceFactor = 1.75;
double timeTrialAllowance(engine::World& w, std::string_view levelKey);
double timeTrialCountdownStart(engine::World& w, std::string_view levelKey);
// The time a "TimeTrial" run has taken: the countdown's start minus the time left.
double timeTrialTimeUsed(engine::World& w, std::string_view levelKey, double timeLeft);

// The level clock's value in seconds.
inline double clockSeconds(double hours, double minutes, double seconds) { return seconds + 60 * minutes + 3600 * hours; }

// The three updates the level exit runs, in this order, for the current mode. `clockValue` is the
// level clock in seconds (in "TimeTrial" the time left); `deaths` the deaths of this visit.
void Scr_HighScore_Time(engine::World& w, std::string_view levelKey, std::string_view mode, double clockValue);
// Not for "Hardcore", which keeps no death records (a call in that mode changes nothing).
void Scr_HighScore_Deaths(engine::World& w, std::string_view levelKey, std::string_view mode, double deaths);
void Scr_MedalEvalutionSystem(engine::World& w, std::string_view levelKey, std::string_view mode);

// "HH:MM:SS.hh" of a time in seconds, rounded to the hundredth (a half rounds up); "???" for -1
// and for anything that is not a time (negative, not finite, absurdly large).
std::string Scr_SecondsToCronoText(double seconds);

}  // namespace quorvel
