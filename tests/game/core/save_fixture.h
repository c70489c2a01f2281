#pragma once
// A test world whose save area is a fresh temporary folder, on a chosen platform, with a
// stand-in for the game-wide controller that the cloud upload looks for.
#include "engine/services/game_services.h"
#include "engine/services/platform.h"
#include "game/core/globals.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace testing_support {

// Only what the save needs of the game-wide controller: it exists, and keeps the cloud request id.
struct GodStandIn : engine::Instance {
  double cloud_save_id = -1;
};

class SaveWorld : public TestWorld {
 public:
  explicit SaveWorld(engine::services::PlatformKind kind = engine::services::PlatformKind::Desktop) {
    quorvel::globals(*this).saveDir = dir.path();
    engine::services::platform(*this).kind = kind;
  }
  // Signed in to the phone services, network up, with the controller present.
  GodStandIn* signInWithGod() {
    auto* gs = engine::services::gameServicesStandIn(*this);
    gs->isAvailable = true;
    gs->isSignedIn = true;
    engine::services::platform(*this).networkConnected = true;
    return addGod();
  }
  GodStandIn* addGod() {
    if (kinds().id<GodStandIn>() == engine::kNoKind) {
      kinds().add<GodStandIn>("Obj_God");
      kinds().field("cloud_save_id", &GodStandIn::cloud_save_id);
    }
    return create<GodStandIn>(0, 0);
  }
  engine::services::GameServicesStandIn& services() { return *engine::services::gameServicesStandIn(*this); }
  std::string savePath() const { return dir.file("quorvel.hvn"); }

  TempDir dir;
};

}  // namespace testing_support
