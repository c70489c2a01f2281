/*
 * Reduces a world to one 64-bit number by feeding its state, item by item, through a running hash.
 * stateHash writes the room, view, generators and globals first, then hands each instance to
 * hashInstance, and ends with the caller's texts. Everything goes through one Digest whose value
 * depends on all earlier bytes, so the order of the calls is part of the result: moving, adding or
 * dropping one changes the digests.
 */
#include "engine/core/world_hash.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/core/world.h"

namespace engine {

namespace {

// 64-bit FNV-1a over a stream of tagged items. Strings carry their length, so neighbouring
// texts cannot trade characters without changing the digest.
class Digest {
 public:
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t k = 0; k < n; ++k) {
      h_ ^= b[k];
      h_ *= 0x100000001b3ull;
    }
  }
  // Hashes the value's bytes as they lie in memory, so digests compare only between machines of
  // the same byte order.
  void u64(std::uint64_t v) { bytes(&v, sizeof v); }
  void num(double d) {
    // NaNs can differ in their bits, so all become one pattern first. Zeros are not merged: 0.0
    // and -0.0 hash differently.
    if (std::isnan(d)) d = std::numeric_limits<double>::quiet_NaN();
    u64(std::bit_cast<std::uint64_t>(d));
  }
  void flag(bool b) { u64(b ? 1 : 0); }
  void text(std::string_view s) {
    u64(s.size());
    bytes(s.data(), s.size());
  }
  // The leading 1 or 0 keeps the types apart: the text "5" goes in as 1, length 1, one byte; the
  // number 5 as 0, then its eight bytes.
  void value(const Value& v) {
    if (v.isString()) {
      u64(1);
      text(v.str());
    } else {
      u64(0);
      num(v.num());
    }
  }
  std::uint64_t result() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// The field table of a kind, its own and inherited, each name once (the nearest kind's entry),
// sorted by name so the digest does not depend on the table's storage order.
std::vector<std::pair<std::string_view, const FieldSpec*>> fieldTable(const KindRegistry& kinds, KindId k) {
  // The entries borrow names and specs from the registry, so use them before it changes.
  std::vector<std::pair<std::string_view, const FieldSpec*>> out;
  for (KindId c = k; c != kNoKind;) {
    const KindInfo* info = kinds.info(c);
    if (!info) break;
    for (const auto& field : info->fields) {
      // (a named copy: structured bindings cannot be captured by every compiler we build with)
      const auto& name = field.first;
      const auto& spec = field.second;
      // The walk runs from the kind up to its ancestors, so a name already in the list came from a
      // nearer kind. An entry without a getter is not listed and so hides no ancestor's.
      const bool shadowed = std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == name; });
      if (!shadowed && spec.get) out.emplace_back(name, &spec);
    }
    c = info->parent;
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

void hashInstance(Digest& d, World& w, const Instance& i) {
  const Assets& a = w.assets();
  d.text(i.kindName());
  d.num(i.x);
  d.num(i.y);
  d.num(i.xstart);
  d.num(i.ystart);
  d.num(i.speed());
  d.num(i.direction());
  d.num(i.hspeed());
  d.num(i.vspeed());
  d.num(i.gravity);
  d.num(i.gravity_direction);
  d.num(i.friction);
  d.text(i.sprite_index == kNoSprite ? std::string_view() : std::string_view(a.spriteName(i.sprite_index)));
  d.text(i.mask_index == kNoSprite ? std::string_view() : std::string_view(a.spriteName(i.mask_index)));
  d.num(i.image_index);
  d.num(i.image_speed);
  d.num(i.image_xscale);
  d.num(i.image_yscale);
  d.num(i.image_angle);
  d.num(i.image_alpha);
  // Going through 32 bits first leaves the upper half zero, with no sign extension.
  d.u64(static_cast<std::uint32_t>(i.image_blend));
  d.num(i.depth);
  d.flag(i.visible);
  d.flag(i.persistent);
  d.flag(i.active());
  for (std::size_t t = 0; t < static_cast<std::size_t>(kTimerCount); ++t) d.num(i.timer[t]);
  const auto fields = fieldTable(w.kinds(), i.kind());
  d.u64(fields.size());
  for (const auto& [name, spec] : fields) {
    d.text(name);
    d.value(spec->get(i));
  }
  // Taken in the order the registry returns them; unlike the field table, they are not sorted
  // here.
  const auto state = w.kinds().stateFields(i.kind());
  d.u64(state.size());
  for (const auto& [name, spec] : state) {
    d.text(name);
    d.value(spec->get(i));
  }
}

}  // namespace

std::uint64_t stateHash(World& w, const std::vector<std::string>& extraTexts) {
  Digest d;
  d.text(w.roomName());
  d.u64(static_cast<std::uint64_t>(w.roomWidth()));
  d.u64(static_cast<std::uint64_t>(w.roomHeight()));
  d.num(w.roomSpeed);
  const View& v = w.view();
  d.flag(v.enabled);
  for (double n : {v.x, v.y, v.w, v.h, v.portX, v.portY, v.portW, v.portH, v.angle, v.hborder, v.vborder,
                   v.hspeedMax, v.vspeedMax})
    d.num(n);
  d.text(v.follow == kNoKind ? std::string_view() : std::string_view(w.kinds().name(v.follow)));

  d.text(w.playRng().state());
  d.text(w.effectsRng().state());
  d.text(w.globals().toText());

  const std::vector<Instance*> live = w.instances();
  // The count marks where the instances end and the extra texts begin.
  d.u64(live.size());
  for (const Instance* i : live) hashInstance(d, w, *i);

  d.u64(extraTexts.size());
  // Order matters: the same texts swapped give another digest.
  for (const std::string& t : extraTexts) d.text(t);
  return d.result();
}

}  // namespace engine
