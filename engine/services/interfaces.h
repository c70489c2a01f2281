#pragma once
// The outside services the game talks to: a desktop store (achievements, leaderboards by name,
// overlay, screenshots, workshop previews), the phone game services (sign-in, achievements,
// leaderboards, cloud copy), a rewarded-video ads extension and a web page opener.
// Calls return at once; whatever a service answers later reaches the world as an AsyncEvent on
// the frame loop (before the begin step), with the types and data keys below.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::services {

// --- answer events (AsyncEvent::type) and their data keys ---
// "social": the phone services' sign-in answer. "event" = "signin", "name", "id" (texts).
inline constexpr std::string_view kSocialEvent = "social";
// "cloud": the answer to a cloud save, synchronisation or delete. "id" (the request id),
// "status" (0 success; a synchronisation answers 0 with the downloaded copy in "text", which is
// absent when there is none; 1 and 2 nothing to restore; below 0 or above 2 an error), "error".
inline constexpr std::string_view kCloudEvent = "cloud";
// "ads": the rewarded-video answers. "event" = one of the kAd* texts; "code" with kAdLoadFailed;
// "show" with the answers to a showing (opened, started, watched, closed): the id that
// showRewarded returned for it, so a late answer is never taken for a later video's.
inline constexpr std::string_view kAdsEvent = "ads";
inline constexpr std::string_view kAdLoaded = "loaded";
inline constexpr std::string_view kAdLoadFailed = "load_failed";
inline constexpr std::string_view kAdOpened = "opened";
inline constexpr std::string_view kAdStarted = "started";
inline constexpr std::string_view kAdWatched = "watched";  // watched to the end
inline constexpr std::string_view kAdClosed = "closed";
// "store": the desktop store's answers. "event" = "preview" (a workshop preview download):
// "id" (the request id), "result" (1 finished, 0 failed), "path" (the downloaded file).
inline constexpr std::string_view kStoreEvent = "store";

// The desktop store. "Not running" answers false to every state question and 0 as its id.
class Store {
 public:
  virtual ~Store() = default;
  virtual bool initialised() = 0;
  virtual bool statsReady() = 0;
  virtual bool overlayEnabled() = 0;
  virtual std::uint32_t appId() = 0;  // of the running game
  virtual bool achievementAchieved(std::string_view id) = 0;
  virtual void setAchievement(std::string_view id) = 0;
  // Scores go as the game keeps them; a store that keeps whole numbers rounds them itself.
  virtual void uploadScore(std::string_view leaderboardName, double score) = 0;
  // Whether the player asked for a screenshot since the last call.
  virtual bool screenshotRequested() = 0;
  virtual void sendScreenshot(std::string_view file, int width, int height) = 0;
  // Downloads a workshop item's preview picture; answered by a "store" "preview" event.
  virtual int requestPreview(std::string_view itemId) = 0;
};

// The phone game services.
class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual bool available() const = 0;
  virtual bool signedIn() const = 0;
  virtual void signIn() = 0;  // answered by a "social" "signin" event
  virtual void signOut() = 0;
  virtual void postAchievement(std::string_view id, double percent) = 0;
  virtual void postScore(std::string_view leaderboardId, double score) = 0;
  virtual void showAchievements() = 0;
  virtual void showLeaderboards() = 0;
  // Each returns a request id that its "cloud" answer carries.
  virtual int cloudStringSave(std::string_view text, std::string_view description) = 0;
  virtual int cloudSync() = 0;
  virtual int cloudDelete() = 0;
};

// The rewarded-video ads extension.
class Ads {
 public:
  virtual ~Ads() = default;
  virtual void loadRewarded(std::string_view unitId) = 0;  // answered by loaded / load_failed
  // Answered by opened, started, watched (maybe), closed, each carrying the returned show id.
  virtual int showRewarded() = 0;
  virtual void setTestDevice(std::string_view deviceId) = 0;
};

// Opens a web page in the system's browser.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(std::string_view url) = 0;
};

}  // namespace engine::services
