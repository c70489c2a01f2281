#pragma once
// The map reader's field readers: the problem reporter that names each problem of a file with its
// place, typed reads of a JSON object's members that report what is not of the type, and Tiled's
// custom properties as the game's values.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/value.h"

namespace engine::rooms::tiled {

using nlohmann::json;

// Counts and logs the problems of one file: "CONTENT: file: where: what".
struct Reporter {
  std::string file;
  Log& log;
  int problems = 0;
  void say(const std::string& where, const std::string& what) {
    ++problems;
    log.error("content.map", "CONTENT: " + file + ": " + (where.empty() ? "" : where + ": ") + what);
  }
};

std::string inQuotes(const std::string& s);

// A member of an object; nullptr when o is no object or has no such member.
const json* member(const json& o, const char* key);
bool finiteNumber(const json& j);
// A number member: absent gives `fallback` (and `present` false); anything but a finite
// number is reported.
double numberAt(const json& o, const char* key, double fallback, const std::string& where, Reporter& rep,
                bool* present = nullptr);
// A whole-number member from lo to hi; absent gives `fallback` (reported when required).
long long wholeAt(const json& o, const char* key, long long fallback, long long lo, long long hi,
                  const std::string& where, Reporter& rep, bool required);
// A text member; absent or null gives "".
std::string textAt(const json& o, const char* key, const std::string& where, Reporter& rep);

// One custom property with its value as the game sees it.
struct Prop {
  std::string name;
  Value value;
};

// Reads a Tiled property list (an array of {name, type, value}) in its order.
std::vector<Prop> readProps(const json& owner, const std::string& where, Reporter& rep);

}  // namespace engine::rooms::tiled
