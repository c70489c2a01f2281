#pragma once
// Obj_God: the one game-wide controller, alive from its creation in the first room to the end of
// the run. Its creation opens the session (game/core/session.h: the mode, chapter, level and menu
// screen the menus and the levels share), and it hosts what runs the whole game long:
//   god.cpp             display settings, the rate-the-game play timer, the periodic achievement
//                       and leaderboard pass, the frame-rate box, the debug shortcut;
//   music.cpp           the level music (ApplyMusic) and its hold while the pause menu is open;
//   startup_dialog.cpp  the phone services' start-up dialog, sign-in and cloud synchronisation;
//   rewarded_video.cpp  the rewarded video and its reward.
// What it needs of the menus, the pause menu and the level controller it asks through the hooks
// of game/core/core_hooks.h.
#include <string>

#include "engine/core/instance.h"
#include "engine/base/value.h"
#include "engine/core/world.h"
#include "game/core/session.h"

namespace quorvel {

class Obj_God : public engine::Instance {
 public:
  static constexpr double kDepth = -1000000;
  // Timers.
  static constexpr int kRateTimer = 1;
  static constexpr int kServicesPassTimer = 10;
  static constexpr int kSignInTimer = 11;
  // The start-up dialog gives up on a sign-in or synchronisation that has not answered by then.
  static constexpr int kDialogTimeoutTimer = 2;
  static constexpr double kDialogTimeoutSeconds = 20;
  // A rewarded video that failed to load is asked for again after a wait that doubles with each
  // failure in a row, from 1 s up to 60 s; a video that loads resets it.
  static constexpr int kAdRetryTimer = 3;
  static constexpr double kAdRetryFirstSeconds = 1;
  static constexpr double kAdRetryMostSeconds = 60;

  // The session this controller opened at its creation (valid while it exists).
  GameSession& session();

  // --- operations other objects run ---
  // User event 0: plays the level music, or only re-applies its gain when it already plays.
  void ApplyMusic();
  // User event 1: parks the rate timer before the level exit saves.
  void StoreRateTime();
  // User events 10 and 11: the phone services' start-up dialog (only in the first room).
  void OfferGooglePlay();
  void ConnectGooglePlay();
  // Starts the cloud synchronisation of the start-up.
  void startCloudSync();
  // Asks the ads service to show the rewarded video for a reward ("SkipLevel"). The showing gets
  // its own id and a fresh outcome: only its own answers count toward its reward.
  void showRewardedVideo(std::string reward);

  void onCreate() override;
  void onDestroy() override;
  void onBeginStep() override;
  void onStep() override;
  void onTimer(int n) override;
  void onEndStep() override;
  void onRoomEnd() override;
  void onDraw() override;
  void onDrawGui() override;
  void onAsync(const engine::AsyncEvent& e) override;
  ~Obj_God() override;

  // --- fields (the field table names them) ---
  engine::SoundId CurrentMusic = engine::kNoSound;  // the level music asked for, or none
  double RateQuestionTimeLeft = 0;  // frames of level play left before the rate prompt is due

  // Phone services (read only on Android, except cloud_message). The request id of the latest
  // cloud upload of the save, `cloud_save_id` in the field table, is kept by the save itself
  // (SaveFileState::cloudSaveRequest).
  int cloud_sync = 1;
  std::string cloud_message;
  int cloud_sync_id = -1;
  std::string gp_pname;
  std::string gp_pID;
  // Rewarded video (Android).
  std::string ads_app_id;
  std::string rewarded_id;
  int rewarded_loaded = 0;
  int rewarded_viewed = 0;
  std::string rewarded_type;
  int rewarded_show = -1;  // the id of the showing in progress, from its request to its close; -1 none
  double ad_retry_seconds = kAdRetryFirstSeconds;  // s: the wait before the next load after a failure

 private:
  // startup_dialog.cpp
  void startDialog();
  void pollCloudSync();
  void onSignInAnswer(const engine::AsyncEvent& e);
  void onCloudAnswer(const engine::AsyncEvent& e);
  void drawDialog();
  // The start-up dialog's widget look (the offer has no pulse), its failed state with RETRY and
  // IGNORE, and the wait for an answer that may never come.
  void dialogLook(int growEffect);
  void showDialogFailure(std::string message);
  void armDialogTimeout();
  void onDialogTimeout();
  void endDialog();
  // True while the start-up dialog waits on the phone services: from its start (and again from
  // RETRY) until a synchronisation times out or the first room is left. A sign-in that times out
  // keeps it listening, its failure on screen. Answers that come later only update the sign-in
  // state; the dialog never runs again in the run.
  bool dialogListening_ = false;

  // rewarded_video.cpp
  void startRewardedVideo();
  void onAdsAnswer(const engine::AsyncEvent& e);
  void rewardOnClose();

  // god.cpp
  void debugUnlockEverything();
};

// The frame-rate box's text colour: dark green from 20 frames a second, orange below, red below 11.
int fpsBoxColour(double fps);

// Registers Obj_God's kind and its field table.
void registerGod(engine::World& w);

}  // namespace quorvel
