#pragma once
// Obj_God: the one game-wide controller, alive from its creation in the first room to the end of
// the run. It holds what the menus and the levels share, applies the display settings, plays the
// level music on request, draws the frame-rate box and hosts the platform services (the periodic
// achievement and leaderboard pass, the phone services' start-up and cloud copy, the rewarded
// video and the rate-the-game play timer).
#include <string>

#include "engine/core/instance.h"
#include "engine/core/value.h"
#include "engine/core/world.h"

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

  // --- shared with the menus and the levels ---
  std::string OnePlayer_GameMode = "Story";
  int MenuSection = 0;
  int CurrentChapter = 1;
  // The level number during a level, the finished level's key while the rate prompt is shown,
  // the level room's name while the settings are open from the pause menu.
  engine::Value CurrentLevel = "";
  int InLevel = 0;
  engine::SoundId CurrentMusic = engine::kNoSound;
  int ActivatePause = 0;
  double RateQuestionTimeLeft = 0;  // frames of level play left before the rate prompt is due

  // --- phone services (read only on Android, except cloud_message) ---
  int cloud_sync = 1;
  std::string cloud_message;
  int cloud_sync_id = -1;
  int cloud_save_id = -1;
  std::string gp_pname;
  std::string gp_pID;
  // --- rewarded video (Android) ---
  std::string ads_app_id;
  std::string rewarded_id;
  int rewarded_loaded = 0;
  int rewarded_viewed = 0;
  std::string rewarded_type;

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

  void onCreate() override;
  void onBeginStep() override;
  void onStep() override;
  void onTimer(int n) override;
  void onEndStep() override;
  void onRoomEnd() override;
  void onDraw() override;
  void onDrawGui() override;
  void onAsync(const engine::AsyncEvent& e) override;

 private:
  void onSignInAnswer(const engine::AsyncEvent& e);
  void onCloudAnswer(const engine::AsyncEvent& e);
  void onAdsAnswer(const engine::AsyncEvent& e);
  // The start-up dialog's widget style (the offer has no grow effect), its failed state with
  // RETRY and IGNORE, and the wait for an answer that may never come.
  void dialogStyle(int growEffect);
  void showDialogFailure(std::string message);
  void armDialogTimeout();
  void onDialogTimeout();
  // True while the start-up dialog waits on the phone services: from its start (and again from
  // RETRY) until it times out or the first room is left. Answers that come later only update the
  // sign-in state; the dialog never runs again in the run.
  bool dialogListening_ = false;
  void rewardOnClose();
  void debugUnlockEverything();
};

// The frame-rate box's text colour: dark green from 20 frames a second, orange below, red below 11.
int fpsBoxColour(double fps);

// Registers Obj_God's kind and its field table.
void registerGod(engine::World& w);

}  // namespace quorvel
