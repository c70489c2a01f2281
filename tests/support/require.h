#pragma once
// The instance a test cannot go on without. When it is missing, which is the likely fault once a
// kind stops making or keeping its instance, the test fails naming the kind and the room (gtest
// reports the exception) rather than crashing on a null pointer, which names nothing.
//
//   auto* ghost = testing_support::requireFirst<Obj_Enemy7>(w);  // never nullptr
#include <stdexcept>
#include <string>

#include "engine/core/world.h"

namespace testing_support {

// The first active instance of T in the world's room; throws, failing the test, when there is none.
template <class T>
T* requireFirst(const engine::World& w) {
  if (T* p = w.first<T>()) return p;
  const engine::KindId k = w.kinds().id<T>();
  const std::string kind = k == engine::kNoKind ? std::string("instance of a kind never registered") : w.kinds().name(k);
  throw std::runtime_error("no active " + kind + " in room " + (w.roomName().empty() ? "(none)" : w.roomName()));
}

}  // namespace testing_support
