#pragma once
// Debug output: plain lines. Every line is kept (bounded) so tests can read what was logged,
// and echoed to stderr unless the world is told to be quiet.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

class Log {
 public:
  void debug(std::string_view line);
  void setEcho(bool on) { echo_ = on; }
  const std::deque<std::string>& lines() const { return lines_; }
  // Whether any kept line contains the text.
  bool contains(std::string_view text) const;
  std::size_t count(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  static constexpr std::size_t kKeep = 20000;
  std::deque<std::string> lines_;
  bool echo_ = true;
};

}  // namespace engine
