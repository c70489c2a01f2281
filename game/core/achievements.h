#pragma once
// Achievements and leaderboards. The game keeps no record of what it has reported: every pass
// derives the achievements and the four scores from the save map and sends them again.
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/services/services.h"

namespace quorvel {

// The service's identifier of an achievement; platform "Steam" or "GooglePlay". "" for a
// combination the table does not hold. The chapter types ignore the grade.
std::string Scr_Achievement_GetIDs(std::string_view platform, std::string_view type, std::string_view grade);

// The store counts as up when it is initialised, its statistics are ready, its overlay is on and
// it runs for this game's application id.
bool SteamUp(engine::services::Services& svc);

// Grants one achievement on the platform's service.
void Scr_Achievement_Send(engine::services::Services& svc, engine::Log& log, std::string_view type,
                          std::string_view grade);

// One pass of the periodic upload, as the game-wide controller's timer runs it: in `room`, with
// the statistics and progress of `save`. Nothing is sent off line or in the first room.
void Scr_AchievementPass(engine::services::Services& svc, engine::Log& log, std::string_view room,
                         const engine::ValueMap& save);

}  // namespace quorvel
