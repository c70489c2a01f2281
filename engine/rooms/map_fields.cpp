/*
 * Reads typed values out of parsed JSON for the map reader. The readers look a key up through
 * member, and on a wrong type they report to the Reporter and return a usable value instead of
 * throwing, so one pass can collect many problems of a file. A caller therefore can't tell a bad
 * value from an absent one by the result alone; the Reporter's count shows it.
 */
#include "engine/rooms/map_fields.h"

#include <cmath>

namespace engine::rooms::tiled {

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// The pointer leads into `o` itself, so it is valid only while `o` lives unchanged.
const json* member(const json& o, const char* key) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

bool finiteNumber(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// A number member: absent gives `fallback` (and `present` false); anything but a finite
// number is reported.
double numberAt(const json& o, const char* key, double fallback, const std::string& where, Reporter& rep,
                bool* present) {
  // Cleared first, so it stays false for a null or a wrongly typed value too.
  if (present) *present = false;
  const json* v = member(o, key);
  if (!v || v->is_null()) return fallback;
  if (!finiteNumber(*v)) {
    rep.say(where, std::string("\"") + key + "\" must be a number");
    return fallback;
  }
  if (present) *present = true;
  return v->get<double>();
}

// Both bounds are allowed. Unlike in numberAt and textAt, an explicit null is reported here, and
// so is 3.0, which the parser stores as floating point.
long long wholeAt(const json& o, const char* key, long long fallback, long long lo, long long hi,
                  const std::string& where, Reporter& rep, bool required) {
  const json* v = member(o, key);
  if (!v) {
    if (required) rep.say(where, std::string("\"") + key + "\" is missing");
    return fallback;
  }
  // The type is tested first because get throws on a text or a list.
  if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
    rep.say(where, std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                       std::to_string(hi));
    return fallback;
  }
  return v->get<long long>();
}

std::string textAt(const json& o, const char* key, const std::string& where, Reporter& rep) {
  const json* v = member(o, key);
  if (!v || v->is_null()) return "";
  if (!v->is_string()) {
    rep.say(where, std::string("\"") + key + "\" must be a text");
    return "";
  }
  return v->get<std::string>();
}

// Reads a Tiled property list (an array of {name, type, value}) in its order.
std::vector<Prop> readProps(const json& owner, const std::string& where, Reporter& rep) {
  // A faulty property is reported and skipped while the rest are still read, so the result may be
  // shorter than the list.
  std::vector<Prop> out;
  const json* arr = member(owner, "properties");
  if (!arr || arr->is_null()) return out;
  if (!arr->is_array()) {
    rep.say(where, "\"properties\" must be a list");
    return out;
  }
  for (const json& p : *arr) {
    const json* name = member(p, "name");
    if (!name || !name->is_string() || name->get<std::string>().empty()) {
      rep.say(where, "a property without a name");
      continue;
    }
    Prop prop{name->get<std::string>(), Value()};
    std::string at = "property " + inQuotes(prop.name);
    std::string type = "string";  // what Tiled assumes when the type is left out
    // Only a missing type falls back to "string"; a null one is reported.
    if (const json* t = member(p, "type")) {
      if (!t->is_string()) {
        rep.say(where, at + ": \"type\" must be a text");
        continue;
      }
      type = t->get<std::string>();
    }
    const json* v = member(p, "value");
    if (!v) {
      rep.say(where, at + ": no value");
      continue;
    }
    if (type == "string" || type == "file" || type == "color") {
      if (!v->is_string()) {
        rep.say(where, at + ": a " + type + " property needs a text value");
        continue;
      }
      prop.value = Value(v->get<std::string>());
    } else if (type == "int" || type == "float") {
      if (!finiteNumber(*v) || (type == "int" && !v->is_number_integer())) {
        rep.say(where, at + ": an " + type + " property needs a" + (type == "int" ? " whole" : "") + " number");
        continue;
      }
      prop.value = Value(v->get<double>());
    } else if (type == "bool") {
      if (!v->is_boolean()) {
        rep.say(where, at + ": a bool property needs true or false");
        continue;
      }
      // The game's values get no boolean here: true becomes 1 and false 0.
      prop.value = Value(v->get<bool>() ? 1.0 : 0.0);
    } else {
      rep.say(where, at + ": properties of type " + inQuotes(type) + " are not used by the game");
      continue;
    }
    // Compared only with the properties accepted so far, and the first one wins: speed 2 followed
    // by speed 5 keeps 2 and reports the second.
    bool dup = false;
    for (const Prop& q : out) dup |= q.name == prop.name;
    if (dup) {
      rep.say(where, at + ": given twice");
      continue;
    }
    out.push_back(std::move(prop));
  }
  return out;
}

}  // namespace engine::rooms::tiled
