#include "engine/services/services.h"

#include "engine/core/world.h"

namespace engine::services {

Services::Services() = default;

void Services::bind(std::function<void(AsyncEvent)> post) {
  storeStandIn_.bind(post);
  gameServicesStandIn_.bind(post);
  adsStandIn_.bind(post);
  urlStandIn_.bind(post);
  bound_ = true;
}

Services& of(World& w) {
  Services& s = w.ext<Services>();
  if (!s.bound()) s.bind([&w](AsyncEvent e) { w.postAsync(std::move(e)); });
  return s;
}

void Services::setGameServices(std::unique_ptr<GameServices> s) {
  ownGameServices_ = std::move(s);
  gameServices_ = ownGameServices_ ? ownGameServices_.get() : &gameServicesStandIn_;
}

PlatformState& platform(World& w) { return of(w).platform; }

GameServices& gameServices(World& w) { return of(w).gameServices(); }

GameServicesStandIn* gameServicesStandIn(World& w) {
  Services& s = of(w);
  // Compares addresses, not types: a second GameServicesStandIn installed through setGameServices
  // also yields nullptr.
  return &s.gameServices() == &s.gameServicesStandIn() ? &s.gameServicesStandIn() : nullptr;
}

void setGameServices(World& w, std::unique_ptr<GameServices> s) { of(w).setGameServices(std::move(s)); }

}  // namespace engine::services
