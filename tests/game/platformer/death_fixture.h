#pragma once
// A small level for the death, gun and companion tests, built in code round the robot: a floor, the level controller, a respawn point,
// optional checkpoints, and a recorder of the effects played.
//
// Geometry: the floor's top row is 320, so a robot standing on it is at y = 312. The respawn
// point stands at (64, 312). Blocks are 32 x 32 from their top-left corner.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "game/core/god.h"
#include "game/platformer/controller.h"
#include "player_fixture.h"

namespace death_test_fixture {

// Records every sound started, by name.
class SoundLog : public engine::audio::Audio {
 public:
  std::vector<std::string> played;
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& p : played) n += p == name;
    return n;
  }

 protected:
  bool startVoice(int, engine::SoundId, const engine::SoundDef& def, bool, double) override {
    played.push_back(def.name);
    return true;
  }
};

struct LevelOptions {
  bool controller = true;
  bool respawn = true;
  std::vector<std::pair<double, double>> checkpoints;  // their corners
  int width = 2000, height = 1000;
  bool view = false;  // a 640 x 360 view following the robot, as the level rooms have
};

inline constexpr double kFloorTop = 320;
inline constexpr double kStandY = kFloorTop - player_test::kHalf;
inline constexpr double kRespawnX = 64;

class LevelWorld : public player_test::PlayerWorld {
 public:
  SoundLog* sounds = nullptr;

  explicit LevelWorld(const LevelOptions& o = {}) {
    auto a = std::make_unique<SoundLog>();
    sounds = a.get();
    setAudio(std::move(a));
    save().set("Sys_Particles", 3);
    save().set("Sys_SFXVol", 10);
    testing_support::RoomBuilder b("Room_LevelTest");
    b.size(o.width, o.height);
    if (o.view) b.view(0, 0, 640, 360).follow("oPlayer", 260, 140);
    for (int x = 0; x < o.width; x += 32) b.place("oBlock", x, kFloorTop);
    if (o.controller) b.place("Obj_Controller", 0, 0);
    for (auto [cx, cy] : o.checkpoints) b.place("Obj_CheckPointOff", cx, cy);
    if (o.respawn) b.place("Obj_Respawn", kRespawnX, kStandY);
    b.addTo(*this);
    start();
  }
  quorvel::Obj_Controller* controller() { return first<quorvel::Obj_Controller>(); }
  quorvel::Obj_God* god() {
    if (auto* g = first<quorvel::Obj_God>()) return g;
    return create<quorvel::Obj_God>(0, 0);
  }
  // Kills the living robot with a spike under it at the next frame (frame 0 of the death).
  void spikeUnderRobot() {
    auto* p = robotOrNull();
    if (p) zone("Obj_Pinchos", p->x - 16, p->y - 16);
  }
};

}  // namespace death_test_fixture
