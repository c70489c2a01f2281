#pragma once
// The text-entry dialog: an overlay on the interface layer that shows a prompt and an editable
// value. While it is open it takes the keyboard and the mouse buttons (the game sees none of
// them); Enter answers the typed value, Escape cancels. The answer arrives as an async event on
// the frame loop:
//   AsyncEvent{"dialog", {"id": <id>, "status": 1 (OK) or 0 (cancelled), "result": <text>}}
// ("result" is "" when cancelled). Dialogs opened while one is open wait their turn.
#include <deque>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine::input {

class TextEntry : public Overlay {
 public:
  // Opens a dialog on the world; answers the id its answer will carry.
  static int open(World& world, std::string prompt, std::string defaultText);
  static TextEntry& of(World& world) { return world.ext<TextEntry>(); }

  bool isOpen() const { return !queue_.empty(); }
  const std::string& prompt() const;
  const std::string& text() const;

  void input(World& world) override;
  void draw(World& world) override;

 private:
  struct Request {
    int id;
    std::string prompt, text;
  };
  std::deque<Request> queue_;
  int nextId_ = 1;
  KeySet swallow_;  // keys held when a dialog closed: hidden from the game until released
  bool registered_ = false;
  int blink_ = 0;
};

}  // namespace engine::input
