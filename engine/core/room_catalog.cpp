/*
 * Finds rooms and their creation code by name in maps, while a separate list, not checked against
 * those maps, gives the order.
 */
#include "engine/core/room_catalog.h"

namespace engine {

void RoomCatalog::add(RoomDef def) {
  std::string name = def.name;
  rooms_[name] = std::move(def);
}

const RoomDef* RoomCatalog::find(std::string_view name) const {
  auto it = rooms_.find(name);
  return it == rooms_.end() ? nullptr : &it->second;
}

const RoomDef* RoomCatalog::lookup(World& world, std::string_view name) {
  if (const RoomDef* d = find(name)) return d;
  // The provider's answer is not stored here, so unless the provider adds the room, the next
  // lookup asks it again.
  if (provider_) return provider_(world, name);
  return nullptr;
}

int RoomCatalog::index(std::string_view name) const {
  // A name listed twice gives its first place, so next() continues from there.
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (order_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string RoomCatalog::next(std::string_view name) const {
  int i = index(name);
  // With three rooms the last has i = 2, and 2 + 1 >= 3 gives "".
  if (i < 0 || static_cast<std::size_t>(i) + 1 >= order_.size()) return "";
  return order_[static_cast<std::size_t>(i) + 1];
}

void RoomCatalog::setCreationCode(std::string room, CreationCode code) {
  creationCode_[std::move(room)] = std::move(code);
}

const RoomCatalog::CreationCode* RoomCatalog::creationCode(std::string_view room) const {
  auto it = creationCode_.find(room);
  return it == creationCode_.end() ? nullptr : &it->second;
}

}  // namespace engine
