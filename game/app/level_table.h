#pragma once
// The table of the level rooms for docs/levels.md: per level, its parameter blocks by kind as
// the room holds them against the level manifest, and its recording's time against the gold
// time and the medal limits, each recording replayed headless through the real game.
//
// Rules:
// - A room's configured instances are those with a parameter block; they are counted by what the
//   block makes of them (a static, line or circle saw, a direction-only turret or crawler, ...).
// - The time is the level clock when the replay leaves the room; a recording that does not reach
//   the door shows "does not finish".
// - The text is the same on every run for the same content: the docs file is compared with it.
#include <string>

namespace quorvel {

// The whole docs/levels.md text for the content folder; saveDir is a scratch folder for the runs.
std::string levelTableText(const std::string& contentDir, const std::string& saveDir);

}  // namespace quorvel
