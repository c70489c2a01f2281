#pragma once
// The rooms a world knows: their definitions, their order, the code run on entering each, and the
// loader asked for a room that is not defined yet. Entering and leaving rooms is the world's job;
// this is the list it reads from.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/room.h"

namespace engine {

class World;

class RoomCatalog {
 public:
  using CreationCode = std::function<void(World&)>;
  using Provider = std::function<const RoomDef*(World&, std::string_view)>;

  // A room with the same name replaces the one defined before.
  void add(RoomDef def);
  // A defined room by name; nullptr when there is none.
  const RoomDef* find(std::string_view name) const;
  // A defined room, else the one the provider loads (nullptr when neither has it).
  const RoomDef* lookup(World& world, std::string_view name);
  void setProvider(Provider p) { provider_ = std::move(p); }

  void setOrder(std::vector<std::string> order) { order_ = std::move(order); }
  const std::vector<std::string>& order() const { return order_; }
  // Place of the room in the order, -1 when absent.
  int index(std::string_view name) const;
  // Name of the room after `name` in the order ("" when last or absent).
  std::string next(std::string_view name) const;

  // Code run when the room is entered, after the parameter blocks; one per room.
  void setCreationCode(std::string room, CreationCode code);
  // The room's creation code, or nullptr.
  const CreationCode* creationCode(std::string_view room) const;

 private:
  std::map<std::string, RoomDef, std::less<>> rooms_;
  std::vector<std::string> order_;  // the first is where the game starts
  std::map<std::string, CreationCode, std::less<>> creationCode_;
  Provider provider_;  // empty: only defined rooms exist
};

}  // namespace engine
