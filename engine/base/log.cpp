/*
 * Each logged line is echoed to stderr if echo is on, then stored twice, as bare text and as a
 * record with severity and code, and the searches walk those stores from the oldest line, so they
 * answer only for lines still kept.
 */
#include "engine/base/log.h"

#include <cstdio>

namespace engine {

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Info: return "info";
  }
  return "info";
}

void Log::write(Severity severity, std::string_view code, std::string_view text) {
  if (echo_) {
    if (severity == Severity::Info) {
      // A string_view need not end in a null byte, so the length goes in as the precision.
      std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    } else if (code.empty()) {
      std::fprintf(stderr, "%s: %.*s\n", severityName(severity), static_cast<int>(text.size()), text.data());
    } else {
      std::fprintf(stderr, "%s [%.*s]: %.*s\n", severityName(severity), static_cast<int>(code.size()),
                   code.data(), static_cast<int>(text.size()), text.data());
    }
  }
  // Both deques grow, shrink and clear together, so one index names the same line in each.
  lines_.emplace_back(text);
  records_.push_back(LogRecord{severity, std::string(code), std::string(text)});
  if (lines_.size() > kKeep) {
    lines_.pop_front();
    records_.pop_front();
  }
}

void Log::clear() {
  lines_.clear();
  records_.clear();
}

bool Log::contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line.
std::size_t Log::count(std::string_view text) const {
  std::size_t n = 0;
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

std::size_t Log::countCode(std::string_view code) const {
  std::size_t n = 0;
  for (const auto& r : records_)
    if (r.code == code) ++n;
  return n;
}

std::size_t Log::countSeverity(Severity severity) const {
  std::size_t n = 0;
  for (const auto& r : records_)
    if (r.severity == severity) ++n;
  return n;
}

}  // namespace engine
