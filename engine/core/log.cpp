/*
 * Keeps logged lines in a bounded queue and searches it by linear scan.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

void Log::debug(std::string_view line) {
  // The view need not end in a null, so its length bounds the print.
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  lines_.emplace_back(line);
  if (lines_.size() > kKeep) lines_.pop_front();
}

bool Log::contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::size_t Log::count(std::string_view text) const {
  std::size_t n = 0;
  // A line holding the text twice counts once.
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
