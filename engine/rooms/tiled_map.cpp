// Tiled JSON maps (.tmj) and tilesets (.tsj) read into room definitions: the map, its tilesets,
// layers and objects. Each field is read through map_fields.h; where a tile stands is
// tile_geometry.h.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/files.h"
#include "engine/base/json_text.h"
#include "engine/base/mathutil.h"
#include "engine/gfx/colour.h"
#include "engine/rooms/map_fields.h"
#include "engine/rooms/rooms.h"
#include "engine/rooms/tile_geometry.h"

namespace engine::rooms {

using nlohmann::json;
using namespace tiled;

namespace {

// Cells a tile layer may hold; far above any room, low enough that a damaged size cannot
// make us allocate without bound.
constexpr long long kMaxCells = 16LL * 1024 * 1024;
// Upper bound for both the declared "tilecount" and a single tile's id.
constexpr long long kMaxTiles = 100000;
// Group layers one inside another, far beyond any real map; reading them recurses once a group.
constexpr int kMaxGroupNesting = 32;
// Levels of lists and objects a map or tileset file may nest: the deepest group's layers, their
// objects and properties, with room to spare. Deeper text is refused before it is built.
constexpr int kMaxJsonLevels = 128;

// What a tileset says about one tile. The type names the kind to place and the props become its
// fields, for cells and tile objects alike.
struct TileInfo {
  std::string type;
  std::vector<Prop> props;
  double w = 0, h = 0;  // this tile's image size (image-collection tilesets), 0: the tileset's
};

// One tileset of the map, with the range of tile numbers it owns. A tile's number in the map is
// firstgid plus its id within the set, so with firstgid 101 the map's tile 105 is local tile 4.
struct Tileset {
  std::string label;  // for messages
  long long firstgid = 1;
  // Local ids below this count belong to the set even when they have no entry in `tiles`.
  long long tilecount = 0;
  double tw = 0, th = 0;
  Frac anchor{0, 1};  // where a tile object's (x, y) lies on its tile (Tiled's default: bottom-left)
  Frac origin{0, 0};  // where the instance stands on its tile
  // Keyed by local id and sparse: a tile is here only if the tileset's "tiles" list describes it.
  std::unordered_map<long long, TileInfo> tiles;
};

// Reads a tileset's own fields (embedded in the map or from a .tsj file).
bool readTileset(const json& ts, Tileset& out, const std::string& where, Reporter& rep) {
  // The reporter is shared by the whole load, so success is judged by whether its count has grown
  // since this point.
  int before = rep.problems;
  if (!ts.is_object()) {
    rep.say(where, "not a tileset object");
    return false;
  }
  // Held as doubles because placeTile divides by them to get the scale. The lower bound of 1 rules
  // out a zero divisor.
  out.tw = static_cast<double>(wholeAt(ts, "tilewidth", 0, 1, 100000, where, rep, true));
  out.th = static_cast<double>(wholeAt(ts, "tileheight", 0, 1, 100000, where, rep, true));
  out.tilecount = wholeAt(ts, "tilecount", 0, 0, kMaxTiles, where, rep, false);
  // A non-zero offset counts as a problem, so the whole tileset is turned down instead of its
  // tiles being placed slightly off.
  if (const json* off = member(ts, "tileoffset")) {
    double ox = numberAt(*off, "x", 0, where, rep), oy = numberAt(*off, "y", 0, where, rep);
    if (ox != 0 || oy != 0) rep.say(where, "a tile offset is not supported (set it to 0, 0)");
  }
  // A named alignment sets both points. With "center" and no flips, the object's (x, y) is the
  // middle of the image and the instance stands at that same spot. Without one, the anchor stays
  // bottom-left and the origin top-left, so the instance stands one tile height above an unrotated
  // object's y.
  std::string align = textAt(ts, "objectalignment", where, rep);
  if (!align.empty() && align != "unspecified") {
    Frac f;
    if (!alignmentFrac(align, f)) {
      rep.say(where, "unknown object alignment " + inQuotes(align));
    } else {
      out.anchor = f;
      out.origin = f;
    }
  }
  if (const json* tiles = member(ts, "tiles")) {
    if (!tiles->is_array()) {
      rep.say(where, "\"tiles\" must be a list");
    } else {
      for (const json& t : *tiles) {
        // The fallback of -1 lies outside the accepted range, which lets the next line tell a
        // missing or bad id from tile 0.
        long long id = wholeAt(t, "id", -1, 0, kMaxTiles, where + ", a tile", rep, true);
        if (id < 0) continue;
        std::string at = where + ", tile " + std::to_string(id);
        TileInfo info;
        // Tiled 1.9 writes the tile's type as "class"; earlier and later versions as "type".
        info.type = textAt(t, "type", at, rep);
        if (info.type.empty()) info.type = textAt(t, "class", at, rep);
        info.props = readProps(t, at, rep);
        // Tiles cut from one shared image leave these at 0, and the placing code then takes the
        // tileset's tile size.
        info.w = numberAt(t, "imagewidth", 0, at, rep);
        info.h = numberAt(t, "imageheight", 0, at, rep);
        if (info.w < 0 || info.h < 0) rep.say(at, "negative image size");
        // If an id is listed twice, the later entry replaces the earlier one.
        out.tiles[id] = std::move(info);
      }
    }
  }
  return rep.problems == before;
}

// Gathers six bits per character and emits a byte whenever eight are ready. "AQAAAA==" gives 1, 0,
// 0, 0: 'A' and 'Q' are 0 and 16, twelve bits whose top eight make 1. Bits left over at the end
// are dropped and the amount of padding is not checked, so the caller must compare the decoded
// length with what it expects.
bool decodeBase64(const std::string& in, std::string& out) {
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  out.clear();
  int buf = 0, bits = 0;
  std::size_t i = 0;
  for (; i < in.size(); ++i) {
    char c = in[i];
    if (c == '=') break;
    if (c == '\n' || c == '\r' || c == ' ') continue;
    int v = val(c);
    if (v < 0) return false;
    buf = (buf << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buf >> bits) & 0xFF));
    }
  }
  // Once padding has begun, nothing but more padding and line breaks may follow.
  for (; i < in.size(); ++i)
    if (in[i] != '=' && in[i] != '\n' && in[i] != '\r') return false;
  return true;
}

// Reads one map into one RoomDef. Most problems are reported and reading goes on, so a single load
// lists as many as it can. The room may therefore be half filled when read() returns, and the
// caller must look at the reporter's count before using it. Holds references to the registry and
// the reporter, which must outlive it.
class MapReader {
 public:
  MapReader(const KindRegistry& kinds, Reporter& rep, std::string baseDir)
      : kinds_(kinds), rep_(rep), baseDir_(std::move(baseDir)) {}

  // The order matters: the tile size and the sorted tilesets must be in place before readLayers,
  // which turns cells into pixels and tile numbers into kinds.
  void read(const json& map, RoomDef& room) {
    if (!map.is_object()) {
      rep_.say("", "not a map (the file's top level is not an object)");
      return;
    }
    // A map without a "type" is let through; a wrong one stops the reading, since the file is
    // probably something else, such as a tileset.
    if (const json* t = member(map, "type"); t && (!t->is_string() || t->get<std::string>() != "map")) {
      rep_.say("", "not a map (\"type\" is not \"map\")");
      return;
    }
    std::string orient = textAt(map, "orientation", "map", rep_);
    if (orient != "orthogonal") rep_.say("map", "orientation must be \"orthogonal\"");
    if (const json* inf = member(map, "infinite"); inf && inf->is_boolean() && inf->get<bool>())
      rep_.say("map", "infinite maps are not supported (give the map a fixed size)");
    long long w = wholeAt(map, "width", 0, 1, 100000, "map", rep_, true);
    long long h = wholeAt(map, "height", 0, 1, 100000, "map", rep_, true);
    mapTw_ = static_cast<double>(wholeAt(map, "tilewidth", 0, 1, 100000, "map", rep_, true));
    mapTh_ = static_cast<double>(wholeAt(map, "tileheight", 0, 1, 100000, "map", rep_, true));
    // Multiplied as 64-bit integers, since two factors of up to 100000 can pass the 32-bit range.
    if (w * static_cast<long long>(mapTw_) > 1000000 || h * static_cast<long long>(mapTh_) > 1000000)
      rep_.say("map", "larger than 1000000 pixels on a side");
    room.width = static_cast<int>(w * static_cast<long long>(mapTw_));
    room.height = static_cast<int>(h * static_cast<long long>(mapTh_));
    readBackground(map, room);
    readRoomProperties(map, room);
    readTilesets(map);
    // A map with no "layers" at all is not a problem; it gives a room without instances.
    if (const json* layers = member(map, "layers")) {
      if (!layers->is_array())
        rep_.say("map", "\"layers\" must be a list");
      else
        readLayers(*layers, 0, 0, std::nullopt, 0, room);
    }
  }

 private:
  void readBackground(const json& map, RoomDef& room) {
    std::string c = textAt(map, "backgroundcolor", "map", rep_);
    // No colour given: the room keeps the background it was made with.
    if (c.empty()) return;
    // "#RRGGBB" or "#AARRGGBB" (the alpha is dropped); the room keeps blue in the high byte.
    bool ok = c[0] == '#' && (c.size() == 7 || c.size() == 9);
    // Checks the alpha digits too, which the parser below never sees because it gets just the last
    // six: "#80FF0000" is passed on as "#FF0000". The cast is needed because isxdigit is undefined
    // for negative char values.
    for (std::size_t i = 1; ok && i < c.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(c[i])) != 0;
    int colour = 0;
    if (!ok || !gfx::parseHexColour("#" + c.substr(c.size() - 6), colour)) {
      rep_.say("map", "background colour " + inQuotes(c) + " is not #RRGGBB");
      return;
    }
    room.background = colour;
  }

  // Map properties set either the room itself or its view. A name that is neither is reported, so
  // a misspelt property fails the load instead of being ignored.
  void readRoomProperties(const json& map, RoomDef& room) {
    ViewDef& v = room.view;
    bool anyView = false, enabledSet = false, enabled = false;
    for (const Prop& p : readProps(map, "map", rep_)) {
      std::string at = "map property " + inQuotes(p.name);
      // On a value that is not a number this reports and leaves `out` as it was, so callers must
      // give it a starting value.
      auto num = [&](double& out) {
        if (p.value.isNumber())
          out = p.value.num();
        else
          rep_.say(at, "must be a number");
      };
      if (p.name == "speed") {
        num(room.speed);
        if (room.speed <= 0) rep_.say(at, "must be above 0");
      } else if (p.name == "persistent") {
        double b = 0;
        num(b);
        room.persistent = b != 0;
      } else if (p.name == "view_enabled") {
        double b = 0;
        num(b);
        enabledSet = true;
        enabled = b != 0;
      } else if (p.name == "view_follow") {
        anyView = true;
        // An empty text is accepted and clears the kind to follow; any other text must name a
        // registered kind.
        if (!p.value.isString()) {
          rep_.say(at, "must be a text (a kind name)");
        } else if (!p.value.str().empty() && kinds_.find(p.value.str()) == kNoKind) {
          rep_.say(at, "unknown kind " + inQuotes(p.value.str()));
        } else {
          v.follow = p.value.str();
        }
      } else {
        // Maps a property name to the ViewDef member it sets, so a new numeric view property needs
        // one entry here, plus its name in the message below.
        static const std::map<std::string, double ViewDef::*> kViewNumbers = {
            {"view_x", &ViewDef::x},          {"view_y", &ViewDef::y},
            {"view_w", &ViewDef::w},          {"view_h", &ViewDef::h},
            {"view_angle", &ViewDef::angle},  {"port_x", &ViewDef::portX},
            {"port_y", &ViewDef::portY},      {"port_w", &ViewDef::portW},
            {"port_h", &ViewDef::portH},      {"view_hborder", &ViewDef::hborder},
            {"view_vborder", &ViewDef::vborder}, {"view_hspeed", &ViewDef::hspeedMax},
            {"view_vspeed", &ViewDef::vspeedMax},
        };
        auto it = kViewNumbers.find(p.name);
        if (it == kViewNumbers.end()) {
          rep_.say(at, "not a room property (speed, persistent, view_enabled, view_x, view_y, view_w, view_h, "
                       "view_angle, port_x, port_y, port_w, port_h, view_follow, view_hborder, view_vborder, "
                       "view_hspeed, view_vspeed)");
          continue;
        }
        anyView = true;
        num(v.*(it->second));
      }
    }
    // An explicit view_enabled wins; otherwise mentioning any other view property turns the view
    // on. Setting view_w alone enables it, while view_w with view_enabled false keeps it off and
    // skips the size check below.
    v.enabled = enabledSet ? enabled : anyView;
    if (v.enabled && (v.w <= 0 || v.h <= 0 || v.portW <= 0 || v.portH <= 0))
      rep_.say("map", "view 0 and its port must have a size above 0");
  }

  // Loads embedded and external tilesets into tilesets_. A bad one is reported and left out, and
  // the rest are still read. Its tiles may then be reported again by the layers as belonging to no
  // tileset.
  void readTilesets(const json& map) {
    const json* list = member(map, "tilesets");
    if (!list) return;
    if (!list->is_array()) {
      rep_.say("map", "\"tilesets\" must be a list");
      return;
    }
    int n = 0;
    for (const json& entry : *list) {
      std::string where = "tileset " + std::to_string(n++);
      Tileset ts;
      // The upper limit is the gid mask because cells are masked with it before lookup, so a
      // higher first number could never match. It is read from the map's entry even for an
      // external tileset, as the same file may start at different numbers in different maps.
      ts.firstgid = wholeAt(entry, "firstgid", 0, 1, kGidMask, where, rep_, true);
      if (ts.firstgid < 1) continue;
      if (const json* src = member(entry, "source")) {
        if (!src->is_string()) {
          rep_.say(where, "\"source\" must be a text");
          continue;
        }
        std::string file = src->get<std::string>();
        where += " (" + file + ")";
        // Caught by its extension before the file is opened, so the message can say what to do
        // instead of calling it invalid JSON.
        if (file.size() >= 4 && file.compare(file.size() - 4, 4, ".tsx") == 0) {
          rep_.say(where, "an XML tileset; save it as a JSON tileset (.tsj) or embed it in the map");
          continue;
        }
        // Relative names are taken from the map's own directory: "tiles.tsj" with base "maps"
        // becomes "maps/tiles.tsj". Absolute and empty names are left alone.
        std::string path = file.empty() || file[0] == '/' ? file : baseDir_ + "/" + file;
        std::string text;
        if (!engine::files::readInto(path, text)) {
          rep_.say(where, "cannot read the tileset file");
          continue;
        }
        JsonFault fault = JsonFault::None;
        std::optional<json> ext = parseJsonText(text, kMaxJsonLevels, &fault);
        if (!ext) {
          rep_.say(where, fault == JsonFault::TooDeep
                              ? "the tileset file is nested deeper than " + std::to_string(kMaxJsonLevels) + " levels"
                              : "the tileset file is not valid JSON");
          continue;
        }
        if (!readTileset(*ext, ts, where, rep_)) continue;
      } else {
        std::string name = textAt(entry, "name", where, rep_);
        if (!name.empty()) where += " (" + name + ")";
        if (!readTileset(entry, ts, where, rep_)) continue;
      }
      // The label carries the file or tileset name gathered in `where`, so that later messages
      // about a tile can point to its set.
      ts.label = where;
      tilesets_.push_back(std::move(ts));
    }
    // tilesetOf takes the last set that starts at or before a number, which is right only in
    // ascending order.
    std::sort(tilesets_.begin(), tilesets_.end(),
              [](const Tileset& a, const Tileset& b) { return a.firstgid < b.firstgid; });
  }

  // The tileset and tile of a gid (flip bits already removed); nullptr when it names none.
  const Tileset* tilesetOf(std::uint32_t gid, long long& local) const {
    // The owner is the last set whose first number is not above the gid. With sets starting at 1
    // and 101, gid 100 is local tile 99 of the first and gid 105 is local tile 4 of the second.
    const Tileset* found = nullptr;
    for (const Tileset& ts : tilesets_)
      if (ts.firstgid <= gid) found = &ts;
    // `local` has a meaning only when a tileset is returned. The pointer leads into tilesets_,
    // which must not change while it is in use.
    if (!found) return nullptr;
    local = static_cast<long long>(gid) - found->firstgid;
    // Ids in an image collection can have gaps, so an id at or past the count is still good if it
    // is listed. With a count of 3 and tiles 0, 2 and 5 listed, local 5 is found and local 4 is
    // not.
    if (local >= found->tilecount && !found->tiles.count(local)) return nullptr;
    return found;
  }

  // `groups`: how many group layers hold these layers.
  void readLayers(const json& layers, double offX, double offY, std::optional<double> depth, int groups,
                  RoomDef& room) {
    for (const json& layer : layers) {
      std::string name = textAt(layer, "name", "a layer", rep_);
      std::string where = "layer " + inQuotes(name);
      if (!layer.is_object()) {
        rep_.say("map", "a layer that is not an object");
        continue;
      }
      std::string type = textAt(layer, "type", where, rep_);
      // Offsets add up through the groups: a layer offset by 5 inside a group offset by 10 is
      // drawn at 15.
      double ox = offX + numberAt(layer, "offsetx", 0, where, rep_);
      double oy = offY + numberAt(layer, "offsety", 0, where, rep_);
      // Starts as the enclosing group's depth and is replaced by the layer's own, so the innermost
      // setting wins. It stays empty when no level sets one.
      std::optional<double> layerDepth = depth;
      for (const Prop& p : readProps(layer, where, rep_)) {
        if (p.name != "depth") {
          rep_.say(where, "property " + inQuotes(p.name) + ": not a layer property (depth)");
        } else if (!p.value.isNumber()) {
          rep_.say(where, "property \"depth\": must be a number");
        } else {
          layerDepth = p.value.num();
        }
      }
      if (type == "tilelayer") {
        readTileLayer(layer, where, ox, oy, layerDepth, room);
      } else if (type == "objectgroup") {
        readObjectLayer(layer, where, ox, oy, layerDepth, room);
      } else if (type == "group") {
        const json* sub = member(layer, "layers");
        // Top-level layers have `groups` 0, so 32 groups may stand one inside another and the 33rd
        // is refused.
        if (groups >= kMaxGroupNesting)
          rep_.say(where, "group layers nested deeper than " + std::to_string(kMaxGroupNesting));
        else if (sub && sub->is_array())
          readLayers(*sub, ox, oy, layerDepth, groups + 1, room);
        else
          rep_.say(where, "a group layer without a \"layers\" list");
      } else if (type == "imagelayer") {
        // Image layers are a picture for the editor only; the game has no use for them.
      } else {
        rep_.say(where, "unknown layer type " + inQuotes(type));
      }
    }
  }

  // Fills `out` with exactly `count` raw tile numbers, flip bits still on, from either a JSON list
  // or base64 text. On false the reason has already been reported and `out` may be partly filled.
  bool readCells(const json& layer, const std::string& where, long long count, std::vector<std::uint32_t>& out) {
    const json* data = member(layer, "data");
    if (!data) {
      rep_.say(where, "no \"data\"");
      return false;
    }
    if (data->is_array()) {
      if (static_cast<long long>(data->size()) != count) {
        rep_.say(where, "\"data\" holds " + std::to_string(data->size()) + " tiles, not width x height = " +
                            std::to_string(count));
        return false;
      }
      out.reserve(static_cast<std::size_t>(count));
      for (const json& g : *data) {
        // The whole unsigned 32-bit range is allowed because the flips sit in the top bits: a
        // mirrored tile 1 is written as 2147483649.
        if (!g.is_number_integer() || g.get<long long>() < 0 || g.get<long long>() > 0xFFFFFFFFLL) {
          rep_.say(where, "\"data\" holds something that is not a tile number");
          return false;
        }
        out.push_back(static_cast<std::uint32_t>(g.get<long long>()));
      }
      return true;
    }
    if (!data->is_string() || textAt(layer, "encoding", where, rep_) != "base64") {
      rep_.say(where, "\"data\" must be a list of tile numbers or base64 text");
      return false;
    }
    if (!textAt(layer, "compression", where, rep_).empty()) {
      rep_.say(where, "compressed tile data is not supported (set the map's tile layer format to CSV)");
      return false;
    }
    std::string bytes;
    // Four bytes per cell. The exact length test is what keeps the loop below inside `bytes`.
    if (!decodeBase64(data->get<std::string>(), bytes) || static_cast<long long>(bytes.size()) != count * 4) {
      rep_.say(where, "the base64 tile data is damaged or not width x height tiles long");
      return false;
    }
    out.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size(); ++i) {
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
      // Bytes come lowest first: 01 00 00 80 is 0x80000001, tile 1 flipped horizontally. Built by
      // shifts so the result does not depend on the machine's byte order, and widened first so the
      // top byte is not shifted into an int's sign bit.
      out[i] = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    }
    return true;
  }

  void readTileLayer(const json& layer, const std::string& where, double offX, double offY,
                     std::optional<double> depth, RoomDef& room) {
    long long w = wholeAt(layer, "width", 0, 1, 100000, where, rep_, true);
    long long h = wholeAt(layer, "height", 0, 1, 100000, where, rep_, true);
    if (w < 1 || h < 1) return;
    // Tested before readCells, which reserves room for this many cells. Each side is at most
    // 100000, so the 64-bit product cannot overflow.
    if (w * h > kMaxCells) {
      rep_.say(where, "more than " + std::to_string(kMaxCells) + " cells");
      return;
    }
    // The layer's own position counts in cells, unlike its offset in pixels, and is multiplied by
    // the map's tile size below.
    double lx = numberAt(layer, "x", 0, where, rep_), ly = numberAt(layer, "y", 0, where, rep_);
    std::vector<std::uint32_t> cells;
    if (!readCells(layer, where, w * h, cells)) return;
    for (long long i = 0; i < w * h; ++i) {
      std::uint32_t raw = cells[static_cast<std::size_t>(i)];
      // The masked number finds the tile; `raw` keeps the flips for placeTile. Zero after masking
      // is an empty cell.
      std::uint32_t gid = raw & kGidMask;
      if (gid == 0) continue;
      // Cells run row by row: in a layer 10 wide, index 23 is column 3, row 2.
      long long col = i % w, row = i / w;
      std::string at = where + ", tile " + std::to_string(col) + "," + std::to_string(row);
      long long local = 0;
      const Tileset* ts = tilesetOf(gid, local);
      if (!ts) {
        rep_.say(at, "tile number " + std::to_string(gid) + " is in no tileset of the map");
        continue;
      }
      const TileInfo* tile = nullptr;
      if (auto it = ts->tiles.find(local); it != ts->tiles.end()) tile = &it->second;
      // A cell has no type of its own to fall back on, unlike an object, so its tile must name the
      // kind.
      if (!tile || tile->type.empty()) {
        rep_.say(at, "tile " + std::to_string(local) + " of " + ts->label + " has no type (the kind it places)");
        continue;
      }
      double tw = tile->w > 0 ? tile->w : ts->tw, th = tile->h > 0 ? tile->h : ts->th;
      PlacedInstance pi;
      // Below, row + 1 gives the cell's bottom edge, so a tile taller than the cell reaches
      // upwards. With 32 px cells and the default origin, a 64 px tile in row 0 is anchored at y
      // 32 and its instance stands at y -32. Drawn size and image size are the same, so any scale
      // comes from the flips alone.
      pi.label = "tile " + std::to_string(col) + "," + std::to_string(row) + " of " + where;
      // Tiled draws a tile with its bottom-left corner on its cell's bottom-left corner.
      placeTile(pi, offX + (lx + static_cast<double>(col)) * mapTw_,
                offY + (ly + static_cast<double>(row + 1)) * mapTh_, tw, th, 0, raw, Frac{0, 1}, ts->origin, tw, th);
      add(std::move(pi), tile->type, tile->props, depth, at, room);
    }
  }

  void readObjectLayer(const json& layer, const std::string& where, double offX, double offY,
                       std::optional<double> depth, RoomDef& room) {
    const json* objects = member(layer, "objects");
    if (!objects || !objects->is_array()) {
      rep_.say(where, "an object layer without an \"objects\" list");
      return;
    }
    // Names objects that lack an integer id by their place in the list, counting the skipped ones
    // too.
    int index = 0;
    for (const json& o : *objects) {
      std::string at = where + ", object ";
      if (const json* id = member(o, "id"); id && id->is_number_integer())
        at += std::to_string(id->get<long long>());
      else
        at += "#" + std::to_string(index);
      ++index;
      if (!o.is_object()) {
        rep_.say(at, "not an object");
        continue;
      }
      std::string name = textAt(o, "name", at, rep_);
      if (!name.empty()) at += " " + inQuotes(name);
      if (member(o, "template")) {
        rep_.say(at, "uses a template; detach it in Tiled (or export with --detach-templates)");
        continue;
      }
      // Tiled 1.9 writes the object's type as "class"; earlier and later versions as "type".
      std::string kind = textAt(o, "type", at, rep_);
      if (kind.empty()) kind = textAt(o, "class", at, rep_);
      // Any problem with the numbers up to the check below skips the object, so it is not placed
      // by fallback values and reported a second time for that.
      int before = rep_.problems;
      double x = numberAt(o, "x", 0, at, rep_), y = numberAt(o, "y", 0, at, rep_);
      double rot = numberAt(o, "rotation", 0, at, rep_);
      double w = numberAt(o, "width", 0, at, rep_), h = numberAt(o, "height", 0, at, rep_);
      // Size matters just for tile objects, where it stretches the image; for the others it is
      // read but not used in placing.
      if (member(o, "gid") && (w < 0 || h < 0)) rep_.say(at, "negative size");
      if (rep_.problems != before) continue;
      PlacedInstance pi;
      // Cuts the layer and the ", " after it from the front, leaving for example: object 5 "door".
      pi.label = at.substr(where.size() + 2);
      std::vector<Prop> props;
      if (const json* g = member(o, "gid")) {
        if (!g->is_number_integer() || g->get<long long>() < 1 || g->get<long long>() > 0xFFFFFFFFLL) {
          rep_.say(at, "\"gid\" must be a tile number");
          continue;
        }
        auto raw = static_cast<std::uint32_t>(g->get<long long>());
        long long local = 0;
        const Tileset* ts = tilesetOf(raw & kGidMask, local);
        if (!ts) {
          rep_.say(at, "tile number " + std::to_string(raw & kGidMask) + " is in no tileset of the map");
          continue;
        }
        const TileInfo* tile = nullptr;
        if (auto it = ts->tiles.find(local); it != ts->tiles.end()) tile = &it->second;
        // An object without a type of its own takes its tile's, and its tile's properties
        // come first, its own overriding them, as Tiled shows them.
        if (tile) {
          if (kind.empty()) kind = tile->type;
          props = tile->props;
        }
        double tw = tile && tile->w > 0 ? tile->w : ts->tw, th = tile && tile->h > 0 ? tile->h : ts->th;
        // A missing or zero size means the image's natural size. Otherwise the ratio becomes the
        // scale: a 32 px tile drawn 64 wide gets an xscale of 2.
        if (w <= 0) w = tw;
        if (h <= 0) h = th;
        placeTile(pi, offX + x, offY + y, w, h, rot, raw, ts->anchor, ts->origin, tw, th);
      } else {
        // Without a tile there is no image to line up with, so the instance stands on the object's
        // point. Tiled turns clockwise and instances the other way, hence the changed sign.
        pi.x = offX + x;
        pi.y = offY + y;
        if (rot != 0) pi.angle = noNegativeZero(-rot);
      }
      // An own property replaces the tile's value in place, and new names are appended, so `props`
      // gains no second entry for a name from the object.
      for (Prop& p : readProps(o, at, rep_)) {
        bool replaced = false;
        for (Prop& q : props)
          if (q.name == p.name) q.value = p.value, replaced = true;
        if (!replaced) props.push_back(std::move(p));
      }
      if (kind.empty()) {
        rep_.say(at, "no type (the kind it places)");
        continue;
      }
      add(std::move(pi), kind, props, depth, at, room);
    }
  }

  // Checks the kind and the parameter block against the field tables and keeps the instance.
  void add(PlacedInstance pi, const std::string& kind, const std::vector<Prop>& props, std::optional<double> depth,
           const std::string& at, RoomDef& room) {
    // Once the kind is known and can be placed, checks only clear `ok` and go on, so one load
    // shows all that is wrong with the instance.
    std::string where = at + " (" + kind + ")";
    KindId k = kinds_.find(kind);
    if (k == kNoKind) {
      rep_.say(at, "unknown kind " + inQuotes(kind));
      return;
    }
    if (!kinds_.info(k)->factory) {
      rep_.say(where, "this kind cannot be placed (it has no instances of its own)");
      return;
    }
    pi.kind = kind;
    pi.depth = depth;
    bool ok = true;
    // Beyond the world's bound an instance cannot stand (its shapes would no longer be exact).
    auto outsideWorld = [](double v) { return !(v >= -kWorldLimit && v <= kWorldLimit); };
    // The bound test is a negated "inside", so a NaN, which fails both comparisons, counts as
    // outside.
    if (outsideWorld(pi.x) || outsideWorld(pi.y)) {
      rep_.say(where, "placed at (" + numToText(pi.x) + ", " + numToText(pi.y) + "), beyond the world's bound of " +
                          numToText(kWorldLimit) + " px from the room's origin");
      ok = false;
    }
    // The double fmod brings the angle into 0 to 360: -90 becomes 270, or 3 quarters, and passes,
    // while 100 gives about 1.11 and is refused. The small tolerance allows for rounding.
    if (kinds_.placedAtRightAnglesOnly(k)) {
      // -90 and 270 are one rotation; anything between the right angles is refused.
      const double turned = std::fmod(std::fmod(pi.angle.value_or(0), 360.0) + 360.0, 360.0);
      const double quarters = turned / 90.0;
      if (std::abs(quarters - std::round(quarters)) > 1e-9) {
        // Negated back so that the message shows clockwise degrees, as in Tiled.
        rep_.say(where, "rotation " + numToText(-pi.angle.value_or(0)) +
                            ": this kind stands only at 0, 90, 180 or 270 degrees");
        ok = false;
      }
    }
    for (const Prop& p : props) {
      const FieldSpec* f = kinds_.findField(k, p.name);
      if (!f) {
        rep_.say(where, "field " + inQuotes(p.name) + ": no such field");
        ok = false;
        continue;
      }
      bool wantsText = f->type == FieldSpec::Type::String;
      if (wantsText != p.value.isString()) {
        rep_.say(where, "field " + inQuotes(p.name) + ": takes " + (wantsText ? "a text, not a number" : "a number, not a text"));
        ok = false;
        continue;
      }
      // Only fields that exist and have the right type get here, so checkBlock and the x and y
      // test below can count on that.
      pi.params.emplace_back(p.name, p.value);
    }
    // Fields without a default, the kind's own and its ancestors' (a nearer one hides a further),
    // reported by name so the report reads the same every time.
    std::vector<std::string> seen, missing;
    // Goes from the kind itself up through its parents and lets the first sight of a name decide.
    // If a child gives a default to a field its parent requires, the parent's demand is hidden.
    for (KindId at = k; at != kNoKind; at = kinds_.info(at)->parent) {
      for (const auto& [fieldName, spec] : kinds_.info(at)->fields) {
        const std::string& name = fieldName;  // a lambda may not capture a structured binding everywhere
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.push_back(name);
        // Looks in `props` rather than pi.params, so a field given with the wrong type is not also
        // called missing.
        if (spec.required && std::none_of(props.begin(), props.end(), [&](const Prop& p) { return p.name == name; }))
          missing.push_back(name);
      }
    }
    std::sort(missing.begin(), missing.end());
    for (const std::string& name : missing) {
      rep_.say(where, "field " + inQuotes(name) + ": required (the kind has no default for it)");
      ok = false;
    }
    // What the kind asks of the block as a whole, on the fields that passed their own checks.
    for (const BlockProblem& p : kinds_.checkBlock(k, pi.params)) {
      rep_.say(where, "field " + inQuotes(p.field) + ": " + p.message);
      ok = false;
    }
    // Fields named x or y are held to the same bound as the placement itself.
    for (const auto& [field, value] : pi.params)
      if ((field == "x" || field == "y") && !value.isString() && outsideWorld(value.num())) {
        rep_.say(where, "field " + inQuotes(field) + ": " + numToText(value.num()) + " is beyond the world's bound of " +
                            numToText(kWorldLimit) + " px from the room's origin");
        ok = false;
      }
    // Instances are kept in reading order: layer by layer, and within a layer by cell or object.
    if (ok) room.instances.push_back(std::move(pi));
  }

  const KindRegistry& kinds_;
  Reporter& rep_;
  std::string baseDir_;
  // Pixels per map cell, set by read() before any layer is read.
  double mapTw_ = 1, mapTh_ = 1;
  // Sorted by firstgid once readTilesets is done and left unchanged while layers are read.
  std::vector<Tileset> tilesets_;
};

// The file name without directory and last extension: "maps/cave.one.tmj" gives "cave.one".
std::string stemOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// Gives "." for a bare file name. For a file in the root it gives an empty text, which still works
// because the reader adds the slash itself.
std::string dirOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

// Parses the text and hands back a room only if no problem at all was reported; otherwise just the
// count. `fileLabel` serves messages and the room's source, while `baseDir` is where relative
// tileset names start.
RoomLoad loadRoomText(std::string_view text, const std::string& roomName, const std::string& fileLabel,
                      const std::string& baseDir, const KindRegistry& kinds, Log& log) {
  Reporter rep{fileLabel, log};
  RoomLoad out;
  JsonFault fault = JsonFault::None;
  std::optional<json> map = parseJsonText(text, kMaxJsonLevels, &fault);
  if (!map) {
    rep.say("", fault == JsonFault::TooDeep ? "nested deeper than " + std::to_string(kMaxJsonLevels) + " levels"
                                            : "not valid JSON");
    out.problems = rep.problems;
    return out;
  }
  RoomDef room;
  room.name = roomName;
  room.source = fileLabel;
  // The reader works on this function's reporter by reference, so the count read next covers the
  // map and its external tilesets.
  MapReader(kinds, rep, baseDir).read(*map, room);
  out.problems = rep.problems;
  if (rep.problems == 0) out.room = std::move(room);
  return out;
}

// The room takes its name from the file's stem, and tilesets are looked for beside the map.
RoomLoad loadRoomFile(const std::string& path, const KindRegistry& kinds, Log& log) {
  std::string text;
  if (!engine::files::readInto(path, text)) {
    log.error("content.unreadable", "CONTENT: " + path + ": cannot read the file");
    RoomLoad out;
    // No reporter exists yet on this path, so the one problem is counted by hand.
    out.problems = 1;
    return out;
  }
  return loadRoomText(text, stemOf(path), path, dirOf(path), kinds, log);
}

}  // namespace engine::rooms
