/*
 * Works out from the save map which achievements are due and sends them, with the leaderboard
 * scores, to the platform's service. Scr_AchievementPass is the entry point: it stops early when
 * the service is not up, compares the totals with the grade thresholds, then walks the modes and
 * chapters. Each hit goes through Scr_Achievement_Send, which looks up the identifier in the build
 * table. No state is kept between calls.
 */
#include "game/core/achievements.h"

#include "game/core/build_settings.h"
#include "game/core/save_keys.h"

namespace quorvel {

namespace {

using engine::services::PlatformKind;
using engine::services::Services;

// These words are the front half of the chapter types in kAchievementIds, so their spelling must
// match the table.
constexpr const char* kModes[] = {"Story", "TimeTrial", "Hardcore", "Mirror"};

bool isChapterType(std::string_view type) { return type != "Jumps" && type != "Deaths"; }

}  // namespace

std::string Scr_Achievement_GetIDs(std::string_view platform, std::string_view type, std::string_view grade) {
  std::string result;
  // No early exit, so the last matching row would win; each type and grade pair should stay unique
  // in the table.
  for (const auto& row : build::kAchievementIds) {
    if (row.type != type) continue;
    if (!isChapterType(type) && row.grade != grade) continue;
    if (platform == "Steam") result = row.steam;
    else if (platform == "GooglePlay") result = row.googlePlay;
  }
  return result;
}

bool SteamUp(Services& svc) {
  engine::services::Store& st = svc.store();
  return st.initialised() && st.statsReady() && st.overlayEnabled() && st.appId() == build::kSteamAppId;
}

void Scr_Achievement_Send(Services& svc, engine::Log& log, std::string_view type, std::string_view grade) {
  const std::string t(type), g(grade);
  // A desktop whose store is not up fails this test and ends in the log line, as does any platform
  // without a branch here.
  if (svc.platform.kind == PlatformKind::Desktop && SteamUp(svc)) {
    std::string id = Scr_Achievement_GetIDs("Steam", t, g);
    // Every pass sends again, so the store is asked first and a granted achievement is not set
    // twice.
    if (!svc.store().achievementAchieved(id)) svc.store().setAchievement(id);
  } else if (svc.platform.kind == PlatformKind::Android && svc.gameServices().available()) {
    svc.gameServices().postAchievement(Scr_Achievement_GetIDs("GooglePlay", t, g), 100);
  } else {
    log.info("SOCIAL CONTROLLER: No se puede conceder el logro " + t + " del nivel " + g);
  }
}

void Scr_AchievementPass(Services& svc, engine::Log& log, std::string_view room, const engine::ValueMap& save) {
  if (!svc.platform.networkConnected || room == "Room_LangPick") return;

  bool online = false;
  switch (svc.platform.kind) {
    case PlatformKind::Desktop: online = SteamUp(svc); break;
    case PlatformKind::Android: online = svc.gameServices().available() && svc.gameServices().signedIn(); break;
    case PlatformKind::IOS: online = false; break;
  }
  if (!online) return;

  const double jumps = save.numberOr(Key::Data_TotalJumps.name(), 0);
  const double deaths = save.numberOr(Key::Data_TotalDeaths.name(), 0);

  struct Grade {
    const char* name;
    double above;
  };
  // The comparison is strict, so the limits sit one below the round count: 150 jumps pass 149 and
  // earn Bronze. Grades add up: 450 jumps send both Bronze and Silver.
  static constexpr Grade kJumps[] = {{"Bronze", 149}, {"Silver", 449}, {"Gold", 1999}, {"Platinum", 9999}};
  static constexpr Grade kDeaths[] = {{"Bronze", 49}, {"Silver", 249}, {"Gold", 1599}, {"Platinum", 7999}};
  for (const Grade& g : kJumps)
    if (jumps > g.above) Scr_Achievement_Send(svc, log, "Jumps", g.name);
  for (const Grade& g : kDeaths)
    if (deaths > g.above) Scr_Achievement_Send(svc, log, "Deaths", g.name);

  for (int c = 1; c <= 8; ++c) {
    for (const char* mode : kModes) {
      // Mode "Story" and chapter 3 build the type "StoryC3"; the grade is passed as "None", which
      // the lookup ignores for chapter types.
      if (levelCompletedIn(save, mode, c, 10))
        Scr_Achievement_Send(svc, log, std::string(mode) + "C" + std::to_string(c), "None");
    }
  }

  if (svc.platform.kind == PlatformKind::Desktop) {
    if (SteamUp(svc))
      for (const auto& lb : build::kLeaderboards)
        svc.store().uploadScore(lb.steamName, save.numberOr(lb.statKey.name(), 0));
  } else if (svc.platform.kind == PlatformKind::Android) {
    if (svc.gameServices().available())
      for (const auto& lb : build::kLeaderboards)
        svc.gameServices().postScore(lb.googlePlay, save.numberOr(lb.statKey.name(), 0));
  }
}

}  // namespace quorvel
