#pragma once
// A digest of a world's state, taken between frames, so that tests and level recordings can check
// that two runs fed the same input stay identical frame after frame.
//
// Rules:
// - It covers the room (name, size, speed, view), both generators' states, the globals as their
//   text form, and every live instance of the room in creation order: its kind, position and
//   start position, motion (speed, direction, both components, gravity, friction), sprite and
//   mask (by name), frame and frame speed, scales, angle, alpha, blend, depth, visibility,
//   persistence, activation, the twelve timers, every field of its kind's field table (the
//   kind's own and its ancestors', by name) and every state field its kind declares.
// - Instance ids, the frame count, input and the backends are left out: two runs that differ only
//   there hash alike. So are the instances kept in persistent rooms that were left.
// - Numbers count to the last bit (every NaN alike); any difference changes the digest.
// - A game adds what the engine does not know of (its save map, its own globals) as texts.
// - It only reads the world; taking it changes nothing, the generators included.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class World;

std::uint64_t stateHash(World& w, const std::vector<std::string>& extraTexts = {});

}  // namespace engine
