/*
 * Turns each public draw call into a do... hook call, after putting corners in order, dropping
 * unknown ids or filling in the current draw state; the default hooks then break the call into the
 * rectangle, line, triangle and blit primitives a backend supplies. A frame runs beginFrame,
 * beginRoomPass, beginGuiPass, endFrame, and pass_, view_ and the targets_ stack decide which
 * space coordinates belong to. attach has to come first, since sprites and fonts are looked up
 * through assets_. Fonts and sprite pixels sit in shared_, which a replacing renderer takes over,
 * while surfaces and running explosions belong to one renderer.
 */
#include "engine/gfx/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/mathutil.h"
#include "engine/gfx/pixel_font.h"
#include "engine/gfx/utf8.h"

namespace engine::gfx {

namespace {

// The name the built-in font's sprite is declared under in the assets. builtinFont looks it up
// before declaring it, so a sprite that already has this name is used as it is.
constexpr const char* kBuiltinFontSprite = "__engine_font";

// A small generator for the effects, so drawing never moves the world's random stream.
std::uint32_t nextRand(std::uint32_t& s) {
  // A linear congruential step, wrapping at 32 bits. Its low bits repeat after short periods, so
  // the eight lowest are dropped from the result.
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}
// Divides 24 random bits by 2^24, so the result lies in 0 up to but not including 1.
double rand01(std::uint32_t& s) { return (nextRand(s) & 0xFFFFFF) / double(0x1000000); }

}  // namespace

Renderer::Renderer() : shared_(std::make_shared<Shared>()) {}
Renderer::~Renderer() = default;

// Sharing the previous renderer's Shared block keeps font ids valid across the switch, since an id
// is an index into shared_->fonts. The bank is attached last, so that it is the block finally in
// use that gets the new assets and log.
void Renderer::attach(Assets& assets, Log& log, Renderer* previous) {
  assets_ = &assets;
  log_ = &log;
  if (previous && previous != this) {
    shared_ = previous->shared_;
    colour_ = previous->colour_;
    alpha_ = previous->alpha_;
    halign_ = previous->halign_;
    valign_ = previous->valign_;
    font_ = previous->font_;
    precision_ = previous->precision_;
  }
  shared_->bank.attach(&assets, &log);
}

// ---------------------------------------------------------------- frame

void Renderer::beginFrame(int backgroundColour) {
  // endFrame empties the stack, so a target found here was set after it, or the last frame was
  // never ended.
  if (!targets_.empty() && log_) log_->warning("gfx.target_left_set", "GFX: a surface target was left set at the end of the last frame");
  targets_.clear();
  background_ = backgroundColour;
  pass_ = Pass::None;
  onBeginFrame(backgroundColour);
}

// pass_ is set before the hook and the drawing, so toPort already maps through the new view for
// them. The backdrop comes first and the explosions marked as below next, which puts both under
// whatever the room draws afterwards. The backdrop is laid out on the view's rectangle and is
// skipped when the view is off.
void Renderer::beginRoomPass(const View& view, int roomW, int roomH) {
  view_ = view;
  roomW_ = roomW;
  roomH_ = roomH;
  pass_ = Pass::Room;
  onBeginRoomPass();
  if (backdrop_.on && view_.enabled) drawBackdrop();
  drawEffects(false);
}

void Renderer::drawBackdrop() {
  // A few dozen rectangles a frame: bands of the gradient, then the far shapes.
  const Backdrop& b = backdrop_;
  const double vx = view_.x, vy = view_.y, vw = view_.w, vh = view_.h;
  constexpr int kBands = 24;
  for (int k = 0; k < kBands; ++k) {
    // The band edges are rounded outwards so that no gap shows between bands. With a view 100 high
    // at y 0, band 0 covers rows 0 to 4 and band 1 starts at row 4 again. Each band takes the
    // gradient's colour at its middle.
    const double y0 = vy + vh * k / kBands, y1 = vy + vh * (k + 1) / kBands;
    fillRectPrim(vx, std::floor(y0), vw, std::ceil(y1) - std::floor(y0), mergeColour(b.top, b.bottom, (k + 0.5) / kBands), 1);
  }
  // The far shapes stand on the view's bottom edge, in cells of the backdrop's own space, which
  // moves by `parallax` of the view's motion.
  constexpr double kCell = 48;
  // Cell c stands at vx + 48c - offset. With vx = 100 and parallax 0.5 the offset is 50, the first
  // cell is 1 and its x is 98, just left of the view. Moving the view by 10 shifts the shapes by 5
  // on screen.
  const double offset = vx * b.parallax;
  const auto first = static_cast<long>(std::floor(offset / kCell));
  const double bottom = vy + vh;
  // Runs one cell past the right edge, so a partly visible cell is still drawn.
  for (long c = first; c * kCell < offset + vw + kCell; ++c) {
    // The cell's look is hashed from its number and the seed, so a shape stays the same while it
    // scrolls and when it comes back into view. Negative cell numbers wrap to unsigned and work as
    // well.
    const std::uint32_t h = (static_cast<std::uint32_t>(c) * 2654435761u) ^ (static_cast<std::uint32_t>(b.seed) * 40503u);
    const double share = 0.35 + ((h >> 8) % 65) / 100.0;  // 0.35 .. 1 of the rise
    // Tall enough to rise above the floor most rooms show along the view's bottom.
    const double x = vx + c * kCell - offset, tall = vh * (0.3 + b.rise * share);
    switch (b.style) {
      case 1: {  // hills: two stacked steps
        // The lower step fills the whole cell, so neighbouring hills join up. The upper one sits
        // exactly on it: with tall = 100 they cover heights 0 to 60 and 60 to 80.
        fillRectPrim(x, bottom - tall * 0.6, kCell, tall * 0.6, b.far, 1);
        fillRectPrim(x + kCell * 0.2, bottom - tall * 0.8, kCell * 0.6, tall * 0.2, b.far, 1);
        break;
      }
      case 2: {  // pipes and tanks
        fillRectPrim(x + kCell * 0.35, bottom - tall, kCell * 0.3, tall, b.far, 1);
        // About one cell in three gets a tank, as wide as the cell and half as high as the pipe.
        if (h % 3 == 0) fillRectPrim(x, bottom - tall * 0.5, kCell, tall * 0.5, b.far, 1);
        break;
      }
      default: {  // towers with lit windows
        // 26.4 to about 40.3 pixels wide, which leaves a gap before the next tower.
        const double w = kCell * (0.55 + ((h >> 4) % 30) / 100.0);
        fillRectPrim(x, bottom - tall, w, tall, b.far, 1);
        const int lit = mergeColour(b.far, b.bottom, 0.6);
        for (double wy = bottom - tall + 10; wy < bottom - 12; wy += 22)
          if ((h >> static_cast<int>(static_cast<long>(wy) % 13)) & 1) fillRectPrim(x + 6, wy, 4, 4, lit, 1);
        break;
      }
    }
  }
}

// Closes the room pass if one is open. The explosions marked as above are drawn here, after
// everything the room drew, and targets left set are popped so that onEndRoomPass runs with the
// pass's own target. Moving pass_ on to Gui keeps endFrame from closing the room pass a second
// time.
void Renderer::beginGuiPass() {
  if (pass_ == Pass::Room) {
    drawEffects(true);
    while (!targets_.empty()) resetSurfaceTarget();
    onEndRoomPass();
  }
  pass_ = Pass::Gui;
  onBeginGuiPass();
}

// Also closes a room pass that no interface pass followed. The second unwinding is for targets set
// during the interface pass.
void Renderer::endFrame() {
  if (pass_ == Pass::Room) {
    drawEffects(true);
    while (!targets_.empty()) resetSurfaceTarget();
    onEndRoomPass();
  }
  while (!targets_.empty()) resetSurfaceTarget();
  onEndFrame();
  pass_ = Pass::None;
  // Explosions age by frames ended, not by time, and only after this frame's drawing. One with a
  // life of 10 passes through ages 0 to 9 and is removed when its age reaches 10.
  for (Effect& e : effects_) ++e.age;
  std::erase_if(effects_, [](const Effect& e) { return e.age >= e.life; });
}

// With a view at x 100, 640 wide, and a port 1280 wide at 0, room x 420 lands at (420 - 100) *
// 1280 / 640 = 640. A view without a size is treated like one that is off, which also avoids
// dividing by zero.
Point Renderer::toPort(double x, double y) const {
  if (!targets_.empty() || pass_ != Pass::Room || !view_.enabled || view_.w <= 0 || view_.h <= 0) return {x, y};
  return {view_.portX + (x - view_.x) * view_.portW / view_.w, view_.portY + (y - view_.y) * view_.portH / view_.h};
}

void Renderer::setCirclePrecision(int segments) { precision_ = std::clamp(segments, 4, 256); }

// ---------------------------------------------------------------- fonts

FontId Renderer::addFont(std::string_view spriteName, std::string_view glyphs, bool proportional, int gap) {
  const SpriteId id = assets_ ? assets_->sprite(spriteName) : kNoSprite;
  if (id == kNoSprite) {
    if (log_) log_->error("gfx.font_sprite_missing", "GFX: font sprite '" + std::string(spriteName) + "' is not declared; no font made");
    return kNoFont;
  }
  return addFont(id, glyphs, proportional, gap);
}

FontId Renderer::addFont(SpriteId sprite, std::string_view glyphs, bool proportional, int gap) {
  const SpriteDef* d = assets_ ? assets_->spriteDef(sprite) : nullptr;
  if (!d) {
    if (log_) log_->error("gfx.font_sprite_missing", "GFX: font sprite " + std::to_string(sprite) + " is not declared; no font made");
    return kNoFont;
  }
  std::u32string g = decodeUtf8(glyphs);
  // The bank has to know the glyphs before image() is asked for the pixels, because placeholder
  // frames are drawn from them. g is moved into the font only after that.
  shared_->bank.setGlyphs(sprite, g);
  const SpriteImage* img = shared_->bank.image(sprite);
  SpriteFont f(sprite, *img, d->width, d->height, std::move(g), proportional, gap);
  if (f.missingFrames() > 0 && log_)
    log_->warning("gfx.font_glyphs_missing", "GFX: font on sprite " + d->name + ": " + std::to_string(f.missingFrames()) +
                " glyphs have no frame and are left out");
  // Fonts are only ever appended, so an index stays good as an id. Appending may move the vector's
  // storage, so a pointer from fontData must not be kept across a call that can add a font.
  shared_->fonts.push_back(std::move(f));
  return static_cast<FontId>(shared_->fonts.size() - 1);
}

const SpriteFont* Renderer::fontData(FontId f) const {
  return f >= 0 && static_cast<std::size_t>(f) < shared_->fonts.size() ? &shared_->fonts[static_cast<std::size_t>(f)]
                                                                      : nullptr;
}

// Made on first use and then kept in shared_, so a replacing renderer finds it ready. Without
// assets it gives kNoFont, and nothing is stored, so a later call tries again.
FontId Renderer::builtinFont() {
  if (shared_->builtin != kNoFont || !assets_) return shared_->builtin;
  const std::u32string& chars = pixelfont::charset();
  SpriteId id = assets_->sprite(kBuiltinFontSprite);
  if (id == kNoSprite) {
    SpriteDef d;
    d.name = kBuiltinFontSprite;
    // One frame per character, in charset order; the same string is passed to addFont below, which
    // is what ties frame numbers to characters.
    d.frames = static_cast<int>(chars.size());
    d.width = pixelfont::kCellWidth;
    d.height = pixelfont::kCellHeight;
    d.mask = MaskShape::None;
    id = assets_->addSprite(std::move(d));
  }
  shared_->builtin = addFont(id, encodeUtf8(chars));
  return shared_->builtin;
}

// Any id outside the font table falls back to the built-in font, not just kNoFont. The result can
// still be null before attach, so callers test it.
const SpriteFont* Renderer::textFont(FontId f) {
  if (const SpriteFont* font = fontData(f)) return font;
  return fontData(builtinFont());
}

// Line spacing has no effect on the widest line, so sep is not used.
double Renderer::textWidthExt(std::string_view text, double sep, double width) {
  (void)sep;
  const SpriteFont* f = textFont(font_);
  return f ? f->width(text, width) : 0;
}

double Renderer::textHeightExt(std::string_view text, double sep, double width) {
  const SpriteFont* f = textFont(font_);
  return f ? f->height(text, sep, width) : 0;
}

// ---------------------------------------------------------------- sprites

SpriteId Renderer::sprite(std::string_view name) {
  // Unknown names are remembered, and insert reports a name as new only once, so drawing by a
  // wrong name every frame does not flood the log.
  const SpriteId id = assets_ ? assets_->sprite(name) : kNoSprite;
  if (id == kNoSprite && unknownSprites_.insert(std::string(name)).second && log_)
    log_->warning("gfx.unknown_sprite", "GFX: no sprite named '" + std::string(name) + "'");
  return id;
}

// Rounds down first, then wraps: with 4 frames, 5.7 gives 1 and -0.5 becomes -1, which gives 3.
// fmod keeps the sign of its argument, hence the correction. Infinity and NaN give 0, as
// converting them to int is undefined.
int Renderer::wrapFrame(double frame, int frames) {
  if (frames <= 1 || !std::isfinite(frame)) return 0;
  double m = std::fmod(std::floor(frame), static_cast<double>(frames));
  if (m < 0) m += frames;
  return static_cast<int>(m);
}

void Renderer::drawSprite(SpriteId s, double frame, double x, double y, double xscale, double yscale, double angle,
                          int colour, double alpha) {
  // An unknown id, such as the kNoSprite a failed name lookup returns, draws nothing. doSprite
  // relies on this check when it uses assets_ and the definition without testing them.
  if (!assets_ || !assets_->spriteDef(s)) return;
  SpriteDraw d;
  d.sprite = s;
  d.frame = frame;
  d.x = x;
  d.y = y;
  d.xscale = xscale;
  d.yscale = yscale;
  d.angle = angle;
  d.colour = colour;
  d.alpha = alpha;
  doSprite(d);
}

void Renderer::drawSpriteStretched(SpriteId s, double frame, double x, double y, double w, double h, int colour,
                                   double alpha) {
  if (!assets_ || !assets_->spriteDef(s)) return;
  SpriteDraw d;
  d.sprite = s;
  d.frame = frame;
  d.x = x;
  d.y = y;
  d.colour = colour;
  d.alpha = alpha;
  d.stretched = true;
  d.w = w;
  d.h = h;
  doSprite(d);
}

void Renderer::doSprite(const SpriteDraw& d) {
  const SpriteDef* def = assets_->spriteDef(d.sprite);
  const int f = wrapFrame(d.frame, def->frames);
  // Finer art is drawn that much smaller, about the origin in its own pixels.
  const SpriteImage* img = shared_->bank.image(d.sprite);
  // For a sprite declared 32 wide with art at scale 2, the frame has 64 pixels. Stretching it to
  // 96 needs a factor of 96 / 64 = 1.5; a plain draw at scale 1 uses 0.5, and an origin of 16
  // becomes art pixel 32.
  const double n = img ? std::max(1, img->scale) : 1;
  if (d.stretched) {
    blitPrim(d.sprite, f, d.x, d.y, d.w / (def->width * n), d.h / (def->height * n), 0, d.colour, d.alpha, 0, 0);
    return;
  }
  blitPrim(d.sprite, f, d.x, d.y, d.xscale / n, d.yscale / n, d.angle, d.colour, d.alpha, def->xorig * n,
           def->yorig * n);
}

// ---------------------------------------------------------------- shapes

void Renderer::drawRectangle(double x1, double y1, double x2, double y2, bool outline) {
  // The corners may come in any order; the hooks rely on left <= right and top <= bottom.
  doRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), outline);
}
void Renderer::drawLine(double x1, double y1, double x2, double y2, double width) { doLine(x1, y1, x2, y2, width); }
void Renderer::drawCircle(double x, double y, double r, bool outline) { doCircle(x, y, r, outline); }
void Renderer::drawRoundRect(double x1, double y1, double x2, double y2, bool outline, double radius) {
  doRoundRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), outline, radius);
}
void Renderer::drawHealthbar(double x1, double y1, double x2, double y2, double amount, int backColour,
                             int minColour, int maxColour, BarSide side, bool showBack, bool showBorder) {
  doHealthbar(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), amount, backColour, minColour,
              maxColour, side, showBack, showBorder);
}
void Renderer::drawProgressRing(double cx, double cy, double radius, double thickness, double fullScale,
                                double value, double startAngle, double span, bool clockwise, int colour) {
  doProgressRing(cx, cy, radius, thickness, fullScale, value, startAngle, span, clockwise, colour);
}

// The four outline strips never overlap, as a pixel drawn twice would show darker or denser at
// partial alpha. From (0, 0) to (9, 9) the top and bottom are 10 x 1 and the sides 1 x 8 from row
// 1. A box one pixel high or wide drops the strips that would coincide.
void Renderer::doRect(double l, double t, double r, double b, bool outline) {
  const double w = r - l + 1, h = b - t + 1;
  if (!outline) {
    fillRectPrim(l, t, w, h, colour_, alpha_);
    return;
  }
  fillRectPrim(l, t, w, 1, colour_, alpha_);
  if (h > 1) fillRectPrim(l, b, w, 1, colour_, alpha_);
  if (h > 2) {
    fillRectPrim(l, t + 1, 1, h - 2, colour_, alpha_);
    if (w > 1) fillRectPrim(r, t + 1, 1, h - 2, colour_, alpha_);
  }
}

void Renderer::doLine(double x1, double y1, double x2, double y2, double width) {
  if (width <= 1.0) {
    linePrim(x1, y1, x2, y2, colour_, alpha_);
    return;
  }
  const double len = std::hypot(x2 - x1, y2 - y1);
  // A line without length has no direction to build a quad from, so a square as wide as the line
  // is drawn round the point.
  if (len <= 0) {
    fillRectPrim(x1 - width / 2, y1 - width / 2, width, width, colour_, alpha_);
    return;
  }
  // Half the width along the line's normal. From (0, 0) to (10, 0) with width 4 this is (0, 2),
  // giving a quad from y -2 to 2 that ends exactly at the end points. It is passed on as two
  // triangles sharing the diagonal a to c.
  const double nx = -(y2 - y1) / len * width / 2, ny = (x2 - x1) / len * width / 2;
  const Point a{x1 + nx, y1 + ny}, b{x2 + nx, y2 + ny}, c{x2 - nx, y2 - ny}, d{x1 - nx, y1 - ny};
  trianglesPrim({a, b, c, a, c, d}, colour_, alpha_);
}

void Renderer::doCircle(double x, double y, double r, bool outline) {
  if (r <= 0) return;
  const int n = precision_;
  // The unit ring of this precision is worked out once: circles are drawn by the thousand (the
  // built-in explosions' puffs).
  if (static_cast<int>(unitRing_.size()) != n) {
    // The ring's size doubles as the precision it was built for, so a change of precision_ is
    // noticed here and needs no separate reset.
    unitRing_.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      const double a = 2 * kPi * k / n;
      unitRing_[static_cast<std::size_t>(k)] = {std::cos(a), std::sin(a)};
    }
  }
  std::vector<Point>& ring = circleRing_;
  ring.resize(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const Point& u = unitRing_[static_cast<std::size_t>(k)];
    ring[static_cast<std::size_t>(k)] = {x + r * u.x, y + r * u.y};
  }
  if (outline) {
    for (int k = 0; k < n; ++k) {
      const Point& p = ring[static_cast<std::size_t>(k)];
      const Point& q = ring[static_cast<std::size_t>((k + 1) % n)];
      linePrim(p.x, p.y, q.x, q.y, colour_, alpha_);
    }
    return;
  }
  std::vector<Point>& tris = circleTris_;
  // A fan of one triangle per segment round the centre; the modulo joins the last point to the
  // first. clear keeps the capacity, so later circles seldom allocate.
  tris.clear();
  tris.reserve(static_cast<std::size_t>(n) * 3);
  for (int k = 0; k < n; ++k) {
    tris.push_back({x, y});
    tris.push_back(ring[static_cast<std::size_t>(k)]);
    tris.push_back(ring[static_cast<std::size_t>((k + 1) % n)]);
  }
  trianglesPrim(tris, colour_, alpha_);
}

void Renderer::doRoundRect(double l, double t, double r, double b, bool outline, double radius) {
  const double w = r - l, h = b - t;
  // By default a 100 x 20 box gets corners of 5 and a 100 x 60 box the limit of 8. A given radius
  // is held to half the shorter side, since larger arcs would cross each other.
  double rad = radius < 0 ? std::min(8.0, std::min(w, h) / 4) : std::min({radius, w / 2, h / 2});
  if (rad <= 0) {
    doRect(l, t, r, b, outline);
    return;
  }
  // The outline, clockwise on screen from the top-right corner; each corner a quarter circle.
  const int seg = std::max(2, precision_ / 4);
  std::vector<Point> loop;
  const Point centres[4] = {{r - rad, t + rad}, {r - rad, b - rad}, {l + rad, b - rad}, {l + rad, t + rad}};
  // With y down, -90 degrees points up, so rising angles run clockwise. Each corner adds both ends
  // of its arc, and the straight sides come from joining one arc's end to the next one's start. At
  // precision 24 that is 7 points a corner, 28 in all.
  for (int c = 0; c < 4; ++c) {
    const double a0 = -90.0 + 90.0 * c;
    for (int k = 0; k <= seg; ++k) {
      const double a = degToRad(a0 + 90.0 * k / seg);
      loop.push_back({centres[c].x + rad * std::cos(a), centres[c].y + rad * std::sin(a)});
    }
  }
  const std::size_t n = loop.size();
  if (outline) {
    for (std::size_t k = 0; k < n; ++k) {
      const Point& p = loop[k];
      const Point& q = loop[(k + 1) % n];
      linePrim(p.x, p.y, q.x, q.y, colour_, alpha_);
    }
    return;
  }
  // The shape is convex, so a fan from its middle fills it completely.
  const Point mid{(l + r) / 2, (t + b) / 2};
  std::vector<Point> tris;
  for (std::size_t k = 0; k < n; ++k) {
    tris.push_back(mid);
    tris.push_back(loop[k]);
    tris.push_back(loop[(k + 1) % n]);
  }
  trianglesPrim(tris, colour_, alpha_);
}

void Renderer::doHealthbar(double l, double t, double r, double b, double amount, int backColour, int minColour,
                           int maxColour, BarSide side, bool showBack, bool showBorder) {
  const double a = std::clamp(amount, 0.0, 100.0) / 100.0;
  const double w = r - l + 1, h = b - t + 1;
  if (showBack) fillRectPrim(l, t, w, h, backColour, alpha_);
  const int fill = mergeColour(minColour, maxColour, a);
  // The fill is rounded to whole pixels. For a bar from 0 to 99 at amount 25 it is 25 wide;
  // filling from the right it starts at 99 + 1 - 25 = 75. The colour is blended by the same share.
  const double fw = std::round(w * a), fh = std::round(h * a);
  if (a > 0) {
    switch (side) {
      case BarSide::Left: fillRectPrim(l, t, fw, h, fill, alpha_); break;
      case BarSide::Right: fillRectPrim(r + 1 - fw, t, fw, h, fill, alpha_); break;
      case BarSide::Top: fillRectPrim(l, t, w, fh, fill, alpha_); break;
      case BarSide::Bottom: fillRectPrim(l, b + 1 - fh, w, fh, fill, alpha_); break;
    }
  }
  if (showBorder) {
    // doRect takes its colour from the draw state, so black is put there for the border and the
    // caller's colour restored afterwards. The border comes last and covers the edge of the fill.
    const int keep = colour_;
    colour_ = kBlack;
    doRect(l, t, r, b, true);
    colour_ = keep;
  }
}

// With value 30 of 120 and a span of 360 the sweep is 90 degrees, which takes 24 * 90 / 360 = 6
// segments at precision 24. A full scale of zero or less, or a sweep that is not positive, draws
// nothing. The colour is the argument's, but the alpha is that of the draw state.
void Renderer::doProgressRing(double cx, double cy, double radius, double thickness, double fullScale, double value,
                              double startAngle, double span, bool clockwise, int colour) {
  const double frac = fullScale > 0 ? std::clamp(value / fullScale, 0.0, 1.0) : 0.0;
  const double sweep = span * frac;
  if (sweep <= 0 || radius <= 0) return;
  // A thickness of the radius or more gives a full pie slice instead of a negative inner radius.
  const double inner = std::max(0.0, radius - thickness);
  const int seg = std::max(2, static_cast<int>(std::ceil(precision_ * sweep / 360.0)));
  std::vector<Point> tris;
  auto at = [&](double rad, double deg) { return Point{cx + rad * dcos(deg), cy - rad * dsin(deg)}; };
  for (int k = 0; k < seg; ++k) {
    // Angles grow counterclockwise, so a clockwise gauge counts them down from startAngle.
    const double a0 = startAngle + (clockwise ? -1 : 1) * sweep * k / seg;
    const double a1 = startAngle + (clockwise ? -1 : 1) * sweep * (k + 1) / seg;
    const Point o0 = at(radius, a0), o1 = at(radius, a1), i0 = at(inner, a0), i1 = at(inner, a1);
    tris.insert(tris.end(), {o0, o1, i1, o0, i1, i0});
  }
  trianglesPrim(tris, colour, alpha_);
}

// ---------------------------------------------------------------- text

void Renderer::drawTextExtTransformed(double x, double y, std::string_view text, double sep, double width,
                                      double xscale, double yscale, double angle) {
  TextDraw t;
  t.x = x;
  t.y = y;
  t.text = std::string(text);
  t.sep = sep;
  t.width = width;
  t.xscale = xscale;
  t.yscale = yscale;
  t.angle = angle;
  // The fallback font is resolved here, so the hook receives the font really used. The rest of the
  // draw state is copied too, which lets doText work from t alone.
  t.font = fontData(font_) ? font_ : builtinFont();
  t.colour = colour_;
  t.alpha = alpha_;
  t.halign = halign_;
  t.valign = valign_;
  doText(t);
}

void Renderer::doText(const TextDraw& t) {
  const SpriteFont* f = textFont(t.font);
  if (!f) return;
  // Kept between calls to reuse its memory, one buffer per thread.
  thread_local std::vector<PlacedGlyph> glyphs;
  f->layout(t.text, t.sep, t.width, t.halign, t.valign, glyphs);
  const double c = dcos(t.angle), s = dsin(t.angle);
  // Finer glyph art is drawn that much smaller, about its frame pixels.
  const double n = f->artScale();
  for (const PlacedGlyph& g : glyphs) {
    const double lx = g.x * t.xscale, ly = g.y * t.yscale;
    // Counterclockwise on screen with y down.
    const double px = t.x + lx * c + ly * s, py = t.y - lx * s + ly * c;
    // At 90 degrees a glyph 10 to the right in the layout lands 10 above the text's point. Each
    // glyph is also turned by the same angle about its own anchor, so the block rotates as one
    // piece. g.left is given in font pixels and scaled up to art pixels.
    blitPrim(f->sprite(), g.frame, px, py, t.xscale / n, t.yscale / n, t.angle, t.colour, t.alpha, g.left * n, 0);
  }
}

// ---------------------------------------------------------------- surfaces

SurfaceId Renderer::createSurface(int w, int h) {
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    if (log_) log_->error("gfx.surface_size", "GFX: cannot make a surface of " + std::to_string(w) + "x" + std::to_string(h));
    return kNoSurface;
  }
  // The id is the index in surfaces_, and slots are never reused, so an old id cannot come to mean
  // a newer surface. The entry is added before the hook runs and only marked as not existing when
  // the hook fails.
  const auto id = static_cast<SurfaceId>(surfaces_.size());
  surfaces_.push_back(SurfaceInfo{true, w, h});
  if (!doCreateSurface(id, w, h)) {
    surfaces_.back().exists = false;
    if (log_) log_->error("gfx.surface_failed", "GFX: the platform could not make a surface of " + std::to_string(w) + "x" + std::to_string(h));
    return kNoSurface;
  }
  return id;
}

bool Renderer::surfaceExists(SurfaceId s) const {
  return s >= 0 && static_cast<std::size_t>(s) < surfaces_.size() && surfaces_[static_cast<std::size_t>(s)].exists;
}
int Renderer::surfaceWidth(SurfaceId s) const { return surfaceExists(s) ? surfaces_[static_cast<std::size_t>(s)].w : 0; }
int Renderer::surfaceHeight(SurfaceId s) const {
  return surfaceExists(s) ? surfaces_[static_cast<std::size_t>(s)].h : 0;
}

void Renderer::freeSurface(SurfaceId s) {
  if (!surfaceExists(s)) return;
  // A surface may be a target several times over, so every entry is removed and drawing is
  // redirected to what remains on top before the backend drops the picture.
  if (std::find(targets_.begin(), targets_.end(), s) != targets_.end()) {
    std::erase(targets_, s);
    doSetTarget(targets_.empty() ? kNoSurface : targets_.back());
  }
  doFreeSurface(s);
  surfaces_[static_cast<std::size_t>(s)].exists = false;
}

// On false nothing was pushed, so the caller must leave out the matching resetSurfaceTarget, which
// would otherwise pop an outer target.
bool Renderer::setSurfaceTarget(SurfaceId s) {
  if (!surfaceExists(s)) return false;
  targets_.push_back(s);
  doSetTarget(s);
  return true;
}

void Renderer::resetSurfaceTarget() {
  if (targets_.empty()) return;
  targets_.pop_back();
  doSetTarget(targets_.empty() ? kNoSurface : targets_.back());
}

void Renderer::clearTarget(int colour, double alpha) { doClear(colour, std::clamp(alpha, 0.0, 1.0)); }

void Renderer::drawSurfaceExt(SurfaceId s, double x, double y, double xscale, double yscale, double angle, int colour,
                              double alpha) {
  if (!surfaceExists(s)) return;
  doSurface(s, x, y, xscale, yscale, angle, colour, alpha);
}

void Renderer::doSurface(SurfaceId s, double x, double y, double xscale, double yscale, double angle, int colour,
                         double alpha) {
  blitSurfacePrim(s, x, y, xscale, yscale, angle, colour, alpha);
}

void Renderer::copyFrameToSurface(SurfaceId s) {
  if (!surfaceExists(s)) return;
  doCopyFrame(s);
}

// ---------------------------------------------------------------- effects

namespace {
constexpr double kEffectRadius[] = {10, 20, 36};
// Indexed by EffectSize like the radii. No count may exceed kMaxPuffs, the fixed size of an
// effect's puff array.
constexpr int kEffectPuffs[] = {6, 9, 14};
}  // namespace

void Renderer::explosion(double x, double y, EffectSize size, int colour, bool above) {
  static constexpr int kLife[] = {10, 14, 20};
  Effect e{x, y, size, colour, above, 0, kLife[static_cast<int>(size)], {}};
  // The seed comes from a counter of this renderer, so successive explosions differ while the same
  // sequence of calls gives the same pictures.
  std::uint32_t seed = effectSerial_++ * 2654435761u;
  for (int k = 0; k < kEffectPuffs[static_cast<int>(size)]; ++k) {
    Puff& p = e.puffs[static_cast<std::size_t>(k)];
    const double dir = rand01(seed) * 360.0;
    p.distShare = 0.3 + 0.7 * rand01(seed);
    p.sizeShare = 0.25 + 0.25 * rand01(seed);
    p.ux = dcos(dir);
    // Negated because screen y points down while angles run counterclockwise.
    p.uy = -dsin(dir);
  }
  effects_.push_back(e);
  // Only tells the backend about the call; the puffs themselves are drawn by drawEffects in the
  // room passes.
  doExplosion(x, y, size, colour, above);
}

void Renderer::drawEffects(bool above) {
  if (effects_.empty()) return;
  // doCircle reads colour, alpha and precision from the draw state, so all three are borrowed here
  // and given back at the end. Otherwise a burst would change how the room's next shapes look.
  const int keepColour = colour_, keepPrecision = precision_;
  const double keepAlpha = alpha_;
  precision_ = 12;
  for (const Effect& e : effects_) {
    if (e.above != above) continue;
    // Runs from 1 / life to 1: with a life of 10, age 0 gives 0.1 and age 9 gives 1. The colour is
    // reached at t = 0.4, and alpha falls from 0.81 to 0.
    const double t = (e.age + 1.0) / e.life;
    const double big = kEffectRadius[static_cast<int>(e.size)];
    // Puffs fly out from the centre, swell and fade; a white flash turns into the colour.
    colour_ = mergeColour(kWhite, e.colour, std::min(1.0, t * 2.5));
    alpha_ = std::max(0.0, 1.0 - t) * 0.9;
    for (int k = 0; k < kEffectPuffs[static_cast<int>(e.size)]; ++k) {
      const Puff& p = e.puffs[static_cast<std::size_t>(k)];
      // A large burst reaches furthest at t = 1: a puff centre at most 36 away with a radius of at
      // most 18. Puffs start at a little over half their final radius.
      const double dist = p.distShare * big * t;
      const double r = big * p.sizeShare * (0.5 + 0.5 * t);
      doCircle(e.x + dist * p.ux, e.y + dist * p.uy, r, false);
    }
  }
  colour_ = keepColour;
  alpha_ = keepAlpha;
  precision_ = keepPrecision;
}

}  // namespace engine::gfx
