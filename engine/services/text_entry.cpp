/*
 * Keeps a queue of requests for typed text and serves the front one. Each input pass edits that
 * text in place from the frame's typed characters; an answer posts an async event and pops the
 * request, so the next one in the queue takes over. A pass that began with a request ends by
 * emptying the keys and mouse buttons. Keys down at the moment of an answer join a swallow set,
 * which masks them in later frames until they come up.
 */
#include "engine/services/text_entry.h"

#include "engine/gfx/renderer.h"
#include "engine/gfx/utf8.h"

namespace engine::input {

int TextEntry::open(World& world, std::string prompt, std::string defaultText) {
  TextEntry& te = of(world);
  // The overlay is added once, at the first open, and stays added; with an empty queue its draw
  // does nothing and its input only masks swallowed keys.
  if (!te.registered_) {
    world.addOverlay(&te);
    te.registered_ = true;
  }
  const int id = te.nextId_++;
  te.queue_.push_back(Request{id, std::move(prompt), std::move(defaultText)});
  return id;
}

const std::string& TextEntry::prompt() const {
  static const std::string kNone;
  return queue_.empty() ? kNone : queue_.front().prompt;
}
const std::string& TextEntry::text() const {
  static const std::string kNone;
  return queue_.empty() ? kNone : queue_.front().text;
}

void TextEntry::input(World& world) {
  InputState& in = world.input();
  if (swallow_.any()) {
    // This runs before the empty-queue check, so masking goes on after the last dialog has closed.
    // A key that has come up loses its release edge here and leaves the set, so its next press
    // counts again.
    const KeySet still = swallow_ & in.down;
    in.pressed &= ~swallow_;
    in.released &= ~swallow_;
    in.down &= ~still;
    swallow_ = still;
  }
  if (queue_.empty()) return;
  Request& r = queue_.front();
  ++blink_;
  // Editing works on code points, so Backspace removes a whole one and never leaves half a UTF-8
  // sequence.
  std::u32string text = gfx::decodeUtf8(r.text);
  for (char32_t c : gfx::decodeUtf8(in.typed))
    if (c >= 32 && c != 127) text.push_back(c);
  if (in.keyPressed(key::Backspace) && !text.empty()) text.pop_back();
  r.text = gfx::encodeUtf8(text);

  int status = -1;
  if (in.keyPressed(key::Enter)) status = 1;
  else if (in.keyPressed(key::Escape)) status = 0;
  if (status >= 0) {
    ValueMap data;
    data.set("id", r.id);
    data.set("status", status);
    data.set("result", status == 1 ? r.text : std::string());
    world.postAsync(AsyncEvent{"dialog", std::move(data)});
    // r refers to the front element, so the event has to be filled before this pop destroys it.
    queue_.pop_front();
    blink_ = 0;
    // The key that answered is still down: the game must not see its release as a fresh press.
    swallow_ |= in.down | in.pressed;
  }
  in.clearKeys();
  in.mouse.buttons.clear();
}

void TextEntry::draw(World& world) {
  if (queue_.empty()) return;
  gfx::Renderer& g = world.gfx();
  const int colour = g.colour();
  const double alpha = g.alpha();
  const gfx::HAlign ha = g.hAlign();
  const gfx::VAlign va = g.vAlign();
  const gfx::FontId font = g.font();

  g.setFont(g.builtinFont());
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
  g.setColour(gfx::kBlack);
  g.setAlpha(0.6);
  g.drawRectangle(0, 0, gfx::kPortWidth - 1, gfx::kPortHeight - 1, false);
  g.setAlpha(1);
  g.setColour(gfx::rgb(32, 32, 40));
  g.drawRectangle(240, 250, 1040, 470, false);
  g.setColour(gfx::kWhite);
  g.drawRectangle(240, 250, 1040, 470, true);
  g.drawTextTransformed(270, 275, queue_.front().prompt, 2, 2, 0);
  g.drawRectangle(270, 330, 1010, 380, true);
  std::string shown = queue_.front().text;
  // The cursor shows for 15 input passes and hides for 15: blink_ 14 gives 0, shown; 15 gives 1,
  // hidden.
  if ((blink_ / 15) % 2 == 0) shown += "_";
  g.drawTextTransformed(282, 344, shown, 2, 2, 0);
  g.setColour(gfx::rgb(180, 180, 190));
  g.drawTextTransformed(270, 420, "ENTER: OK    ESCAPE: CANCEL", 1.5, 1.5, 0);

  g.setColour(colour);
  g.setAlpha(alpha);
  g.setHAlign(ha);
  g.setVAlign(va);
  g.setFont(font);
}

}  // namespace engine::input
