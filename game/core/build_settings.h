/*
 * Holds the constants that tie the game to its outside services: the application id, the
 * achievement and leaderboard tables, the advertising ids, the web addresses and the names for the
 * credits. It is data only, fixed at compile time. The achievement code searches the first table
 * by type and grade, and walks the second from top to bottom, reading each row's statistic from
 * the save and sending it under that row's name or id.
 */
#pragma once
// Settings of the build: the identifiers the outside services know the game by, and the web
// addresses the menus open. Placeholders until the game is registered with each service; change
// them here and nowhere else.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/save_keys.h"

namespace quorvel::build {

// --- the desktop store ---
inline constexpr std::uint32_t kSteamAppId = 7340150;

// --- achievements: type, grade ("None" for the chapter ones), store id, phone services id ---
struct AchievementIds {
  // Type and grade form the search key, and the other two are the answers, one per service. The
  // views point at string literals, which live as long as the program, so copying a row is cheap
  // and leaves nothing dangling.
  std::string_view type, grade, steam, googlePlay;
};
// The 40 rows are 4 grades for Jumps, 4 for Deaths and 8 chapters in each of 4 modes (8 + 32).
// Change the size along with the rows: too many rows do not compile, but too few leave blank ones
// at the end without an error. A new mode or chapter also needs the loops in Scr_AchievementPass
// extended, or its rows are never asked for.
inline constexpr std::array<AchievementIds, 40> kAchievementIds{{
    {"Jumps", "Bronze", "ACH_JUMPS_BRONZE", "gp_ach_jumps_bronze"},
    {"Jumps", "Silver", "ACH_JUMPS_SILVER", "gp_ach_jumps_silver"},
    {"Jumps", "Gold", "ACH_JUMPS_GOLD", "gp_ach_jumps_gold"},
    {"Jumps", "Platinum", "ACH_JUMPS_PLATINUM", "gp_ach_jumps_platinum"},
    {"Deaths", "Bronze", "ACH_DEATHS_BRONZE", "gp_ach_deaths_bronze"},
    {"Deaths", "Silver", "ACH_DEATHS_SILVER", "gp_ach_deaths_silver"},
    {"Deaths", "Gold", "ACH_DEATHS_GOLD", "gp_ach_deaths_gold"},
    {"Deaths", "Platinum", "ACH_DEATHS_PLATINUM", "gp_ach_deaths_platinum"},
    {"StoryC1", "None", "ACH_STORY_C1", "gp_ach_story_c1"},
    {"StoryC2", "None", "ACH_STORY_C2", "gp_ach_story_c2"},
    {"StoryC3", "None", "ACH_STORY_C3", "gp_ach_story_c3"},
    {"StoryC4", "None", "ACH_STORY_C4", "gp_ach_story_c4"},
    {"StoryC5", "None", "ACH_STORY_C5", "gp_ach_story_c5"},
    {"StoryC6", "None", "ACH_STORY_C6", "gp_ach_story_c6"},
    {"StoryC7", "None", "ACH_STORY_C7", "gp_ach_story_c7"},
    {"StoryC8", "None", "ACH_STORY_C8", "gp_ach_story_c8"},
    {"TimeTrialC1", "None", "ACH_TIMETRIAL_C1", "gp_ach_timetrial_c1"},
    {"TimeTrialC2", "None", "ACH_TIMETRIAL_C2", "gp_ach_timetrial_c2"},
    {"TimeTrialC3", "None", "ACH_TIMETRIAL_C3", "gp_ach_timetrial_c3"},
    {"TimeTrialC4", "None", "ACH_TIMETRIAL_C4", "gp_ach_timetrial_c4"},
    {"TimeTrialC5", "None", "ACH_TIMETRIAL_C5", "gp_ach_timetrial_c5"},
    {"TimeTrialC6", "None", "ACH_TIMETRIAL_C6", "gp_ach_timetrial_c6"},
    {"TimeTrialC7", "None", "ACH_TIMETRIAL_C7", "gp_ach_timetrial_c7"},
    {"TimeTrialC8", "None", "ACH_TIMETRIAL_C8", "gp_ach_timetrial_c8"},
    {"HardcoreC1", "None", "ACH_HARDCORE_C1", "gp_ach_hardcore_c1"},
    {"HardcoreC2", "None", "ACH_HARDCORE_C2", "gp_ach_hardcore_c2"},
    {"HardcoreC3", "None", "ACH_HARDCORE_C3", "gp_ach_hardcore_c3"},
    {"HardcoreC4", "None", "ACH_HARDCORE_C4", "gp_ach_hardcore_c4"},
    {"HardcoreC5", "None", "ACH_HARDCORE_C5", "gp_ach_hardcore_c5"},
    {"HardcoreC6", "None", "ACH_HARDCORE_C6", "gp_ach_hardcore_c6"},
    {"HardcoreC7", "None", "ACH_HARDCORE_C7", "gp_ach_hardcore_c7"},
    {"HardcoreC8", "None", "ACH_HARDCORE_C8", "gp_ach_hardcore_c8"},
    {"MirrorC1", "None", "ACH_MIRROR_C1", "gp_ach_mirror_c1"},
    {"MirrorC2", "None", "ACH_MIRROR_C2", "gp_ach_mirror_c2"},
    {"MirrorC3", "None", "ACH_MIRROR_C3", "gp_ach_mirror_c3"},
    {"MirrorC4", "None", "ACH_MIRROR_C4", "gp_ach_mirror_c4"},
    {"MirrorC5", "None", "ACH_MIRROR_C5", "gp_ach_mirror_c5"},
    {"MirrorC6", "None", "ACH_MIRROR_C6", "gp_ach_mirror_c6"},
    {"MirrorC7", "None", "ACH_MIRROR_C7", "gp_ach_mirror_c7"},
    {"MirrorC8", "None", "ACH_MIRROR_C8", "gp_ach_mirror_c8"},
}};

// --- leaderboards, in upload order: the save key of the statistic, the store's leaderboard name,
// the phone services' leaderboard id ---
struct LeaderboardIds {
  // The key itself is stored rather than its text, and the upload calls name() on it to read the
  // save. Since the table is constexpr, the key must be usable in a constant expression.
  SaveKey statKey;
  std::string_view steamName, googlePlay;
};
// The store name is handed to uploadScore as the board's identifier, so it is not free text to
// reword or translate. Names and keys need not resemble each other: "Total coins collected" is fed
// by Data_TotalScrews, and only the row ties them together. A statistic missing from the save is
// uploaded as 0.
inline constexpr std::array<LeaderboardIds, 4> kLeaderboards{{
    {Key::Data_TotalJumps, "Total jumps performed", "gp_lb_total_jumps"},
    {Key::Data_TotalScrews, "Total coins collected", "gp_lb_total_screws"},
    {Key::Data_DistanceTravelled, "Distance travelled", "gp_lb_distance_travelled"},
    {Key::Data_EnemiesKilled, "Mobs killed", "gp_lb_mobs_killed"},
}};

// --- rewarded video ---
inline constexpr std::string_view kAdsAppId = "quorvel-ads-app-0000";
inline constexpr std::string_view kRewardedUnitId = "quorvel-rewarded-skip-0000";
inline constexpr std::string_view kAdsTestDevice = "QUORVEL-TEST-DEVICE-0000";

// --- web addresses ---
inline constexpr std::string_view kUrlStorePageSteam = "https://example.org/quorvel/store/desktop";
inline constexpr std::string_view kUrlStorePageGooglePlay = "https://example.org/quorvel/store/android";
// A full address in its own right, not built from the store page above, so a change to that page's
// address has to be repeated here and in the leaderboards address.
inline constexpr std::string_view kUrlSteamAchievements = "https://example.org/quorvel/store/desktop/achievements";
inline constexpr std::string_view kUrlSteamLeaderboards = "https://example.org/quorvel/store/desktop/leaderboards";
inline constexpr std::string_view kUrlWebPage = "https://example.org/studio";
inline constexpr std::string_view kUrlDeveloperSteam = "https://example.org/studio/desktop-store";
// The developer page, like the store page, has one constant per store, so a change to one
// platform's address leaves the other as it was.
inline constexpr std::string_view kUrlDeveloperGooglePlay = "https://example.org/studio/android-store";
inline constexpr std::string_view kUrlTwitter = "https://example.org/studio/social";
inline constexpr std::string_view kUrlYouTube = "https://example.org/studio/videos";
inline constexpr std::string_view kUrlGameJolt = "https://example.org/studio/games";
inline constexpr std::string_view kUrlSoundCloud = "https://example.org/studio/music";

// --- the credits: the people named on the credits screen (upper case, the same in every
// language) ---
inline constexpr std::string_view kCreditsCreator = "DEVELOPER";
inline constexpr std::string_view kCreditsMainArtist = "ARTIST";
// Translators, in the order Spanish and English, French, Portuguese.
inline constexpr std::array<std::string_view, 3> kCreditsTranslators{"TRANSLATOR ONE", "TRANSLATOR TWO",
                                                                      "TRANSLATOR THREE"};
// The size is written out, so it has to follow the list: with five declared and four given, the
// last entry would be an empty name.
inline constexpr std::array<std::string_view, 5> kCreditsCollaborators{
    "COLLABORATOR ONE", "COLLABORATOR TWO", "COLLABORATOR THREE", "COLLABORATOR FOUR", "COLLABORATOR FIVE"};

}  // namespace quorvel::build
