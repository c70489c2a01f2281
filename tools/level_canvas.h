#pragma once
// What the level generator draws with: the room's terrain grid and objects, pieces of level and
// the helpers they share. Pieces write into a Level from a starting column; a piece stands on the
// path's floor (kFloorRow) at both of its ends.
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace level_gen {

using json = nlohmann::ordered_json;

// Terrain tiles of content/tilesets/terrain.tsj (first gid 1).
enum Gid : int {
  kEmpty = 0,
  kBlock = 1,
  kBlockTransparent = 2,
  kBlockAwake = 3,  // oBlockNoDeactivation
  kRail = 6,
  kOneWay = 7,
};

constexpr int kTile = 32;
constexpr int kFloorRow = 11;            // the path's floor: its top at y 352
constexpr int kFloorY = kFloorRow * kTile;
constexpr int kBaseRows = 14;            // 448 px: the view (360) and the floor beneath
constexpr double kRunSpeed = 5.5 * 30;   // px per second at full run

// One placed object. Rotation is the game's (counter-clockwise degrees); the file stores
// Tiled's clockwise angle.
struct Obj {
  std::string kind;
  double x = 0, y = 0;
  double rotation = 0;
  json props = json::array();
  int block = -1;  // its block's number in the room, or -1
  bool back = false;  // on the decoration layer
};

inline json prop(const std::string& name, const json& value) {
  std::string type = value.is_string() ? "string" : value.is_number_integer() ? "int" : "float";
  if (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>()) {
    return json{{"name", name}, {"type", "int"}, {"value", static_cast<long long>(value.get<double>())}};
  }
  return json{{"name", name}, {"type", type}, {"value", value}};
}

// The room being written: a grid of terrain tiles that grows to the right and the objects.
// Pieces draw as if the path's floor were at kFloorRow; the base shifts what they draw down by
// that many rows, so the path can run at other heights (rows() is the room's bottom as the piece
// sees it, and a fill from row 0 still reaches the room's top, so ceilings hang from it).
class Level {
 public:
  explicit Level(int rows) : rows_(rows) {}
  int rows() const { return rows_ - base_; }
  int roomRows() const { return rows_; }
  int cols() const { return static_cast<int>(grid_.size()); }
  int base() const { return base_; }
  void setBase(int rowsDown) { base_ = rowsDown; }
  void set(int c, int r, int gid) {
    r += base_;
    if (c < 0 || r < 0 || r >= rows_) return;
    if (c >= cols()) grid_.resize(c + 1, std::vector<int>(rows_, kEmpty));
    grid_[c][r] = gid;
  }
  int at(int c, int r) const {
    r += base_;
    return c >= 0 && c < cols() && r >= 0 && r < rows_ ? grid_[c][r] : kEmpty;
  }
  // Solid from the floor row down to the bottom.
  void ground(int c0, int c1, int gid = kBlock, int floorRow = kFloorRow) {
    for (int c = c0; c <= c1; ++c)
      for (int r = floorRow; r < rows(); ++r) set(c, r, gid);
  }
  void fill(int c0, int c1, int r0, int r1, int gid) {
    if (r0 == 0) r0 = -base_;
    for (int c = c0; c <= c1; ++c)
      for (int r = r0; r <= r1; ++r) set(c, r, gid);
  }
  void hole(int c0, int c1, int r0 = kFloorRow) { fill(c0, c1, r0, rows() - 1, kEmpty); }
  Obj& add(Obj o) {
    o.y += base_ * kTile;
    objs_.push_back(std::move(o));
    return objs_.back();
  }
  Obj& add(const std::string& kind, double x, double y) { return add(Obj{kind, x, y}); }
  std::vector<Obj>& objs() { return objs_; }
  const std::vector<std::vector<int>>& grid() const { return grid_; }

 private:
  int rows_;
  int base_ = 0;  // rows the path's floor lies below kFloorRow
  std::vector<std::vector<int>> grid_;  // [column][row]
  std::vector<Obj> objs_;
};

inline double X(int c) { return c * kTile; }

// A block of the manifest: its number in the room, its kind and its fields.
struct Block {
  int index = 0;
  std::string kind;
  json fields;
  std::string sawKind() const {  // "static", "H", "V", "Circle" for saws
    if (fields.value("Mode", std::string()) != "Move") return "static";
    return fields.value("Direction", std::string());
  }
  bool pinned() const { return kind == "Obj_Sierra" && sawKind() == "H" && fields.contains("p1"); }
  double pinLeft() const { return std::min(fields["p1"].get<double>(), fields["p2"].get<double>()); }
  double pinRight() const { return std::max(fields["p1"].get<double>(), fields["p2"].get<double>()); }
};

// The instance of a block, carrying every field of the block in the manifest's order.
inline Obj blockObj(const Block& b, double x, double y, double rotation = 0) {
  Obj o{b.kind, x, y, rotation};
  o.block = b.index;
  for (auto it = b.fields.begin(); it != b.fields.end(); ++it) {
    std::string name = it.key();
    if (name == "frame") name = "image_index";
    o.props.push_back(prop(name, it.value()));
  }
  return o;
}

// A piece of level: its width in columns and what it writes from a starting column. A piece
// stands on the path's floor at both of its ends.
struct Piece {
  int width = 0;
  std::function<void(Level&, int)> build;
  bool hazard = true;  // counts toward the checkpoint spacing
  int pinCol = -1;     // the column it must start at, or -1 where the path reaches it
  // What it shoots comes down on the columns just past its end: a checkpoint laid right after it
  // stands on the last column of its floor, where no arrow lands, not on the middle one.
  bool shootsPastItsEnd = false;
  // Laid only with the path's floor at kFloorRow: what it places has heights given by the
  // manifest (a vertical saw track), which do not move with the path.
  bool fixedHeight = false;
  // A filler's kind (its number among the filler kinds) and the chapter that brings it in, or -1
  // and 0 for a configured piece: a chapter's new kind is first shown on its own.
  int fillerKind = -1;
  int bringsIn = 0;
};

struct Chapter {
  int number = 2;
};

// A row of coins above the floor, one a column.
inline void coins(Level& L, int c0, int n, double y = kFloorY - 24) {
  for (int i = 0; i < n; ++i) L.add("Obj_Coin", X(c0 + i) + 16, y);
}

}  // namespace level_gen
