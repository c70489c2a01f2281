#include "engine/base/value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"
#include "engine/base/rng.h"

namespace engine {

using nlohmann::json;

const std::string& Value::str() const {
  static const std::string kEmpty;
  return isString() ? std::get<std::string>(v_) : kEmpty;
}

bool Value::operator==(const Value& o) const {
  if (isNumber() && o.isNumber()) {
    // Bitwise equality so NaN equals NaN and -0 differs from 0: this is "the same stored value".
    double a = num(), b = o.num();
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  return v_ == o.v_;
}

const Value* ValueMap::find(std::string_view key) const {
  auto it = m_.find(key);
  return it == m_.end() ? nullptr : &it->second;
}

std::optional<double> ValueMap::number(std::string_view key) const {
  const Value* v = find(key);
  if (!v || !v->isNumber()) return std::nullopt;
  return v->num();
}

std::optional<std::string> ValueMap::string(std::string_view key) const {
  const Value* v = find(key);
  if (!v || !v->isString()) return std::nullopt;
  return v->str();
}

std::string ValueMap::stringOr(std::string_view key, std::string fallback) const {
  auto s = string(key);
  return s ? *s : std::move(fallback);
}

bool ValueMap::erase(std::string_view key) {
  auto it = m_.find(key);
  if (it == m_.end()) return false;
  m_.erase(it);
  return true;
}

// Text form: a JSON object on one line. Strings are kept as JSON strings when they are valid
// UTF-8; any other byte string is written as {"b":"<hex>"} so no byte is lost. Finite numbers are
// JSON numbers written shortest-round-trip; infinities and NaN (which JSON lacks) are {"n":"inf"}
// and the like, with the NaN's bits in hex.
namespace {

// The text forms nest two levels at most (a map or grid, a tagged value in it); far deeper text
// is damaged or hostile and is refused before it is built.
constexpr int kMaxTextLevels = 64;

// What a value that cannot be read looks like, for its error text: the kind of a list or
// object (whose text could be any size), a short cut of anything else.
std::string describe(const json& j) {
  if (j.is_array()) return "a list of " + std::to_string(j.size());
  if (j.is_object()) return "an object of " + std::to_string(j.size()) + " members";
  return j.dump().substr(0, 60);
}

bool validUtf8(const std::string& s) {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    unsigned cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::string toHex(const void* data, std::size_t n) {
  static const char* d = "0123456789abcdef";
  const auto* p = static_cast<const unsigned char*>(data);
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(d[p[i] >> 4]);
    out.push_back(d[p[i] & 15]);
  }
  return out;
}

bool fromHex(const std::string& hex, std::string& out) {
  if (hex.size() % 2) return false;
  auto val = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int a = val(hex[i]), b = val(hex[i + 1]);
    if (a < 0 || b < 0) return false;
    out.push_back(static_cast<char>(a * 16 + b));
  }
  return true;
}

json encode(const Value& v) {
  if (v.isString()) {
    if (validUtf8(v.str())) return v.str();
    return json{{"b", toHex(v.str().data(), v.str().size())}};
  }
  double d = v.num();
  if (std::isfinite(d)) return d;
  if (std::isnan(d)) return json{{"n", "nan:" + toHex(&d, sizeof d)}};
  return json{{"n", d > 0 ? "inf" : "-inf"}};
}

std::optional<Value> decode(const json& j, std::string& err) {
  if (j.is_string()) return Value(j.get<std::string>());
  if (j.is_number()) return Value(j.get<double>());
  if (j.is_object() && j.size() == 1) {
    if (j.contains("b") && j["b"].is_string()) {
      std::string raw;
      if (fromHex(j["b"].get<std::string>(), raw)) return Value(std::move(raw));
    } else if (j.contains("n") && j["n"].is_string()) {
      const std::string s = j["n"].get<std::string>();
      if (s == "inf") return Value(HUGE_VAL);
      if (s == "-inf") return Value(-HUGE_VAL);
      std::string bits;
      if (s.rfind("nan:", 0) == 0 && fromHex(s.substr(4), bits) && bits.size() == sizeof(double)) {
        double d;
        std::memcpy(&d, bits.data(), sizeof d);
        return Value(d);
      }
    }
  }
  err = "unsupported value: " + describe(j);
  return std::nullopt;
}

}  // namespace

std::string ValueMap::toText() const {
  json j = json::object();
  for (const auto& [k, v] : m_) {
    // Keys are our own identifiers; a key that is not UTF-8 is escaped the same way as values
    // would be, but JSON keys must be strings, so it is stored hex-prefixed.
    // A key that itself starts with the escape prefix is escaped too, or it would read back as another key.
    if (validUtf8(k) && k.rfind("\x01hex:", 0) != 0)
      j[k] = encode(v);
    else
      j["\x01hex:" + toHex(k.data(), k.size())] = encode(v);
  }
  return j.dump();
}

std::optional<ValueMap> ValueMap::fromText(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ValueMap> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  JsonFault fault = JsonFault::None;
  std::optional<json> parsed = parseJsonText(text, kMaxTextLevels, &fault);
  if (fault == JsonFault::TooDeep) return fail("map text nested deeper than " + std::to_string(kMaxTextLevels) + " levels");
  if (!parsed) return fail("not a valid map text");
  const json& j = *parsed;
  if (!j.is_object()) return fail("map text is not an object");
  ValueMap out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string err;
    auto v = decode(it.value(), err);
    if (!v) return fail("key '" + it.key() + "': " + err);
    std::string key = it.key();
    if (key.rfind("\x01hex:", 0) == 0) {
      std::string raw;
      if (!fromHex(key.substr(5), raw)) return fail("bad escaped key");
      key = std::move(raw);
    }
    out.m_[std::move(key)] = std::move(*v);
  }
  return out;
}

void ValueList::shuffle(Rng& rng) {
  // Fisher-Yates with the world's generator so a seeded test sees the same order every run.
  for (std::size_t i = items.size(); i > 1; --i) {
    std::size_t j = static_cast<std::size_t>(rng.irandom(static_cast<long long>(i) - 1));
    std::swap(items[i - 1], items[j]);
  }
}

int ValueList::find(const Value& v) const {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == v) return static_cast<int>(i);
  return -1;
}

void ValueGrid::resize(int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  std::vector<Value> cells(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < std::min(h, h_); ++y)
    for (int x = 0; x < std::min(w, w_); ++x) cells[static_cast<std::size_t>(y) * w + x] = cells_[static_cast<std::size_t>(y) * w_ + x];
  cells_ = std::move(cells);
  w_ = w;
  h_ = h;
}

Value ValueGrid::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return Value(0.0);
  return cells_[static_cast<std::size_t>(y) * w_ + x];
}

void ValueGrid::set(int x, int y, Value v) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  cells_[static_cast<std::size_t>(y) * w_ + x] = std::move(v);
}

void ValueGrid::clear(const Value& v) { std::fill(cells_.begin(), cells_.end(), v); }

std::string ValueGrid::toText() const {
  json cells = json::array();
  for (const auto& c : cells_) cells.push_back(encode(c));
  return json{{"w", w_}, {"h", h_}, {"cells", std::move(cells)}}.dump();
}

std::optional<ValueGrid> ValueGrid::fromText(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ValueGrid> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  JsonFault fault = JsonFault::None;
  std::optional<json> parsed = parseJsonText(text, kMaxTextLevels, &fault);
  if (fault == JsonFault::TooDeep) return fail("grid text nested deeper than " + std::to_string(kMaxTextLevels) + " levels");
  if (!parsed || !parsed->is_object()) return fail("not a valid grid text");
  json& j = *parsed;
  if (!j.contains("w") || !j.contains("h") || !j.contains("cells") || !j["w"].is_number_integer() ||
      !j["h"].is_number_integer() || !j["cells"].is_array())
    return fail("grid text lacks w, h or cells");
  long long w = j["w"].get<long long>(), h = j["h"].get<long long>();
  if (w < 0 || h < 0 || w > 100000 || h > 100000 || static_cast<std::size_t>(w * h) != j["cells"].size())
    return fail("grid size does not match its cells");
  ValueGrid g(static_cast<int>(w), static_cast<int>(h));
  std::size_t i = 0;
  for (const auto& c : j["cells"]) {
    std::string err;
    auto v = decode(c, err);
    if (!v) return fail(err);
    g.cells_[i++] = std::move(*v);
  }
  return g;
}

}  // namespace engine
