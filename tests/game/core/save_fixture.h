#pragma once
// A test world whose save area is a fresh temporary folder, on a chosen platform, where the
// session the cloud upload waits for can be opened without the game-wide controller.
#include "engine/services/game_services.h"
#include "engine/services/platform.h"
#include "game/core/globals.h"
#include "game/core/session.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace testing_support {

class SaveWorld : public TestWorld {
 public:
  explicit SaveWorld(engine::services::PlatformKind kind = engine::services::PlatformKind::Desktop) {
    quorvel::globals(*this).saveDir = dir.path();
    engine::services::platform(*this).kind = kind;
  }
  // Signed in to the phone services, network up, with the session open.
  void signInWithSession() {
    auto* gs = engine::services::gameServicesStandIn(*this);
    gs->isAvailable = true;
    gs->isSignedIn = true;
    engine::services::platform(*this).networkConnected = true;
    openSession();
  }
  // Opens the session as the game-wide controller's creation does.
  void openSession() { quorvel::openSession(*this, kSessionOwner); }
  static constexpr engine::InstanceId kSessionOwner = 1;
  engine::services::GameServicesStandIn& services() { return *engine::services::gameServicesStandIn(*this); }
  std::string savePath() const { return dir.file("quorvel.hvn"); }

  TempDir dir;
};

}  // namespace testing_support
