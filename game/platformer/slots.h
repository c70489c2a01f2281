#pragma once
// Players are slots: every body a player steers belongs to a slot (1..8), and reads that frame's
// controls of its slot, never the devices. Each slot that plays has a control source: a local
// binding (keys and a gamepad of this machine) or a value someone else writes (a network host
// writes a remote player's last inputs there).
//
// Rules:
// - Slot 1 plays from the start with the single player's binding (the keyboard's A/D/W, arrows
//   and Space, R to self-destruct, and the first gamepad); the other slots do not play until
//   joined.
// - Within a frame a slot's source is asked once, at the first read; every later read in that
//   frame answers the same controls. Outside a frame the source is asked at each read.
// - A slot that does not play (or a number outside 1..8) reads no controls.
// - A written (remote) source answers the last value written; its edges (the jump pressed and
//   released, the self-destruct) count in one frame only, so a message that is not followed by
//   another holds its keys but never presses twice.
// - The menus and the pause accept the gamepad of every slot that plays with one; a shake of the
//   camera rumbles the pad of the slot that was hit.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "game/platformer/controls.h"

namespace quorvel {

inline constexpr int kFirstSlot = 1;
inline constexpr int kLastSlot = 8;  // LAN play; a party on one machine uses 1..4
inline constexpr int kSinglePlayerSlot = 1;

// Where one slot's controls come from.
class ControlSource {
 public:
  virtual ~ControlSource() = default;
  // This frame's controls.
  virtual ControlState read(engine::World& w) = 0;
  // The gamepad of this machine the source reads, or kNoPad.
  virtual int pad() const { return kNoPad; }
};

// A binding of this machine's keys and gamepad; the stick's sensitivity is the
// "Sys_GamePadSensibility" setting.
class LocalControls : public ControlSource {
 public:
  explicit LocalControls(ControlBinding binding = {}) : binding_(std::move(binding)) {}
  ControlState read(engine::World& w) override;
  int pad() const override { return binding_.pad; }
  const ControlBinding& binding() const { return binding_; }

 private:
  ControlBinding binding_;
};

// Controls that another part writes, such as a host from a client's inputs message.
class WrittenControls : public ControlSource {
 public:
  void write(const ControlState& c) { latest_ = c; }
  ControlState read(engine::World& w) override;

 private:
  ControlState latest_;
};

class PlayerSlots {
 public:
  PlayerSlots();

  static bool valid(int slot) { return slot >= kFirstSlot && slot <= kLastSlot; }
  // Makes a slot play from a source (replacing any it had); answers the source, or nullptr for a
  // slot outside 1..8.
  ControlSource* join(int slot, std::unique_ptr<ControlSource> source);
  LocalControls* joinLocal(int slot, ControlBinding binding);
  WrittenControls* joinWritten(int slot);
  // The slot no longer plays.
  void leave(int slot);
  // Back to the single player's set-up: slot 1 on the single player's binding, no other slot.
  void singlePlayerOnly();
  bool joined(int slot) const { return source(slot) != nullptr; }
  ControlSource* source(int slot) const;

  // This frame's controls of a slot (see the rules above).
  ControlState controls(engine::World& w, int slot);
  // The gamepad of a slot, or kNoPad (no pad, a remote slot, a slot that does not play).
  int padOf(int slot) const;
  // The gamepads of the slots that play, each once, lowest first.
  std::vector<int> joinedPads() const;

 private:
  struct Slot {
    std::unique_ptr<ControlSource> source;  // null: the slot does not play
    ControlState frame;                     // the controls read in frameRead
    std::uint64_t frameRead = 0;            // the frame they were read in; 0 for none
  };
  Slot* at(int slot);
  const Slot* at(int slot) const;
  std::array<Slot, kLastSlot> slots_;
};

// The world's slots.
PlayerSlots& playerSlots(engine::World& w);
// This frame's controls of a slot.
ControlState controlsOf(engine::World& w, int slot);
// Whether any pad of a slot that plays answers `test(pad)`.
template <class F>
bool anyJoinedPad(engine::World& w, F&& test) {
  for (int pad : playerSlots(w).joinedPads())
    if (test(pad)) return true;
  return false;
}

}  // namespace quorvel
