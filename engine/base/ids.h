#pragma once
// The ids that name instances and kinds everywhere in the engine: plain numbers, so the layers
// below the world (views, drawing, input) can hold them without knowing what an instance is.
#include <cstdint>

namespace engine {

using InstanceId = std::uint64_t;  // never reused within a run; 0 is "no instance"
using KindId = int;                // -1 is "no kind"
inline constexpr InstanceId kNoone = 0;
inline constexpr KindId kNoKind = -1;

}  // namespace engine
