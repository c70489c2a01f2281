#pragma once
// The game's dynamic value (a number or a string) and the containers built on it:
// a string-keyed map with a one-line text form, a list and a two-dimensional grid.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Rng;

class Value {
 public:
  Value() : v_(0.0) {}
  Value(double d) : v_(d) {}
  Value(int i) : v_(static_cast<double>(i)) {}
  Value(long long i) : v_(static_cast<double>(i)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(const char* s) : v_(std::string(s)) {}

  bool isNumber() const { return std::holds_alternative<double>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  // A string read as a number is 0 and a number read as a string is empty: callers that care check the type.
  double num() const { return isNumber() ? std::get<double>(v_) : 0.0; }
  const std::string& str() const;

  bool operator==(const Value& o) const;
  bool operator!=(const Value& o) const { return !(*this == o); }

 private:
  std::variant<double, std::string> v_;
};

// String-keyed map of values. Keys are kept sorted so the text form is deterministic.
class ValueMap {
 public:
  using Storage = std::map<std::string, Value, std::less<>>;

  bool has(std::string_view key) const { return m_.find(key) != m_.end(); }
  const Value* find(std::string_view key) const;
  // Typed reads that never fail: absent or of the other type gives the fallback.
  std::optional<double> number(std::string_view key) const;
  std::optional<std::string> string(std::string_view key) const;
  double numberOr(std::string_view key, double fallback) const { return number(key).value_or(fallback); }
  std::string stringOr(std::string_view key, std::string fallback) const;

  void set(std::string key, Value v) { m_[std::move(key)] = std::move(v); }
  // Adds the key only when it is absent; answers whether it added.
  bool add(std::string key, Value v) { return m_.try_emplace(std::move(key), std::move(v)).second; }
  bool erase(std::string_view key);
  void clear() { m_.clear(); }
  std::size_t size() const { return m_.size(); }
  bool empty() const { return m_.empty(); }
  const Storage& items() const { return m_; }

  bool operator==(const ValueMap& o) const { return m_ == o.m_; }

  // One line of text (no raw newline in it) that fromText reads back exactly: every number to the
  // last bit (infinities and NaN included), every string byte for byte.
  std::string toText() const;
  // Parses toText's form. Malformed text gives nullopt and, when asked, the reason.
  static std::optional<ValueMap> fromText(std::string_view text, std::string* error = nullptr);

 private:
  Storage m_;
};

class ValueList {
 public:
  std::vector<Value> items;
  std::size_t size() const { return items.size(); }
  void add(Value v) { items.push_back(std::move(v)); }
  void shuffle(Rng& rng);
  // Index of the first equal value, -1 when absent.
  int find(const Value& v) const;
};

class ValueGrid {
 public:
  ValueGrid() = default;
  ValueGrid(int w, int h) { resize(w, h); }
  void resize(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  // Reads and writes outside the grid are ignored (a read gives 0).
  Value get(int x, int y) const;
  void set(int x, int y, Value v);
  void clear(const Value& v);
  std::string toText() const;
  static std::optional<ValueGrid> fromText(std::string_view text, std::string* error = nullptr);
  bool operator==(const ValueGrid& o) const { return w_ == o.w_ && h_ == o.h_ && cells_ == o.cells_; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<Value> cells_;
};

}  // namespace engine
