#include "engine/base/json_text.h"

namespace engine {

std::optional<nlohmann::json> parseJsonText(std::string_view text, int maxLevels, JsonFault* fault) {
  using nlohmann::json;
  bool tooDeep = false;
  // The parser names the depth of each list or object it opens (0 for the top level); one it is
  // told not to keep is skipped with everything inside it, so the tree stays within the bound.
  json::parser_callback_t bound = [&tooDeep, maxLevels](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= maxLevels) {
      tooDeep = true;
      return false;
    }
    return true;
  };
  json j = json::parse(text.begin(), text.end(), bound, /*allow_exceptions=*/false);
  const JsonFault f = tooDeep ? JsonFault::TooDeep : j.is_discarded() ? JsonFault::Malformed : JsonFault::None;
  if (fault) *fault = f;
  if (f != JsonFault::None) return std::nullopt;
  return j;
}

}  // namespace engine
