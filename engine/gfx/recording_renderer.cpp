/*
 * Turns drawing calls into DrawCall entries instead of pixels. The overridden hooks go through
 * add, which stamps an entry with the pass, target and draw state of that moment, and then fill in
 * what is special to their call. Entries go to calls_, which is emptied at the start of a frame;
 * while a surface is the target they also go to that surface's list in content_, which lives on
 * across frames. current_ decides which list that is, so it has to follow the target changes of
 * the base class.
 */
#include "engine/gfx/recording_renderer.h"

namespace engine::gfx {

// The returned reference points into calls_, so it holds only until the next add or clear. Colour,
// alpha, font and alignment start from the current draw state; hooks whose call brings its own
// values overwrite them.
DrawCall& RecordingRenderer::add(std::string op, double x, double y) {
  DrawCall c;
  c.op = std::move(op);
  c.pass = pass();
  c.target = current_;
  c.x = x;
  c.y = y;
  c.port = toPort(x, y);
  c.colour = colour();
  c.alpha = alpha();
  c.font = font();
  c.halign = hAlign();
  c.valign = vAlign();
  calls_.push_back(std::move(c));
  if (current_ != kNoSurface) content_[current_].push_back(calls_.back());
  return calls_.back();
}

// The pointers lead into calls_ and dangle once another call is recorded or the next frame begins.
std::vector<const DrawCall*> RecordingRenderer::find(std::string_view op) const {
  std::vector<const DrawCall*> out;
  for (const DrawCall& c : calls_)
    if (c.op == op) out.push_back(&c);
  return out;
}

std::vector<std::string> RecordingRenderer::texts() const {
  std::vector<std::string> out;
  for (const DrawCall& c : calls_)
    if (c.op == "text") out.push_back(c.text);
  return out;
}

const std::vector<DrawCall>& RecordingRenderer::surfaceContent(SurfaceId s) const {
  static const std::vector<DrawCall> kEmpty;
  // A surface with no list yields the shared empty one, so the returned reference is valid for
  // unknown ids too.
  auto it = content_.find(s);
  return it == content_.end() ? kEmpty : it->second;
}

void RecordingRenderer::doSprite(const SpriteDraw& d) {
  DrawCall& c = add(d.stretched ? "stretched" : "sprite", d.x, d.y);
  c.sprite = d.sprite;
  c.name = assets() ? assets()->spriteName(d.sprite) : "";
  // The frame is stored as given, without wrapping: frame 5.5 of a 4-frame sprite stays 5.5.
  if (d.stretched) c.args = {d.frame, d.w, d.h};
  else c.args = {d.frame, d.xscale, d.yscale, d.angle};
  c.colour = d.colour;
  c.alpha = d.alpha;
}

void RecordingRenderer::doRect(double x1, double y1, double x2, double y2, bool outline) {
  DrawCall& c = add("rect", x1, y1);
  c.args = {x2, y2};
  c.outline = outline;
}

void RecordingRenderer::doLine(double x1, double y1, double x2, double y2, double width) {
  add("line", x1, y1).args = {x2, y2, width};
}

void RecordingRenderer::doCircle(double x, double y, double r, bool outline) {
  DrawCall& c = add("circle", x, y);
  c.args = {r, static_cast<double>(circlePrecision())};
  c.outline = outline;
}

void RecordingRenderer::doRoundRect(double x1, double y1, double x2, double y2, bool outline, double radius) {
  DrawCall& c = add("roundrect", x1, y1);
  c.args = {x2, y2, radius};
  c.outline = outline;
}

void RecordingRenderer::doHealthbar(double x1, double y1, double x2, double y2, double amount, int backColour,
                                    int minColour, int maxColour, BarSide side, bool showBack, bool showBorder) {
  // The whole bar is one entry; its border does not show up as a separate rect.
  add("healthbar", x1, y1).args = {x2,
                                   y2,
                                   amount,
                                   static_cast<double>(backColour),
                                   static_cast<double>(minColour),
                                   static_cast<double>(maxColour),
                                   static_cast<double>(static_cast<int>(side)),
                                   showBack ? 1.0 : 0.0,
                                   showBorder ? 1.0 : 0.0};
}

void RecordingRenderer::doProgressRing(double cx, double cy, double radius, double thickness, double fullScale,
                                       double value, double startAngle, double span, bool clockwise, int colour) {
  DrawCall& c = add("ring", cx, cy);
  c.args = {radius, thickness, fullScale, value, startAngle, span, clockwise ? 1.0 : 0.0};
  c.colour = colour;
}

void RecordingRenderer::doText(const TextDraw& t) {
  DrawCall& c = add("text", t.x, t.y);
  c.text = t.text;
  // The font comes from the call, because the base class may have put the built-in font in place
  // of an unusable current one.
  c.font = t.font;
  c.args = {t.sep, t.width, t.xscale, t.yscale, t.angle};
  c.colour = t.colour;
  c.alpha = t.alpha;
  c.halign = t.halign;
  c.valign = t.valign;
}

void RecordingRenderer::doSurface(SurfaceId s, double x, double y, double xscale, double yscale, double angle,
                                  int colour, double alpha) {
  DrawCall& c = add("surface", x, y);
  c.surface = s;
  c.args = {xscale, yscale, angle};
  c.colour = colour;
  c.alpha = alpha;
}

void RecordingRenderer::doCopyFrame(SurfaceId s) {
  // The copy holds what the frame itself (not a surface) got so far.
  std::vector<DrawCall> copy;
  // Entries with Pass::None, such as the frame mark, are not part of the picture and stay out of
  // the copy.
  for (const DrawCall& c : calls_)
    if (c.target == kNoSurface && c.pass != Pass::None) copy.push_back(c);
  // Added after the copy was taken, so the copy does not contain its own copyframe entry.
  add("copyframe").surface = s;
  content_[s] = std::move(copy);
}

void RecordingRenderer::doClear(int colour, double alpha) {
  // Emptied before add, so the clear becomes the first entry of the surface's new list.
  if (current_ != kNoSurface) content_[current_].clear();
  DrawCall& c = add("clear");
  c.colour = colour;
  c.alpha = alpha;
}

void RecordingRenderer::doExplosion(double x, double y, EffectSize size, int colour, bool above) {
  DrawCall& c = add("explosion", x, y);
  c.args = {static_cast<double>(static_cast<int>(size)), above ? 1.0 : 0.0};
  c.colour = colour;
}

void RecordingRenderer::doFlush() { add("flush"); }

void RecordingRenderer::doSetTarget(SurfaceId s) {
  // The target mark belongs to the frame's list alone; with current_ still set, add would also
  // file it under the surface being left.
  current_ = kNoSurface;
  add("target").surface = s;
  current_ = s;
}

void RecordingRenderer::onBeginFrame(int background) {
  calls_.clear();
  // beginFrame drops its targets without calling doSetTarget, so the reset has to happen here.
  // content_ is kept on purpose: surfaces outlast the frame.
  current_ = kNoSurface;
  add("frame").colour = background;
}

void RecordingRenderer::onBeginRoomPass() {
  const View& v = passView();
  add("room").args = {v.enabled ? 1.0 : 0.0, v.x, v.y, v.w, v.h, v.portX, v.portY, v.portW, v.portH, v.angle};
}

void RecordingRenderer::onBeginGuiPass() { add("gui"); }

void RecordingRenderer::onEndFrame() {
  // The pass is still the closing one here, since endFrame resets it only after this hook.
  add("end");
  ++frames_;
}

}  // namespace engine::gfx
