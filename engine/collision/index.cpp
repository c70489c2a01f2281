/*
 * Answers collision questions from a grid whose cells hold copies of the masks' bounding boxes,
 * grouped by kind. Notifications from the world queue an entry's slot; flush() later refits the
 * grid to the room and has update() work out the queued shapes and move their items. scan() runs
 * that first, turns the probe into a range of cells, drops candidates by box, kind and skipped
 * instance, and leaves the exact shape to test(). An entry's place and item positions must match
 * the cells exactly, because erase() finds items by them without a search.
 */
#include "engine/collision/index.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine::collision {

namespace {

// A mask covering more cells than this is kept in one list that every question reads, so a huge
// mask (a room-wide zone) costs one item instead of hundreds.
constexpr int kMaxCellsPerMask = 64;
// The grid covers the room and this many cells round it; whatever lies further out sits in the
// border cells.
constexpr int kMarginCells = 2;
// ensureGrid() doubles the cell side until the grid fits this count, so a vast room gets coarser
// cells, not more memory.
constexpr long long kMaxCells = 1 << 20;

// Rounds the size up to a power of two and gives its exponent, so finding a cell is a shift: 32
// gives 5, 33 gives 6. The result stops at 16.
int shiftFor(int cellSize) {
  int s = 0;
  while ((1 << s) < cellSize && s < 16) ++s;
  return s;
}

}  // namespace

Index::Index(World& world, int cellSize) : world_(world), baseShift_(shiftFor(std::max(1, cellSize))) {
  shift_ = baseShift_;
}

// The slot number kept in the instance is a hint. It counts when the entry points back at the same
// instance, so a number left over from before reset() gives -1.
int Index::slotOf(const Instance& i) const {
  int s = i.internal.spatialSlot;
  if (s < 0 || static_cast<std::size_t>(s) >= entries_.size() || entries_[static_cast<std::size_t>(s)].inst != &i)
    return -1;
  return s;
}

// ---------------------------------------------------------------- membership

void Index::added(Instance& i) {
  int slot = slotOf(i);
  if (slot < 0) {
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = static_cast<int>(entries_.size());
      entries_.emplace_back();
    }
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    // A reused slot may still be queued from its former owner. Clearing dirty here lets it be
    // queued again, and flush() skips the second mention because the first one cleared the flag.
    e = Entry{};
    e.inst = &i;
    e.id = i.id();
    e.kind = i.kind();
    i.internal.spatialSlot = slot;
  }
  // The shape is worked out at the next question, when the creator has set the sprite.
  Entry& e = entries_[static_cast<std::size_t>(slot)];
  i.internal.geomDirty = true;
  if (!e.dirty) {
    e.dirty = true;
    dirty_.push_back(slot);
  }
}

void Index::removed(Instance& i) {
  i.internal.geomDirty = false;
  int slot = slotOf(i);
  if (slot < 0) return;
  Entry& e = entries_[static_cast<std::size_t>(slot)];
  // Must come before the entry is wiped, since erase() reads the item positions in it. The slot
  // may stay in dirty_; flush() passes over it while it has no instance.
  erase(slot, e.place);
  e = Entry{};
  free_.push_back(slot);
  i.internal.spatialSlot = -1;
}

void Index::changed(Instance& i) {
  int slot = slotOf(i);
  if (slot < 0) {
    // Not ours (yet): a field written before the world registered the instance.
    i.internal.geomDirty = false;
    return;
  }
  Entry& e = entries_[static_cast<std::size_t>(slot)];
  // Ten writes between two questions leave one queued slot and cost one update.
  if (!e.dirty) {
    e.dirty = true;
    dirty_.push_back(slot);
  }
}

void Index::reset() {
  // The instances may be gone already: nothing here looks at them.
  for (auto& c : cells_) c.clear();
  large_.clear();
  entries_.clear();
  free_.clear();
  dirty_.clear();
}

// ---------------------------------------------------------------- grid upkeep

void Index::ensureGrid() {
  int w = std::max(1, world_.roomWidth()), h = std::max(1, world_.roomHeight());
  // Runs at every flush, so a changed room size is noticed at the next question; otherwise it ends
  // here.
  if (w == builtW_ && h == builtH_) return;
  builtW_ = w;
  builtH_ = h;
  shift_ = baseShift_;
  auto dims = [&](int s, int& cols, int& rows) {
    int cell = 1 << s;
    // Rounded up, plus the margin on both sides: a room 1280 wide with 32-pixel cells gets 40 + 4
    // = 44 columns, the first starting at x = -64.
    cols = (w + cell - 1) / cell + 2 * kMarginCells;
    rows = (h + cell - 1) / cell + 2 * kMarginCells;
  };
  dims(shift_, cols_, rows_);
  while (static_cast<long long>(cols_) * rows_ > kMaxCells && shift_ < 16) dims(++shift_, cols_, rows_);
  originX_ = -kMarginCells * (1 << shift_);
  originY_ = -kMarginCells * (1 << shift_);
  cells_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), {});
  large_.clear();
  // Everything goes in again at its current shape.
  for (std::size_t s = 0; s < entries_.size(); ++s) {
    Entry& e = entries_[s];
    // The cells were just emptied, so the old place is void. A dirty entry keeps this empty place,
    // which makes the erase() in its coming update do nothing.
    e.place = Place{};
    if (!e.inst) continue;
    if (e.dirty) continue;  // placed when the queue is folded in
    e.place = placeFor(e.shape.box);
    insert(static_cast<int>(s), e.place);
  }
}

namespace {
int cellOf(int v, int origin, int shift, int count) {
  // The shift rounds down for negative differences too: with origin -64 and shift 5, v = -65 gives
  // -1, which is then held to column 0.
  int c = (v - origin) >> shift;
  return c < 0 ? 0 : c >= count ? count - 1 : c;
}
}  // namespace

// Masks and questions go through the same clamping, which keeps order, so two boxes that overlap
// far outside the room still share a border cell. An empty box stays Out.
Index::Place Index::placeFor(const BBox& b) const {
  Place p;
  if (b.none) return p;
  p.c0x = cellOf(b.left, originX_, shift_, cols_);
  p.c1x = cellOf(b.right, originX_, shift_, cols_);
  p.c0y = cellOf(b.top, originY_, shift_, rows_);
  p.c1y = cellOf(b.bottom, originY_, shift_, rows_);
  int w = p.c1x - p.c0x + 1, h = p.c1y - p.c0y + 1;  // each at most the grid's side
  // 8 by 8 cells (64) still go into the grid; 9 by 8 (72) go to the large list.
  p.where = w * h > kMaxCellsPerMask ? Place::Where::Large : Place::Where::Cells;
  return p;
}

// The entry's shape must already be the new one, as its box is copied into the items. Large masks
// get no copy: scan() reads their entry.
void Index::insert(int slot, const Place& pl) {
  const Entry& e = entries_[static_cast<std::size_t>(slot)];
  if (pl.where == Place::Where::Large) {
    large_.push_back(slot);
    return;
  }
  if (pl.where != Place::Where::Cells) return;
  const BBox& b = e.shape.box;
  Item it{b.left, b.top, b.right, b.bottom, e.kind, static_cast<std::uint32_t>(slot),
          e.shape.type == Shape::Type::Box, e.inst};
  Entry& me = entries_[static_cast<std::size_t>(slot)];
  me.at.clear();
  for (int y = pl.c0y; y <= pl.c1y; ++y)
    for (int x = pl.c0x; x <= pl.c1x; ++x) {
      Cell& c = cells_[static_cast<std::size_t>(y) * cols_ + x];
      // Groups are appended and stay in the cell even when emptied, so the group numbers
      // remembered in At keep their meaning.
      auto g = std::find_if(c.begin(), c.end(), [&](const Group& gr) { return gr.kind == me.kind; });
      if (g == c.end()) g = c.insert(c.end(), Group{me.kind, {}});
      me.at.push_back(Entry::At{static_cast<std::uint32_t>(g - c.begin()), static_cast<std::uint32_t>(g->items.size())});
      g->items.push_back(it);
    }
}

void Index::erase(int slot, const Place& pl) {
  if (pl.where == Place::Where::Large) {
    auto it = std::find(large_.begin(), large_.end(), slot);
    if (it != large_.end()) {
      *it = large_.back();
      large_.pop_back();
    }
    return;
  }
  if (pl.where != Place::Where::Cells) return;
  Entry& e = entries_[static_cast<std::size_t>(slot)];
  std::size_t n = 0;
  for (int y = pl.c0y; y <= pl.c1y; ++y)
    for (int x = pl.c0x; x <= pl.c1x; ++x, ++n) {
      // n steps through the cells in the same row order in which insert() recorded the positions.
      const Entry::At at = e.at[n];
      std::vector<Item>& items = cells_[static_cast<std::size_t>(y) * cols_ + x][at.group].items;
      // The last item of the group fills the gap; its entry learns its new place in this cell.
      const Item moved = items.back();
      items.pop_back();
      // The removed item was itself the last one, so no other entry needs correcting.
      if (static_cast<int>(moved.slot) == slot) continue;
      items[at.item] = moved;
      Entry& m = entries_[moved.slot];
      const int mw = m.place.c1x - m.place.c0x + 1;
      // The cell's rank within the moved entry's own place. If that covers columns 3 to 5 and rows
      // 2 to 4, cell (4, 3) is (3 - 2) * 3 + (4 - 3) = 4. This relies on the other entry's place
      // being current.
      m.at[static_cast<std::size_t>((y - m.place.c0y) * mw + (x - m.place.c0x))].item = at.item;
    }
  e.at.clear();
}

void Index::update(int slot) {
  Entry& e = entries_[static_cast<std::size_t>(slot)];
  const Instance& in = *e.inst;
  Shape s;
  double fi = in.image_index;
  // Animation progress within one frame (2.1 to 2.9) counts as the same frame 2. NaN and infinity
  // give frame 0, and the clamp keeps the cast within int.
  int frame = std::isfinite(fi) ? static_cast<int>(std::floor(std::clamp(fi, -1e9, 1e9))) : 0;
  // The angle is not remembered with the other fields, so it is compared with 0 directly; a turned
  // mask takes the full path each time.
  if (e.offsetsKnown && in.sprite_index == e.sprite && in.mask_index == e.mask && frame == e.frame &&
      in.image_xscale == e.xscale && in.image_yscale == e.yscale && in.image_angle == 0) {
    s = boxAt(in.x, in.y, e.left, e.top, e.right, e.bottom);
  } else {
    s = maskShape(world_.assets(), in);
    e.offsetsKnown = boxOffsets(world_.assets(), in, e.left, e.top, e.right, e.bottom);
    e.sprite = in.sprite_index;
    e.mask = in.mask_index;
    e.frame = frame;
    e.xscale = in.image_xscale;
    e.yscale = in.image_yscale;
  }
  Place pl = placeFor(s.box);
  const BBox& ob = e.shape.box;
  const BBox& nb = s.box;
  bool sameBox = ob.none == nb.none && ob.left == nb.left && ob.top == nb.top && ob.right == nb.right &&
                 ob.bottom == nb.bottom;
  const bool isBox = s.type == Shape::Type::Box;
  // A move of a few pixels usually ends here: the items keep their positions and just their copied
  // boxes change.
  if (pl == e.place && pl.where == Place::Where::Cells && (!sameBox || isBox != (e.shape.type == Shape::Type::Box))) {
    // Same cells: refresh the copies in place.
    std::size_t n = 0;
    for (int y = pl.c0y; y <= pl.c1y; ++y)
      for (int x = pl.c0x; x <= pl.c1x; ++x, ++n) {
        const Entry::At at = e.at[n];
        Item& it = cells_[static_cast<std::size_t>(y) * cols_ + x][at.group].items[at.item];
        it.left = nb.left, it.top = nb.top, it.right = nb.right, it.bottom = nb.bottom;
        it.isBox = isBox;
      }
    e.shape = s;
    return;
  }
  // Either the copies are still right, or the mask has none because it is Large or Out; the
  // entry's shape is all there is to renew.
  if (pl == e.place) {
    e.shape = s;
    return;
  }
  // Order matters: erase() needs the old place and positions, and insert() copies the box from the
  // new shape.
  erase(slot, e.place);
  e.shape = s;
  e.place = pl;
  insert(slot, pl);
}

void Index::flush() {
  // Comes before the early return because the room may have changed size with nothing queued, and
  // before update(), which places by the current origin and shift.
  ensureGrid();
  if (dirty_.empty()) return;
  // update() never adds to the queue, so the loop sees a fixed list.
  for (int slot : dirty_) {
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    if (!e.inst || !e.dirty) continue;
    e.dirty = false;
    e.inst->internal.geomDirty = false;
    update(slot);
  }
  dirty_.clear();
}

// ---------------------------------------------------------------- questions

const std::uint8_t* Index::filter(KindId k, bool& valid) {
  valid = true;
  // A null table with valid set means every kind passes; valid cleared means the kind is unknown
  // and the question finds nothing.
  if (k == kAll) return nullptr;
  const KindRegistry& reg = world_.kinds();
  const KindInfo* info = reg.info(k);
  if (!info) {
    valid = false;
    return nullptr;
  }
  // Each table has one byte per registered kind, so a changed kind count discards them all. They
  // are rebuilt one by one when asked for.
  if (filterKinds_ != reg.size()) {
    filters_.clear();
    filterKinds_ = reg.size();
  }
  if (filters_.size() <= static_cast<std::size_t>(k)) filters_.resize(static_cast<std::size_t>(k) + 1);
  auto& f = filters_[static_cast<std::size_t>(k)];
  if (f.empty()) {
    f.assign(reg.size(), 0);
    for (KindId d : info->descendants) f[static_cast<std::size_t>(d)] = 1;
  }
  return f.data();
}

// Box against box, or point against box, is already settled by the walk. With precise off, a probe
// of another shape is still tested exactly, but against the candidate's box.
bool Index::test(const Probe& p, int slot, bool isBox) const {
  // The cell walk has already matched the probe's box against the candidate's.
  if (!p.precise) {
    if (p.point || p.shape.type == Shape::Type::Box) return true;
    return shapesMeet(p.shape, boxShape(entries_[static_cast<std::size_t>(slot)].shape.box));
  }
  if (isBox && (p.point || p.shape.type == Shape::Type::Box)) return true;
  const Shape& s = entries_[static_cast<std::size_t>(slot)].shape;
  return p.point ? shapeHoldsPoint(s, p.x, p.y) : shapesMeet(p.shape, s);
}

// onHit answers true to stop the scan. An instance spanning several of the visited cells is
// reported once per cell, so handlers must bear repeats.
template <class F>
void Index::scan(const Probe& p, F&& onHit) {
  flush();
  BBox q;
  if (p.point) {
    // Coordinates beyond these limits could not be cast to int.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e9 || std::fabs(p.y) > 1e9) return;
    q.none = false;
    q.left = q.right = static_cast<int>(std::floor(p.x));
    q.top = q.bottom = static_cast<int>(std::floor(p.y));
  } else {
    q = p.shape.box;
  }
  if (q.none) return;
  bool valid;
  const std::uint8_t* f = filter(p.kind, valid);
  if (!valid) return;
  // Box first (most candidates fail it), then kind, then the two left out, then the exact test.
  auto consider = [&](const BBox& b, KindId kind, const Instance* inst, int slot, bool isBox) -> bool {
    // Edges are inclusive pixels: boxes 0 to 31 and 32 to 63 do not meet.
    if (b.left > q.right || b.right < q.left || b.top > q.bottom || b.bottom < q.top) return false;
    if (f && !f[kind]) return false;
    if (inst == p.skip1 || inst == p.skip2) return false;
    if (!test(p, slot, isBox)) return false;
    return onHit(entries_[static_cast<std::size_t>(slot)]);
  };
  auto entryHit = [&](int slot) {
    const Entry& e = entries_[static_cast<std::size_t>(slot)];
    return consider(e.shape.box, e.kind, e.inst, slot, e.shape.type == Shape::Type::Box);
  };
  if (bruteForce_) {
    for (std::size_t s = 0; s < entries_.size(); ++s)
      if (entries_[s].inst && !entries_[s].shape.box.none && entryHit(static_cast<int>(s))) return;
    return;
  }
  Place pl = placeFor(q);
  // A question too big for 64 cells still walks them all; the Large mark matters for stored masks
  // alone.
  if (pl.where != Place::Where::Out) {
    for (int y = pl.c0y; y <= pl.c1y; ++y)
      for (int x = pl.c0x; x <= pl.c1x; ++x)
        for (const Group& g : cells_[static_cast<std::size_t>(y) * cols_ + x]) {
          if (f && !f[g.kind]) continue;
          for (const Item& it : g.items) {
            BBox b{it.left, it.top, it.right, it.bottom, false};
            if (consider(b, it.kind, it.inst, static_cast<int>(it.slot), it.isBox)) return;
          }
        }
  }
  for (int slot : large_)
    if (entryHit(slot)) return;
}

bool Index::any(const Probe& p) {
  bool found = false;
  scan(p, [&](const Entry&) { return found = true; });
  return found;
}

Instance* Index::first(const Probe& p) {
  const Entry* best = nullptr;
  scan(p, [&](const Entry& e) {
    // Cells come in order of position, not creation, so the scan must run to its end to find the
    // lowest id.
    if (!best || e.id < best->id) best = &e;
    return false;
  });
  return best ? best->inst : nullptr;
}

void Index::all(const Probe& p, std::vector<Instance*>& out) {
  // What the caller already had in out is neither sorted nor checked for repeats.
  std::size_t from = out.size();
  scan(p, [&](const Entry& e) {
    out.push_back(e.inst);
    return false;
  });
  auto byId = [](const Instance* a, const Instance* b) { return a->id() < b->id(); };
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), byId);
  // Sorting has put repeats side by side, as unique() needs: a mask met in four cells arrives four
  // times and is kept once.
  out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(from), out.end()), out.end());
}

Shape Index::shapeOf(const Instance& i) {
  flush();
  int slot = slotOf(i);
  if (slot >= 0) return entries_[static_cast<std::size_t>(slot)].shape;
  return maskShape(world_.assets(), i);
}

BBox Index::bbox(const Instance& a) {
  int slot = slotOf(a);
  if (slot >= 0) {
    // A clean entry's box is current whatever else is queued, so reading it leaves the other
    // updates waiting.
    if (entries_[static_cast<std::size_t>(slot)].dirty) flush();
    return entries_[static_cast<std::size_t>(slot)].shape.box;
  }
  return maskShape(world_.assets(), a).box;
}

void Index::overlapping(Instance& a, KindId k, std::vector<Instance*>& out) {
  Probe p;
  p.shape = shapeOf(a);
  if (p.shape.none()) return;
  p.kind = k;
  p.skip1 = &a;
  all(p, out);
}

void installIndex(World& w) { index(w); }

Index& index(World& w) {
  SpatialSystem* s = w.spatial();
  // The exact type is checked, which is what makes the static_cast valid.
  if (s && typeid(*s) == typeid(Index)) return static_cast<Index&>(*s);
  w.setSpatial(std::make_unique<Index>(w));
  return static_cast<Index&>(*w.spatial());
}

}  // namespace engine::collision
