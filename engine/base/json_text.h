#pragma once
// JSON text read into a tree with a bound on how deeply its lists and objects nest.
//
// Rules:
// - Text nested deeper than the bound is refused while it is read: the deep part is never built,
//   so nothing later (writing a reason, comparing, walking) can recurse its way off the stack.
// - Reading itself does not recurse on the text.
// - The top-level list or object is level 1: {"a":[1]} nests 2 levels.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

enum class JsonFault { None, Malformed, TooDeep };

// The tree, or nullopt with the fault (a text both cut off and too deep counts as too deep).
std::optional<nlohmann::json> parseJsonText(std::string_view text, int maxLevels, JsonFault* fault = nullptr);

}  // namespace engine
