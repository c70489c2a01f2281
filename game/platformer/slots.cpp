/*
 * Answers each slot's controls by asking its source and keeping the answer beside it for the rest
 * of the frame. Every change of a slot, whether joining, leaving or the single-player reset, goes
 * through join, which swaps the source and blanks the kept answer together. Reads made outside a
 * frame bypass the kept answer.
 */
#include "game/platformer/slots.h"

#include <algorithm>

#include "game/core/save_keys.h"

namespace quorvel {

ControlState LocalControls::read(engine::World& w) {
  const engine::input::InputState& in = w.input();
  // The stick's sensitivity matters only with the binding's pad connected.
  const bool padOn = binding_.pad != kNoPad && in.padConnected(binding_.pad);
  return readControls(in, binding_, padOn ? saveNumber(w, Key::Sys_GamePadSensibility) : 0);
}

ControlState WrittenControls::read(engine::World&) {
  // The copy is taken before the edges are cleared: a written jump is answered true once, then
  // false until the next write, while held keys stay in latest_.
  const ControlState now = latest_;
  latest_.jump = false;
  latest_.jumpRelease = false;
  latest_.selfDestruct = false;
  return now;
}

PlayerSlots::PlayerSlots() { joinLocal(kSinglePlayerSlot, ControlBinding{}); }

PlayerSlots::Slot* PlayerSlots::at(int slot) {
  return valid(slot) ? &slots_[static_cast<std::size_t>(slot - kFirstSlot)] : nullptr;
}
const PlayerSlots::Slot* PlayerSlots::at(int slot) const {
  return valid(slot) ? &slots_[static_cast<std::size_t>(slot - kFirstSlot)] : nullptr;
}

ControlSource* PlayerSlots::join(int slot, std::unique_ptr<ControlSource> source) {
  Slot* s = at(slot);
  if (!s) return nullptr;
  s->source = std::move(source);
  // Zero marks the kept controls as unread, so nothing of the former source outlives the swap.
  s->frameRead = 0;
  s->frame = {};
  return s->source.get();
}

LocalControls* PlayerSlots::joinLocal(int slot, ControlBinding binding) {
  // The downcast holds because join answers the very object passed in, or nullptr, which stays
  // null.
  return static_cast<LocalControls*>(join(slot, std::make_unique<LocalControls>(std::move(binding))));
}

WrittenControls* PlayerSlots::joinWritten(int slot) {
  return static_cast<WrittenControls*>(join(slot, std::make_unique<WrittenControls>()));
}

void PlayerSlots::leave(int slot) { join(slot, nullptr); }

void PlayerSlots::singlePlayerOnly() {
  for (int n = kFirstSlot + 1; n <= kLastSlot; ++n) leave(n);
  joinLocal(kSinglePlayerSlot, ControlBinding{});
}

ControlSource* PlayerSlots::source(int slot) const {
  const Slot* s = at(slot);
  return s ? s->source.get() : nullptr;
}

ControlState PlayerSlots::controls(engine::World& w, int slot) {
  Slot* s = at(slot);
  if (!s || !s->source) return {};
  // Such a read still uses up a written source's edges, so the next frame won't see them.
  if (!w.inFrame()) return s->source->read(w);
  if (s->frameRead != w.frameCount()) {
    s->frame = s->source->read(w);
    s->frameRead = w.frameCount();
  }
  return s->frame;
}

int PlayerSlots::padOf(int slot) const {
  const ControlSource* s = source(slot);
  return s ? s->pad() : kNoPad;
}

std::vector<int> PlayerSlots::joinedPads() const {
  std::vector<int> pads;
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    const int pad = padOf(slot);
    // Two slots may share one pad; it is listed once.
    if (pad != kNoPad && std::find(pads.begin(), pads.end(), pad) == pads.end()) pads.push_back(pad);
  }
  std::sort(pads.begin(), pads.end());
  return pads;
}

PlayerSlots& playerSlots(engine::World& w) { return w.ext<PlayerSlots>(); }

ControlState controlsOf(engine::World& w, int slot) { return playerSlots(w).controls(w, slot); }

}  // namespace quorvel
