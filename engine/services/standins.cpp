/*
 * Plays the outside services inside the process: each call is logged, and the methods that have an
 * answer build it as an event from the settings in force at that moment. Such an answer passes
 * through one shared step that either delivers it at once or holds it in a queue until it is
 * released, and a state change tied to the answer runs just before delivery. Delivered events are
 * recorded and handed on to the bound receiver, if there is one. The answer methods at the end of
 * a service's section skip the queue and post a made-up event directly.
 */
#include "engine/services/standins.h"

#include <charconv>

namespace engine::services {

namespace {

std::string valueText(const Value& v) {
  if (v.isString()) return v.str();
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v.num());
  return std::string(buf, r.ptr);
}

AsyncEvent event(std::string_view type, ValueMap data) { return AsyncEvent{std::string(type), std::move(data)}; }

}  // namespace

// postScore with "board" and 12.5 reads "postScore(board, 12.5)". Texts are neither quoted nor
// escaped, so a comma inside an argument looks like a separator.
std::string Call::text() const {
  std::string s = op + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += valueText(args[i]);
  }
  return s + ")";
}

// Const because const questions such as available() are logged too. The query flag marks calls
// that only ask, which actions() leaves out but of() and count() still include.
void CallLog::add(std::string op, std::vector<Value> args, bool query) const {
  calls_.push_back(Call{std::move(op), std::move(args), query});
}

std::vector<std::string> CallLog::actions() const {
  std::vector<std::string> out;
  for (const Call& c : calls_)
    if (!c.query) out.push_back(c.text());
  return out;
}

std::vector<std::string> CallLog::of(std::string_view op) const {
  std::vector<std::string> out;
  for (const Call& c : calls_)
    if (c.op == op) out.push_back(c.text());
  return out;
}

int CallLog::count(std::string_view op) const {
  int n = 0;
  for (const Call& c : calls_)
    if (c.op == op) ++n;
  return n;
}

// --- StandIn ---

void StandIn::post(AsyncEvent e) {
  // Recorded before the event is moved away, and also when no receiver is bound.
  posted_.push_back(e);
  if (post_) post_(std::move(e));
}

void StandIn::answer(AsyncEvent e, std::function<void()> apply) {
  if (!autoAnswer) {
    held_.push_back(Held{std::move(e), std::move(apply)});
    return;
  }
  if (apply) apply();
  post(std::move(e));
}

bool StandIn::releaseOne() {
  if (held_.empty()) return false;
  // Taken off the queue before anything runs, so a receiver that makes a new request meanwhile
  // finds the queue consistent.
  Held h = std::move(held_.front());
  held_.pop_front();
  if (h.apply) h.apply();
  post(std::move(h.e));
  return true;
}

void StandIn::release() {
  // Answers queued during the release are delivered too, so the loop ends only once nothing is
  // held.
  while (releaseOne()) {
  }
}

// --- StoreStandIn ---

void StoreStandIn::startUp(std::uint32_t id) {
  running = true;
  statsAreReady = true;
  overlay = true;
  runningAppId = id;
}

bool StoreStandIn::initialised() {
  calls.add("initialised", {}, true);
  return running;
}

bool StoreStandIn::statsReady() {
  calls.add("statsReady", {}, true);
  return running && statsAreReady;
}

bool StoreStandIn::overlayEnabled() {
  calls.add("overlayEnabled", {}, true);
  return running && overlay;
}

std::uint32_t StoreStandIn::appId() {
  calls.add("appId", {}, true);
  return running ? runningAppId : 0;
}

bool StoreStandIn::achievementAchieved(std::string_view id) {
  calls.add("achievementAchieved", {std::string(id)}, true);
  return running && achieved.count(id) > 0;
}

void StoreStandIn::setAchievement(std::string_view id) {
  calls.add("setAchievement", {std::string(id)});
  if (running) achieved.insert(std::string(id));
}

void StoreStandIn::uploadScore(std::string_view leaderboardName, double score) {
  calls.add("uploadScore", {std::string(leaderboardName), score});
}

bool StoreStandIn::screenshotRequested() {
  calls.add("screenshotRequested", {}, true);
  bool r = running && screenshotPending_;
  // Asking uses up the request even while the store is not running, so one made then is not
  // reported after a later start.
  screenshotPending_ = false;
  return r;
}

void StoreStandIn::sendScreenshot(std::string_view file, int width, int height) {
  calls.add("sendScreenshot", {std::string(file), width, height});
}

int StoreStandIn::requestPreview(std::string_view itemId) {
  // The number is used up even when the store is not running, so ids do not repeat between
  // requests.
  int id = nextRequest_++;
  calls.add("requestPreview", {std::string(itemId)});
  if (!running) return id;  // nothing will answer
  ValueMap d;
  d.set("event", "preview");
  d.set("id", static_cast<double>(id));
  d.set("result", previewSucceeds ? 1 : 0);
  d.set("path", previewSucceeds ? previewPath : std::string());
  answer(event(kStoreEvent, std::move(d)));
  return id;
}

// --- GameServicesStandIn ---

bool GameServicesStandIn::available() const {
  calls.add("available", {}, true);
  return isAvailable;
}

bool GameServicesStandIn::signedIn() const {
  calls.add("signedIn", {}, true);
  return isSignedIn;
}

void GameServicesStandIn::signIn() {
  calls.add("signIn");
  // Settled at the call: changing the settings while the answer is held alters neither the event
  // nor the resulting state. A failed sign-in answers with empty name and id and ends an earlier
  // signed-in state.
  bool ok = isAvailable && signInSucceeds;
  ValueMap d;
  d.set("event", "signin");
  d.set("name", ok ? playerName : std::string());
  d.set("id", ok ? playerId : std::string());
  answer(event(kSocialEvent, std::move(d)), [this, ok] { isSignedIn = ok; });
}

void GameServicesStandIn::signOut() {
  calls.add("signOut");
  isSignedIn = false;
}

void GameServicesStandIn::postAchievement(std::string_view id, double percent) {
  calls.add("postAchievement", {std::string(id), percent});
}

void GameServicesStandIn::postScore(std::string_view leaderboardId, double score) {
  calls.add("postScore", {std::string(leaderboardId), score});
}

void GameServicesStandIn::showAchievements() { calls.add("showAchievements"); }

void GameServicesStandIn::showLeaderboards() { calls.add("showLeaderboards"); }

int GameServicesStandIn::cloudStringSave(std::string_view text, std::string_view description) {
  int id = nextRequest_++;
  calls.add("cloudStringSave", {std::string(text), std::string(description)});
  cloudSaves.push_back(CloudSave{id, std::string(text), std::string(description)});
  ValueMap d;
  d.set("id", static_cast<double>(id));
  d.set("status", saveStatus);
  d.set("error", errorText);
  std::string copy(text);
  // Kept by value so that the stored copy agrees with the status in the event, even if saveStatus
  // changes before release.
  double status = saveStatus;
  answer(event(kCloudEvent, std::move(d)), [this, copy = std::move(copy), status] {
    if (status == 0) cloudCopy = copy;
  });
  return id;
}

int GameServicesStandIn::cloudSync() {
  int id = nextRequest_++;
  calls.add("cloudSync");
  ValueMap d;
  d.set("id", static_cast<double>(id));
  d.set("status", syncStatus);
  // The copy is read at the request, not at delivery. With answers held, a first save followed by
  // a sync gives a sync answer without "text", though the save is released ahead of it.
  if (syncStatus == 0 && cloudCopy) d.set("text", *cloudCopy);
  d.set("error", errorText);
  answer(event(kCloudEvent, std::move(d)));
  return id;
}

int GameServicesStandIn::cloudDelete() {
  int id = nextRequest_++;
  calls.add("cloudDelete");
  ValueMap d;
  d.set("id", static_cast<double>(id));
  d.set("status", saveStatus);
  d.set("error", errorText);
  // Deleting shares saveStatus with saving; a non-zero status leaves the copy in place.
  double status = saveStatus;
  answer(event(kCloudEvent, std::move(d)), [this, status] {
    if (status == 0) cloudCopy.reset();
  });
  return id;
}

// Only the event is sent: isSignedIn keeps its value, and the call works even while other answers
// are held.
void GameServicesStandIn::answerSignIn(std::string name, std::string id) {
  ValueMap d;
  d.set("event", "signin");
  d.set("name", std::move(name));
  d.set("id", std::move(id));
  post(event(kSocialEvent, std::move(d)));
}

void GameServicesStandIn::answerCloud(int requestId, double status, std::optional<std::string> text,
                                      std::string error) {
  ValueMap d;
  d.set("id", static_cast<double>(requestId));
  d.set("status", status);
  if (text) d.set("text", std::move(*text));
  d.set("error", std::move(error));
  post(event(kCloudEvent, std::move(d)));
}

// --- AdsStandIn ---

void AdsStandIn::loadRewarded(std::string_view unitId) {
  calls.add("loadRewarded", {std::string(unitId)});
  ValueMap d;
  if (loadSucceeds) {
    d.set("event", std::string(kAdLoaded));
    // Loaded counts from delivery, so a showing asked for while this answer is still held stays
    // silent.
    answer(event(kAdsEvent, std::move(d)), [this] { loaded_ = true; });
  } else {
    d.set("event", std::string(kAdLoadFailed));
    d.set("code", loadErrorCode);
    answer(event(kAdsEvent, std::move(d)), [this] { loaded_ = false; });
  }
}

int AdsStandIn::showRewarded() {
  calls.add("showRewarded");
  const int show = nextShow_++;
  if (!loaded_) return show;  // nothing to show: the extension stays silent
  // One load serves one showing. If the first gets id n and its four events, a second without a
  // new load returns n + 1 and no events.
  loaded_ = false;
  auto one = [this, show](std::string_view kind) {
    ValueMap d;
    d.set("event", std::string(kind));
    d.set("show", static_cast<double>(show));
    answer(event(kAdsEvent, std::move(d)));
  };
  // Each step is an answer of its own, so with answers held releaseOne() walks through the showing
  // one event at a time.
  one(kAdOpened);
  one(kAdStarted);
  if (watchToEnd) one(kAdWatched);
  one(kAdClosed);
  return show;
}

void AdsStandIn::setTestDevice(std::string_view deviceId) {
  calls.add("setTestDevice", {std::string(deviceId)});
  testDevice = std::string(deviceId);
}

// Leaves the loaded state alone, so posting kAdLoaded here does not make showRewarded() play.
void AdsStandIn::answerAd(std::string_view kind, double code) {
  ValueMap d;
  d.set("event", std::string(kind));
  if (kind == kAdLoadFailed) d.set("code", code);
  post(event(kAdsEvent, std::move(d)));
}

// Takes any show id, including an earlier one, which lets a late answer be played after a newer
// showing has begun.
void AdsStandIn::answerShow(int show, std::string_view kind) {
  ValueMap d;
  d.set("event", std::string(kind));
  d.set("show", static_cast<double>(show));
  post(event(kAdsEvent, std::move(d)));
}

// --- UrlOpenerStandIn ---

void UrlOpenerStandIn::open(std::string_view url) {
  calls.add("open", {std::string(url)});
  opened.emplace_back(url);
}

}  // namespace engine::services
