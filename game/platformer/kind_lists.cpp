#include "game/platformer/kind_lists.h"

#include <set>
#include <string>

namespace quorvel {

namespace {

// The names already warned of in a world: a list is resolved often (a beam every frame), and
// one line a name says all there is to say.
struct UnregisteredKindsWarned {
  std::set<std::string, std::less<>> names;
};

}  // namespace

void warnUnregisteredKind(engine::World& world, std::string_view name) {
  auto& warned = world.ext<UnregisteredKindsWarned>().names;
  if (!warned.insert(std::string(name)).second) return;
  world.log().warning("kinds.unregistered", "KINDS: a kind list names \"" + std::string(name) +
                                                "\", which is not registered; it is left out of the list");
}

}  // namespace quorvel
