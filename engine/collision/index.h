#pragma once
// The spatial index: the masks of the active instances in a uniform grid of square cells, kept
// current from the world's notifications (appear, vanish, activation, and every write of a
// mask-moving field). Changes are queued and folded in at the next question, so an instance that
// moves pixel by pixel costs one update per question, not per write. Every answer equals a scan of
// all active instances. A sprite's mask is read when an instance takes the sprite (or changes its
// frame, scale or angle): redefining a sprite in place does not reach instances already using it.
#include <cstdint>
#include <vector>

#include "engine/collision/shape.h"
#include "engine/core/world.h"

namespace engine::collision {

// In a query, instead of a kind: instances of every kind.
inline constexpr KindId kAll = -2;

class Index final : public SpatialSystem {
 public:
  explicit Index(World& world, int cellSize = 32);

  void added(Instance& i) override;
  void removed(Instance& i) override;
  void changed(Instance& i) override;
  void reset() override;
  void overlapping(Instance& a, KindId k, std::vector<Instance*>& out) override;
  BBox bbox(const Instance& a) override;

  // The instance's mask where it stands (None without one).
  Shape shapeOf(const Instance& i);

  // One question: the probe (a shape, or a point) against the active instances of `kind`
  // (descendants included, or kAll), leaving out up to two instances. With precise off, the
  // candidates' bounding boxes stand in for their masks.
  struct Probe {
    Shape shape;
    bool point = false;
    double x = 0, y = 0;  // the point, when `point`
    KindId kind = kAll;
    bool precise = true;
    const Instance* skip1 = nullptr;
    const Instance* skip2 = nullptr;
  };
  bool any(const Probe& p);
  Instance* first(const Probe& p);                     // the first in creation order
  void all(const Probe& p, std::vector<Instance*>& out);  // creation order, appended

  // Scan every instance instead of the grid's cells (for benchmarks and checks).
  void setBruteForce(bool on) { bruteForce_ = on; }

 private:
  struct Place {
    enum class Where : std::uint8_t { Out, Cells, Large } where = Where::Out;
    int c0x = 0, c0y = 0, c1x = -1, c1y = -1;
    bool operator==(const Place&) const = default;
  };
  struct Entry {
    // First what a box lookup reads, so it stays within one cache line.
    Instance* inst = nullptr;  // null: a free slot
    InstanceId id = 0;
    KindId kind = kNoKind;
    bool dirty = false;
    Shape shape;
    Place place;
    // An unturned box mask as offsets from the position, and what it was worked out from: a mover
    // whose sprite, frame and scales stay the same gets its new box without the sprite lookup.
    bool offsetsKnown = false;
    SpriteId sprite = kNoSprite, mask = kNoSprite;
    int frame = 0;
    double xscale = 1, yscale = 1;
    double left = 0, top = 0, right = 0, bottom = 0;
    // Where its items stand, one per cell of its place in row order: a mover is found in a
    // crowded cell without a search.
    struct At {
      std::uint32_t group = 0, item = 0;
    };
    std::vector<At> at;
  };
  // A mask's entry in one cell: what a question needs to pass over it without opening the entry.
  struct Item {
    int left, top, right, bottom;
    KindId kind;
    std::uint32_t slot : 31;
    std::uint32_t isBox : 1;  // the mask is its box
    Instance* inst;
  };
  // A cell's items of one kind. A question about a kind passes over the groups of other kinds
  // without reading their items: where many instances of one kind crowd (packed turrets, a cloud
  // of sparks) a question about another kind does not pay for each of them.
  struct Group {
    KindId kind = kNoKind;
    std::vector<Item> items;
  };
  using Cell = std::vector<Group>;

  int slotOf(const Instance& i) const;
  void flush();
  void update(int slot);
  void ensureGrid();
  Place placeFor(const BBox& b) const;
  void insert(int slot, const Place& pl);
  void erase(int slot, const Place& pl);
  const std::uint8_t* filter(KindId k, bool& valid);
  bool test(const Probe& p, int slot, bool isBox) const;
  template <class F>
  void scan(const Probe& p, F&& onHit);

  World& world_;
  int baseShift_;
  int shift_ = 5;
  int originX_ = 0, originY_ = 0, cols_ = 0, rows_ = 0;
  int builtW_ = -1, builtH_ = -1;
  std::vector<Cell> cells_;
  std::vector<int> large_;  // slots of masks too big for the cells
  std::vector<Entry> entries_;
  std::vector<int> free_;
  std::vector<int> dirty_;
  std::vector<std::vector<std::uint8_t>> filters_;
  std::size_t filterKinds_ = 0;
  bool bruteForce_ = false;
};

// Gives the world the grid index as its collision module: whoever builds a world that plays (the
// game's set-up, the test worlds, the tools, the benches) calls this once. A world that already
// has the index keeps it.
void installIndex(World& w);

// The world's index. A world whose collision module was replaced or removed gets a fresh one.
Index& index(World& w);

}  // namespace engine::collision
