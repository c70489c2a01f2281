/*
 * Turns JSON manifests into SpriteDef and SoundDef records and hands them to Assets. The path
 * versions read the file and pass its text to the text versions, which fetch the list through
 * parseTop and then check it entry by entry. A Reporter local to each call logs the problems and
 * counts them, and that count is the result. A sprite entry is checked to its end so that all its
 * problems show in one run, while a sound entry is dropped at its first. An entry with a problem
 * never reaches Assets.
 */
#include "engine/gfx/manifest.h"

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/gfx/colour.h"

namespace engine::gfx {

using nlohmann::json;

namespace {

// Holds references only, so it must not outlive the label and log of the call that made it.
struct Reporter {
  const std::string& file;
  Log& log;
  int problems = 0;
  void say(const std::string& where, const std::string& what) {
    ++problems;
    log.error("content.manifest", "CONTENT: " + file + ": " + where + ": " + what);
  }
};

// Writes out only when all four values are integers. The JSON library keeps 31.0 as a
// floating-point number, so [0, 0, 31.0, 31] is refused.
bool readBox(const json& j, PixelBox& out) {
  if (!j.is_array() || j.size() != 4) return false;
  for (const auto& v : j)
    if (!v.is_number_integer()) return false;
  out = PixelBox{j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
  return true;
}

// Answers a null value on failure, after reporting it. Callers test is_array(), which tells that
// apart from an empty list, a valid manifest with nothing in it.
json parseTop(const std::string& text, const char* listName, Reporter& rep) {
  // The last argument turns exceptions off; malformed text gives a discarded value instead.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    rep.say("file", "not valid JSON");
    return json();
  }
  if (!j.is_object() || !j.contains(listName) || !j[listName].is_array()) {
    rep.say("file", std::string("no \"") + listName + "\" list");
    return json();
  }
  return j[listName];
}

}  // namespace

int loadSpriteManifestText(Assets& assets, const std::string& text, const std::string& fileLabel, Log& log) {
  Reporter rep{fileLabel, log};
  json list = parseTop(text, "sprites", rep);
  if (!list.is_array()) return rep.problems;
  int index = 0;
  for (const auto& e : list) {
    // Counts from 0 and includes refused entries, so "entry 2" is always the third in the file.
    std::string where = "entry " + std::to_string(index++);
    if (!e.is_object()) {
      rep.say(where, "not an object");
      continue;
    }
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
      rep.say(where, "field \"name\" missing or not a text");
      continue;
    }
    SpriteDef d;
    d.name = e["name"].get<std::string>();
    where += " (" + d.name + ")";
    // Cleared by any problem below, while the checks carry on; it decides at the end whether the
    // sprite is added.
    bool ok = true;
    auto intField = [&](const char* f, int& out, int lo, bool required) {
      // The entry is const, and operator[] on a const object needs the key to exist, so contains()
      // has to come first. An absent optional field keeps the default from SpriteDef.
      if (!e.contains(f)) {
        if (required) rep.say(where, std::string("field \"") + f + "\" missing"), ok = false;
        return;
      }
      // Compared as long long before the conversion to int, so 5000000000 is refused rather than
      // cut down to some other number.
      if (!e[f].is_number_integer() || e[f].get<long long>() < lo || e[f].get<long long>() > 1000000) {
        rep.say(where, std::string("field \"") + f + "\" must be a whole number of at least " + std::to_string(lo));
        ok = false;
        return;
      }
      out = e[f].get<int>();
    };
    auto numField = [&](const char* f, double& out) {
      if (!e.contains(f)) return;
      if (!e[f].is_number()) {
        rep.say(where, std::string("field \"") + f + "\" must be a number");
        ok = false;
        return;
      }
      out = e[f].get<double>();
    };
    auto strField = [&](const char* f, std::string& out) {
      if (!e.contains(f)) return;
      if (!e[f].is_string()) {
        rep.say(where, std::string("field \"") + f + "\" must be a text");
        ok = false;
        return;
      }
      out = e[f].get<std::string>();
    };
    intField("width", d.width, 1, true);
    intField("height", d.height, 1, true);
    intField("frames", d.frames, 1, false);
    intField("artScale", d.artScale, 1, false);
    if (d.artScale > 16) rep.say(where, "field \"artScale\" must be at most 16"), ok = false;
    numField("xorig", d.xorig);
    numField("yorig", d.yorig);
    numField("speed", d.speed);
    strField("shape", d.shape);
    std::string colour;
    strField("colour", colour);
    if (!colour.empty() && !parseHexColour(colour, d.colour))
      rep.say(where, "field \"colour\" must be #RRGGBB"), ok = false;
    if (e.contains("frameColours")) {
      const auto& list = e["frameColours"];
      bool good = list.is_array();
      for (std::size_t i = 0; good && i < list.size(); ++i) {
        // -1 stands for null, a frame without a colour of its own, for which placeholderFrame
        // falls back to the sprite's colour. ["#FF0000", null] becomes 255, -1.
        int c = -1;
        good = list[i].is_null() || (list[i].is_string() && parseHexColour(list[i].get<std::string>(), c));
        d.frameColours.push_back(c);
      }
      if (!good) {
        rep.say(where, "field \"frameColours\" must be a list of #RRGGBB or null, one a frame");
        d.frameColours.clear();
        ok = false;
      }
    }
    strField("file", d.file);
    // The defaults go through the same comparisons as given values. A field of the wrong type
    // leaves them untouched, so it is reported once by strField and not again below.
    std::string mask = "box", slope = "bottom-right";
    strField("mask", mask);
    strField("slope", slope);
    if (mask == "box") d.mask = MaskShape::Box;
    else if (mask == "none") d.mask = MaskShape::None;
    else if (mask == "triangle") d.mask = MaskShape::Triangle;
    else if (mask == "disc") d.mask = MaskShape::Disc;
    else rep.say(where, "field \"mask\" must be box, none, triangle or disc"), ok = false;
    if (slope == "bottom-left") d.slope = SlopeCorner::BottomLeft;
    else if (slope == "bottom-right") d.slope = SlopeCorner::BottomRight;
    else if (slope == "top-left") d.slope = SlopeCorner::TopLeft;
    else if (slope == "top-right") d.slope = SlopeCorner::TopRight;
    else rep.say(where, "field \"slope\" must be bottom-left, bottom-right, top-left or top-right"), ok = false;
    // The shape stays a text, and shapeOf draws any unknown one as a box, so a misspelling has to
    // be caught here. The default in SpriteDef is checked too and must be one of the four.
    if (d.shape != "box" && d.shape != "triangle" && d.shape != "disc" && d.shape != "outline")
      rep.say(where, "field \"shape\" must be box, triangle, disc or outline"), ok = false;
    // Unlike an entry of frameBoxes, null is not accepted here; leave the field out instead.
    if (e.contains("bbox") && !readBox(e["bbox"], d.box))
      rep.say(where, "field \"bbox\" must be [left, top, right, bottom]"), ok = false;
    if (e.contains("frameBoxes")) {
      if (!e["frameBoxes"].is_array()) {
        rep.say(where, "field \"frameBoxes\" must be a list");
        ok = false;
      } else {
        for (const auto& b : e["frameBoxes"]) {
          PixelBox pb;  // null: that frame has no mask
          if (!b.is_null() && !readBox(b, pb)) {
            rep.say(where, "field \"frameBoxes\" holds an entry that is not [l, t, r, b] or null");
            ok = false;
            break;
          }
          d.frameBoxes.push_back(pb);
        }
        // Compared only while the entry is good: after a bad box the list is cut short, and after
        // a bad "frames" the count is just the default, so a second report would mislead.
        if (ok && static_cast<int>(d.frameBoxes.size()) != d.frames) {
          rep.say(where, "field \"frameBoxes\" must have one entry per frame");
          ok = false;
        }
      }
    }
    // An empty frameColours list counts as none given, whereas an empty frameBoxes list is refused
    // above because frames is at least 1.
    if (ok && !d.frameColours.empty() && static_cast<int>(d.frameColours.size()) != d.frames) {
      rep.say(where, "field \"frameColours\" must have one entry per frame");
      ok = false;
    }
    if (ok) assets.addSprite(std::move(d));
  }
  return rep.problems;
}

int loadSpriteManifest(Assets& assets, const std::string& path, Log& log) {
  std::string text;
  if (!engine::files::readInto(path, text)) {
    log.error("content.unreadable", "CONTENT: " + path + ": cannot be read");
    // An unreadable file counts as one problem, so 0 still means that everything loaded.
    return 1;
  }
  return loadSpriteManifestText(assets, text, path, log);
}

int loadSoundManifestText(Assets& assets, const std::string& text, const std::string& fileLabel, Log& log) {
  Reporter rep{fileLabel, log};
  json list = parseTop(text, "sounds", rep);
  if (!list.is_array()) return rep.problems;
  int index = 0;
  for (const auto& e : list) {
    std::string where = "entry " + std::to_string(index++);
    // The order matters: each test makes the next one valid, down to reading the name as a text.
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
      rep.say(where, "field \"name\" missing or not a text");
      continue;
    }
    SoundDef d;
    d.name = e["name"].get<std::string>();
    where += " (" + d.name + ")";
    if (e.contains("file")) {
      if (!e["file"].is_string()) {
        rep.say(where, "field \"file\" must be a text");
        continue;
      }
      d.file = e["file"].get<std::string>();
    }
    if (e.contains("length")) {
      // Whole numbers from 1 to 100000 pass; 0 and 15.5 drop the sound.
      if (!e["length"].is_number_integer() || e["length"].get<long long>() < 1 || e["length"].get<long long>() > 100000) {
        rep.say(where, "field \"length\" must be a whole number of frames, at least 1");
        continue;
      }
      d.lengthFrames = e["length"].get<int>();
    }
    if (e.contains("music")) {
      // Only a JSON true or false passes; 1 or "true" drops the sound.
      if (!e["music"].is_boolean()) {
        rep.say(where, "field \"music\" must be true or false");
        continue;
      }
      d.music = e["music"].get<bool>();
    }
    // A name alone is enough: a sound without a file is still added, with the defaults of
    // SoundDef.
    assets.addSound(std::move(d));
  }
  return rep.problems;
}

int loadSoundManifest(Assets& assets, const std::string& path, Log& log) {
  std::string text;
  if (!engine::files::readInto(path, text)) {
    log.error("content.unreadable", "CONTENT: " + path + ": cannot be read");
    return 1;
  }
  return loadSoundManifestText(assets, text, path, log);
}

}  // namespace engine::gfx
