#include "engine/services/game_services.h"

namespace engine::services {

namespace {

struct GameServicesSlot {
  std::unique_ptr<GameServices> impl = std::make_unique<GameServicesStandIn>();
};

}  // namespace

int GameServicesStandIn::cloudStringSave(std::string_view text, std::string_view description) {
  CloudSave c;
  c.requestId = nextRequestId_++;
  c.text = std::string(text);
  c.description = std::string(description);
  cloudSaves.push_back(std::move(c));
  return cloudSaves.back().requestId;
}

GameServices& gameServices(World& w) { return *w.ext<GameServicesSlot>().impl; }

GameServicesStandIn* gameServicesStandIn(World& w) {
  return dynamic_cast<GameServicesStandIn*>(w.ext<GameServicesSlot>().impl.get());
}

void setGameServices(World& w, std::unique_ptr<GameServices> s) {
  // Assigning destroys the previous object, so references obtained earlier from gameServices must
  // not be used afterwards.
  w.ext<GameServicesSlot>().impl = s ? std::move(s) : std::make_unique<GameServicesStandIn>();
}

}  // namespace engine::services
