#pragma once
// The phone game services (sign-in, cloud copy, ...): an interface and a recording stand-in that
// tests switch and read. Only what is used so far is here; the rest of the services joins it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine::services {

class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual bool available() const = 0;
  virtual bool signedIn() const = 0;
  // Starts saving `text` as the cloud copy; answers the request id that its result will carry.
  virtual int cloudStringSave(std::string_view text, std::string_view description) = 0;
};

// Records every call; switched by tests. The desktop game uses it with the services absent.
class GameServicesStandIn : public GameServices {
 public:
  struct CloudSave {
    int requestId = 0;
    std::string text;
    std::string description;
  };

  bool isAvailable = false;
  bool isSignedIn = false;
  std::vector<CloudSave> cloudSaves;

  bool available() const override { return isAvailable; }
  bool signedIn() const override { return isSignedIn; }
  int cloudStringSave(std::string_view text, std::string_view description) override;

 private:
  int nextRequestId_ = 1;
};

// The world's phone game services: a stand-in until another is set.
GameServices& gameServices(World& w);
// The stand-in, or nullptr when another implementation was set.
GameServicesStandIn* gameServicesStandIn(World& w);
void setGameServices(World& w, std::unique_ptr<GameServices> s);

}  // namespace engine::services
