#pragma once
// Stand-ins for the outside services: each has switches that say how the service behaves,
// records every call, and answers through async events on the frame loop. Tests script them:
// flip the switches, hold answers back and release them, or post answers of their own.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"
#include "engine/core/world.h"
#include "engine/services/interfaces.h"

namespace engine::services {

struct Call {
  std::string op;
  std::vector<Value> args;
  bool query = false;  // a question that changes nothing (initialised(), signedIn() ...)
  // "op(arg, arg)": strings bare, numbers in their shortest exact form.
  std::string text() const;
};

class CallLog {
 public:
  // Queries record too, so the log is mutable behind the services' const questions.
  void add(std::string op, std::vector<Value> args = {}, bool query = false) const;
  const std::vector<Call>& all() const { return calls_; }
  // The texts of the calls that are not queries, in order.
  std::vector<std::string> actions() const;
  // The texts of the calls of one operation, in order.
  std::vector<std::string> of(std::string_view op) const;
  int count(std::string_view op) const;
  void clear() { calls_.clear(); }

 private:
  mutable std::vector<Call> calls_;
};

// What every stand-in shares: the call record and the way answers leave.
class StandIn {
 public:
  CallLog calls;
  // On (the default): answers are posted at once and arrive at the next frame. Off: they wait in
  // held() until release() or releaseOne().
  bool autoAnswer = true;

  void bind(std::function<void(AsyncEvent)> post) { post_ = std::move(post); }
  bool bound() const { return static_cast<bool>(post_); }
  // Posts an answer of the test's own (scripted answers), bypassing the hold.
  void post(AsyncEvent e);
  std::size_t heldCount() const { return held_.size(); }
  void release();
  bool releaseOne();
  // Every answer that has left this stand-in, in order.
  const std::vector<AsyncEvent>& posted() const { return posted_; }

 protected:
  // An answer, with the change of the service's state that comes with it (applied when the
  // answer leaves, so the state and the answer agree).
  void answer(AsyncEvent e, std::function<void()> apply = {});

 private:
  struct Held {
    AsyncEvent e;
    std::function<void()> apply;
  };
  std::function<void(AsyncEvent)> post_;
  std::deque<Held> held_;
  std::vector<AsyncEvent> posted_;
};

// The desktop store. Starts "not running": nothing it is asked to do goes anywhere.
class StoreStandIn : public Store, public StandIn {
 public:
  bool running = false;        // initialised()
  bool statsAreReady = false;  // statsReady()
  bool overlay = false;        // overlayEnabled()
  std::uint32_t runningAppId = 0;
  std::set<std::string, std::less<>> achieved;  // reported as achieved; setAchievement adds
  bool previewSucceeds = true;
  std::string previewPath = "preview.png";

  // Running, statistics ready and overlay on, for the given application id.
  void startUp(std::uint32_t appId);
  // The player presses the store's screenshot key.
  void pressScreenshotKey() { screenshotPending_ = true; }

  bool initialised() override;
  bool statsReady() override;
  bool overlayEnabled() override;
  std::uint32_t appId() override;
  bool achievementAchieved(std::string_view id) override;
  void setAchievement(std::string_view id) override;
  void uploadScore(std::string_view leaderboardName, double score) override;
  bool screenshotRequested() override;
  void sendScreenshot(std::string_view file, int width, int height) override;
  int requestPreview(std::string_view itemId) override;

 private:
  bool screenshotPending_ = false;
  int nextRequest_ = 1;
};

// The phone game services. Starts absent (not available, signed out). The two switches are
// independent, so a test may sign in a player whose services it then takes away.
class GameServicesStandIn : public GameServices, public StandIn {
 public:
  bool isAvailable = false;
  bool isSignedIn = false;
  bool signInSucceeds = true;  // a sign-in leaves the player signed in (when available)
  std::string playerName = "TESTPLAYER";
  std::string playerId = "g0001";
  std::optional<std::string> cloudCopy;  // what the cloud holds; a successful save replaces it
  double syncStatus = 0;                 // status of synchronisation answers
  double saveStatus = 0;                 // status of save and delete answers
  std::string errorText;

  struct CloudSave {
    int requestId = 0;
    std::string text;
    std::string description;
  };
  std::vector<CloudSave> cloudSaves;  // every upload asked for, in order

  bool available() const override;
  bool signedIn() const override;
  void signIn() override;
  void signOut() override;
  void postAchievement(std::string_view id, double percent) override;
  void postScore(std::string_view leaderboardId, double score) override;
  void showAchievements() override;
  void showLeaderboards() override;
  int cloudStringSave(std::string_view text, std::string_view description) override;
  int cloudSync() override;
  int cloudDelete() override;

  // A sign-in answer of the test's own (the signed-in state is left as it is).
  void answerSignIn(std::string name, std::string id);
  // A cloud answer of the test's own; no text means "no copy downloaded".
  void answerCloud(int requestId, double status, std::optional<std::string> text = {},
                   std::string error = "");

 private:
  int nextRequest_ = 1;
};

// The rewarded-video extension.
class AdsStandIn : public Ads, public StandIn {
 public:
  bool loadSucceeds = true;
  double loadErrorCode = 3;
  bool watchToEnd = true;  // a shown video is watched to its end before it closes
  std::string testDevice;  // the last one named
  bool videoLoaded() const { return loaded_; }

  void loadRewarded(std::string_view unitId) override;
  int showRewarded() override;
  void setTestDevice(std::string_view deviceId) override;

  // An answer of the test's own: one of the kAd* kinds (code for a failed load).
  void answerAd(std::string_view kind, double code = 0);
  // An answer of the test's own to the showing with that id (opened, started, watched, closed).
  void answerShow(int show, std::string_view kind);

 private:
  bool loaded_ = false;
  int nextShow_ = 1;
};

class UrlOpenerStandIn : public UrlOpener, public StandIn {
 public:
  std::vector<std::string> opened;
  void open(std::string_view url) override;
};

}  // namespace engine::services
