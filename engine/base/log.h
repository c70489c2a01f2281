#pragma once
// Diagnostics. Every line has a severity (error, warning, info) and may carry a short code
// ("save.unreadable", "content.unknown_kind") that tests and tools match instead of the sentence.
// Lines are kept (bounded) so tests can read what was logged, and echoed to stderr unless the
// world is told to be quiet; errors and warnings are echoed with their severity in front.
//
// Rules:
// - The diagnostic lines the game's own documents quote are logged as info, exactly as quoted.
// - The project's own messages are English sentences, and a problem gets a code.
// - The text stays searchable (contains/count) whatever its severity.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

enum class Severity : std::uint8_t { Error, Warning, Info };

struct LogRecord {
  Severity severity = Severity::Info;
  std::string code;  // stable identifier of the problem, or empty
  std::string text;  // the line as written
};

class Log {
 public:
  void error(std::string_view code, std::string_view text) { write(Severity::Error, code, text); }
  void warning(std::string_view code, std::string_view text) { write(Severity::Warning, code, text); }
  void info(std::string_view code, std::string_view text) { write(Severity::Info, code, text); }
  // A plain info line without a code (the quoted diagnostics).
  void info(std::string_view text) { write(Severity::Info, {}, text); }
  void write(Severity severity, std::string_view code, std::string_view text);

  void setEcho(bool on) { echo_ = on; }
  void clear();

  const std::deque<std::string>& lines() const { return lines_; }
  const std::deque<LogRecord>& records() const { return records_; }
  // Whether any kept line contains the text.
  bool contains(std::string_view text) const;
  std::size_t count(std::string_view text) const;
  // Whether a kept record carries exactly this code; how many do.
  bool has(std::string_view code) const { return countCode(code) > 0; }
  std::size_t countCode(std::string_view code) const;
  std::size_t countSeverity(Severity severity) const;

 private:
  static constexpr std::size_t kKeep = 20000;  // lines kept, oldest dropped first
  std::deque<std::string> lines_;   // the texts, for tests that read lines by index
  std::deque<LogRecord> records_;   // the same lines with severity and code
  bool echo_ = true;
};

const char* severityName(Severity severity);

}  // namespace engine
