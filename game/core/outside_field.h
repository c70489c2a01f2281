#pragma once
// A field of a kind's field table whose variable lives outside the instance, in per-world state
// (the session, the save file's state, the party state): read and written through `at`, which
// finds the variable in the instance's world. Rooms, the kinds list and the state hash see it as
// one of the kind's fields.
#include <string>
#include <type_traits>

#include "engine/core/instance.h"
#include "engine/core/kinds.h"
#include "engine/core/world.h"

namespace quorvel {

// M is int or std::string.
template <class M, class At>
engine::FieldSpec outsideField(At at) {
  engine::FieldSpec spec;
  if constexpr (std::is_same_v<M, std::string>) {
    spec.type = engine::FieldSpec::Type::String;
    spec.set = [at](engine::Instance& i, const engine::Value& v) { at(i.world()) = v.str(); };
    spec.get = [at](const engine::Instance& i) { return engine::Value(at(i.world())); };
  } else {
    spec.type = engine::FieldSpec::Type::Number;
    spec.set = [at](engine::Instance& i, const engine::Value& v) { at(i.world()) = static_cast<M>(v.num()); };
    spec.get = [at](const engine::Instance& i) { return engine::Value(static_cast<double>(at(i.world()))); };
  }
  return spec;
}

}  // namespace quorvel
