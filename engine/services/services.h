#pragma once
// A world's outside services: the platform kind, the network state, and the store, the phone
// game services, the ads extension and the web page opener. This machine has none of the real
// services, so each one is its stand-in (standins.h); the desktop game runs with the store not
// running and the phone services absent, so nothing is sent anywhere.
#include <functional>
#include <memory>

#include "engine/services/interfaces.h"
#include "engine/services/platform.h"
#include "engine/services/standins.h"

namespace engine {
class World;
}

namespace engine::services {

class Services {
 public:
  Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  PlatformState platform;

  Store& store() { return *store_; }
  GameServices& gameServices() { return *gameServices_; }
  Ads& ads() { return *ads_; }
  UrlOpener& urls() { return *urls_; }

  // A real implementation in place of a stand-in (nullptr goes back to the stand-in).
  void setGameServices(std::unique_ptr<GameServices> s);

  // The stand-ins, for tests to script.
  StoreStandIn& storeStandIn() { return storeStandIn_; }
  GameServicesStandIn& gameServicesStandIn() { return gameServicesStandIn_; }
  AdsStandIn& adsStandIn() { return adsStandIn_; }
  UrlOpenerStandIn& urlStandIn() { return urlStandIn_; }

  // Where the stand-ins' answers go (the world's async queue once bound to a world).
  void bind(std::function<void(AsyncEvent)> post);
  bool bound() const { return bound_; }

 private:
  StoreStandIn storeStandIn_;
  GameServicesStandIn gameServicesStandIn_;
  AdsStandIn adsStandIn_;
  UrlOpenerStandIn urlStandIn_;
  Store* store_ = &storeStandIn_;
  GameServices* gameServices_ = &gameServicesStandIn_;
  std::unique_ptr<GameServices> ownGameServices_;
  Ads* ads_ = &adsStandIn_;
  UrlOpener* urls_ = &urlStandIn_;
  bool bound_ = false;
};

// The services of a world, made on first use with their answers bound to its async queue.
Services& of(World& w);

// Short ways to the world's phone game services.
GameServices& gameServices(World& w);
// The stand-in, or nullptr while another implementation is set.
GameServicesStandIn* gameServicesStandIn(World& w);
void setGameServices(World& w, std::unique_ptr<GameServices> s);

}  // namespace engine::services
