#pragma once
// What the game draws through: world.gfx(). One interface, three backends (SDL2, recording for
// tests, null). The draw state (colour, alpha, text alignment, font, circle precision) lives here;
// the world brackets each frame in a room pass (view 0, or the room 1:1 when the view is off) and
// the 1280x720 interface layer on top.
//
// Coordinates are those of the current pass: room pixels in the room pass, interface-layer pixels
// in the interface pass, surface pixels while a surface is the target. Angles are degrees
// counterclockwise. Colours are 24-bit with red in the low byte (see colour.h).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/base/assets.h"
#include "engine/base/log.h"
#include "engine/base/view.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/font.h"
#include "engine/gfx/sprite_bank.h"

namespace engine::gfx {

inline constexpr int kPortWidth = 1280;
inline constexpr int kPortHeight = 720;

using SurfaceId = int;
inline constexpr SurfaceId kNoSurface = -1;

enum class Pass { None, Room, Gui };
// The side a bar fills from.
enum class BarSide { Left = 0, Right = 1, Top = 2, Bottom = 3 };
enum class EffectSize { Small = 0, Medium = 1, Large = 2 };

struct Point {
  double x = 0, y = 0;
};

class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Wiring, done by the world when the renderer is set: the assets it draws and the log. The
  // fonts, draw state and sprite pixels of the renderer it replaces carry over.
  void attach(Assets& assets, Log& log, Renderer* previous = nullptr);
  SpriteBank& bank() { return shared_->bank; }
  Assets* assets() const { return assets_; }

  // --- the frame (the world calls these) ---
  // The backdrop drawn at the start of every room pass from now on (see Backdrop).
  void setBackdrop(const Backdrop& b) { backdrop_ = b; }
  const Backdrop& backdrop() const { return backdrop_; }
  void beginFrame(int backgroundColour);
  void beginRoomPass(const View& view, int roomW, int roomH);
  void beginGuiPass();
  void endFrame();
  Pass pass() const { return pass_; }
  // The view of the room pass (not enabled: the room drawn 1:1 into the port).
  const View& passView() const { return view_; }
  // Where a point of the current drawing space lands in the 1280x720 port (the view's angle
  // left out). While a surface is the target points are surface pixels and pass unchanged.
  Point toPort(double x, double y) const;

  // --- draw state ---
  void setColour(int c) { colour_ = c; }
  int colour() const { return colour_; }
  void setAlpha(double a) { alpha_ = a < 0 ? 0 : a > 1 ? 1 : a; }
  double alpha() const { return alpha_; }
  void setHAlign(HAlign h) { halign_ = h; }
  void setVAlign(VAlign v) { valign_ = v; }
  HAlign hAlign() const { return halign_; }
  VAlign vAlign() const { return valign_; }
  void setFont(FontId f) { font_ = f; }
  FontId font() const { return font_; }
  // Segments of a full circle (4..256); rings and round corners follow it.
  void setCirclePrecision(int segments);
  int circlePrecision() const { return precision_; }

  // --- fonts ---
  // A font from a glyph sprite and a UTF-8 glyph string (glyph n is frame n - 1). A sprite
  // without art gets the built-in pixel font's glyphs as its placeholder frames. An undeclared
  // sprite gives kNoFont and a log line; text drawn with kNoFont uses the built-in font.
  FontId addFont(std::string_view spriteName, std::string_view glyphs, bool proportional = true, int gap = 1);
  FontId addFont(SpriteId sprite, std::string_view glyphs, bool proportional = true, int gap = 1);
  const SpriteFont* fontData(FontId f) const;
  // The engine's own font: every character of the built-in pixel font, 6x10.
  FontId builtinFont();
  // Measures in the current font, unscaled: widest line; top of the first line to the bottom of
  // the last. The Ext forms wrap at `width` (< 0: no wrap) with lines `sep` apart (< 0: the font height).
  double textWidth(std::string_view text) { return textWidthExt(text, -1, -1); }
  double textHeight(std::string_view text) { return textHeightExt(text, -1, -1); }
  double textWidthExt(std::string_view text, double sep, double width);
  double textHeightExt(std::string_view text, double sep, double width);

  // --- sprites ---
  // A sprite by name; kNoSprite (and one log line per name) when none is declared.
  SpriteId sprite(std::string_view name);
  // Frame (rounded down, wrapping) of a sprite at (x, y) by its origin, scaled (a negative scale
  // mirrors about the origin), rotated about the origin, tinted and faded.
  void drawSprite(SpriteId s, double frame, double x, double y, double xscale = 1, double yscale = 1,
                  double angle = 0, int colour = kWhite, double alpha = 1);
  void drawSpriteExt(SpriteId s, double frame, double x, double y, double xscale, double yscale, double angle,
                     int colour, double alpha) {
    drawSprite(s, frame, x, y, xscale, yscale, angle, colour, alpha);
  }
  void drawSprite(std::string_view name, double frame, double x, double y, double xscale = 1, double yscale = 1,
                  double angle = 0, int colour = kWhite, double alpha = 1) {
    drawSprite(sprite(name), frame, x, y, xscale, yscale, angle, colour, alpha);
  }
  // Frame of a sprite stretched over the box with top-left (x, y), ignoring its origin.
  void drawSpriteStretched(SpriteId s, double frame, double x, double y, double w, double h, int colour = kWhite,
                           double alpha = 1);
  void drawSpriteStretched(std::string_view name, double frame, double x, double y, double w, double h,
                           int colour = kWhite, double alpha = 1) {
    drawSpriteStretched(sprite(name), frame, x, y, w, h, colour, alpha);
  }

  // --- shapes, in the draw colour and alpha ---
  // Corners inclusive: a filled rectangle from (0, 0) to (9, 9) covers 10 x 10 pixels.
  void drawRectangle(double x1, double y1, double x2, double y2, bool outline);
  void drawLine(double x1, double y1, double x2, double y2, double width = 1);
  void drawCircle(double x, double y, double r, bool outline);
  // Rounded corners of `radius` (< 0: a quarter of the shorter side, at most 8 px).
  void drawRoundRect(double x1, double y1, double x2, double y2, bool outline, double radius = -1);
  // A bar showing amount (0..100): the back in backColour, the fill shading from minColour (0)
  // to maxColour (100), growing from `side`, with an optional black border.
  void drawHealthbar(double x1, double y1, double x2, double y2, double amount, int backColour, int minColour,
                     int maxColour, BarSide side, bool showBack, bool showBorder);
  // A circular gauge round (cx, cy): `radius` to its outer edge, `thickness` inward, showing
  // value / fullScale of `span` degrees from `startAngle`, clockwise on screen when `clockwise`.
  void drawProgressRing(double cx, double cy, double radius, double thickness, double fullScale, double value,
                        double startAngle, double span, bool clockwise, int colour);

  // --- text, in the current font, colour, alpha and alignment; "\n" and "#" break lines ---
  void drawText(double x, double y, std::string_view text) { drawTextExtTransformed(x, y, text, -1, -1, 1, 1, 0); }
  void drawTextTransformed(double x, double y, std::string_view text, double xscale, double yscale, double angle) {
    drawTextExtTransformed(x, y, text, -1, -1, xscale, yscale, angle);
  }
  void drawTextExt(double x, double y, std::string_view text, double sep, double width) {
    drawTextExtTransformed(x, y, text, sep, width, 1, 1, 0);
  }
  // Wraps at `width` unscaled font pixels (< 0: no wrap) with lines `sep` unscaled pixels apart
  // (< 0: the font height), then scales and rotates the block about (x, y).
  void drawTextExtTransformed(double x, double y, std::string_view text, double sep, double width, double xscale,
                              double yscale, double angle);

  // --- offscreen surfaces ---
  SurfaceId createSurface(int w, int h);
  bool surfaceExists(SurfaceId s) const;
  int surfaceWidth(SurfaceId s) const;
  int surfaceHeight(SurfaceId s) const;
  void freeSurface(SurfaceId s);
  // Draws go into the surface (its own pixels, no view) until resetSurfaceTarget; targets nest.
  bool setSurfaceTarget(SurfaceId s);
  void resetSurfaceTarget();
  // Fills the current target (surface or pass) with a colour and alpha.
  void clearTarget(int colour, double alpha);
  void drawSurface(SurfaceId s, double x, double y) { drawSurfaceExt(s, x, y, 1, 1, 0, kWhite, 1); }
  // Top-left at (x, y); a negative scale mirrors the picture about that corner.
  void drawSurfaceExt(SurfaceId s, double x, double y, double xscale, double yscale, double angle, int colour,
                      double alpha);
  // Copies the picture of this frame so far, as it stands in the 1280x720 port, into the surface
  // (top-left aligned, clipped to the surface).
  void copyFrameToSurface(SurfaceId s);

  // --- effects and housekeeping ---
  // The built-in explosion: a short burst of puffs at (x, y) drawn over the next frames, above
  // every instance of the room or below them all.
  void explosion(double x, double y, EffectSize size, int colour, bool above);
  int effectCount() const { return static_cast<int>(effects_.size()); }
  // Asks the platform to drop unused texture memory: nothing to do on this engine.
  void flushTextures() { doFlush(); }

  // What text draws are given (public for the backends' helpers and tests).
  struct TextDraw {
    double x = 0, y = 0;
    std::string text;
    double sep = -1, width = -1, xscale = 1, yscale = 1, angle = 0;
    FontId font = kNoFont;
    int colour = kWhite;
    double alpha = 1;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
  };
  struct SpriteDraw {
    SpriteId sprite = kNoSprite;
    double frame = 0, x = 0, y = 0, xscale = 1, yscale = 1, angle = 0;
    int colour = kWhite;
    double alpha = 1;
    bool stretched = false;
    double w = 0, h = 0;  // stretched size
  };

 protected:
  // --- call-level hooks: the recording backend records these; the defaults break each call
  // down into the primitives below ---
  virtual void doSprite(const SpriteDraw& d);
  virtual void doRect(double x1, double y1, double x2, double y2, bool outline);
  virtual void doLine(double x1, double y1, double x2, double y2, double width);
  virtual void doCircle(double x, double y, double r, bool outline);
  virtual void doRoundRect(double x1, double y1, double x2, double y2, bool outline, double radius);
  virtual void doHealthbar(double x1, double y1, double x2, double y2, double amount, int backColour, int minColour,
                           int maxColour, BarSide side, bool showBack, bool showBorder);
  virtual void doProgressRing(double cx, double cy, double radius, double thickness, double fullScale, double value,
                              double startAngle, double span, bool clockwise, int colour);
  virtual void doText(const TextDraw& t);
  virtual void doSurface(SurfaceId s, double x, double y, double xscale, double yscale, double angle, int colour,
                         double alpha);
  virtual void doCopyFrame(SurfaceId /*s*/) {}
  virtual void doClear(int /*colour*/, double /*alpha*/) {}
  virtual void doExplosion(double /*x*/, double /*y*/, EffectSize /*size*/, int /*colour*/, bool /*above*/) {}
  virtual void doFlush() {}
  // Surfaces and targets: backends keep their own picture per surface id.
  virtual bool doCreateSurface(SurfaceId /*s*/, int /*w*/, int /*h*/) { return true; }
  virtual void doFreeSurface(SurfaceId /*s*/) {}
  virtual void doSetTarget(SurfaceId /*s*/) {}  // kNoSurface: back to the pass's own target
  // Passes.
  virtual void onBeginFrame(int /*background*/) {}
  virtual void onBeginRoomPass() {}
  virtual void onEndRoomPass() {}
  virtual void onBeginGuiPass() {}
  virtual void onEndFrame() {}

  // --- primitives, in the coordinates of the current target ---
  virtual void fillRectPrim(double /*x*/, double /*y*/, double /*w*/, double /*h*/, int /*colour*/, double /*alpha*/) {}
  virtual void linePrim(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/, int /*colour*/, double /*alpha*/) {}
  // Filled triangles, three points each.
  virtual void trianglesPrim(const std::vector<Point>& /*points*/, int /*colour*/, double /*alpha*/) {}
  // A frame of a sprite with the frame's pixel (ox, oy) at (x, y), scaled and rotated about it.
  virtual void blitPrim(SpriteId /*s*/, int /*frame*/, double /*x*/, double /*y*/, double /*xscale*/,
                        double /*yscale*/, double /*angle*/, int /*colour*/, double /*alpha*/, double /*ox*/,
                        double /*oy*/) {}
  virtual void blitSurfacePrim(SurfaceId /*s*/, double /*x*/, double /*y*/, double /*xscale*/, double /*yscale*/,
                               double /*angle*/, int /*colour*/, double /*alpha*/) {}

  // For backends.
  Log* log() const { return log_; }
  const SpriteFont* textFont(FontId f);  // f, or the built-in font when f is none
  int roomWidth() const { return roomW_; }
  int roomHeight() const { return roomH_; }
  int background() const { return background_; }
  // Whole frames of a sprite: the frame index drawn for a fractional, possibly negative frame.
  static int wrapFrame(double frame, int frames);

 private:
  struct Shared {
    SpriteBank bank;
    std::vector<SpriteFont> fonts;
    FontId builtin = kNoFont;
  };
  struct SurfaceInfo {
    bool exists = false;
    int w = 0, h = 0;
  };
  // One puff of an explosion: where it flies (a unit direction, screen y down), how far and how
  // big, drawn out once when the explosion starts so that every frame it is drawn costs no trig.
  struct Puff {
    double ux, uy, distShare, sizeShare;
  };
  static constexpr int kMaxPuffs = 14;
  struct Effect {
    double x, y;
    EffectSize size;
    int colour;
    bool above;
    int age, life;
    std::array<Puff, kMaxPuffs> puffs;
  };
  void drawEffects(bool above);
  void drawBackdrop();

  Assets* assets_ = nullptr;
  Log* log_ = nullptr;
  std::shared_ptr<Shared> shared_;
  std::unordered_set<std::string> unknownSprites_;

  int colour_ = kWhite;
  double alpha_ = 1;
  HAlign halign_ = HAlign::Left;
  VAlign valign_ = VAlign::Top;
  FontId font_ = kNoFont;
  int precision_ = 24;
  std::vector<Point> unitRing_;                // cos and sin round the circle at precision_
  std::vector<Point> circleRing_, circleTris_;  // scratch of doCircle

  Pass pass_ = Pass::None;
  View view_;
  int roomW_ = kPortWidth, roomH_ = kPortHeight, background_ = 0;
  Backdrop backdrop_;
  std::vector<SurfaceInfo> surfaces_;
  std::vector<SurfaceId> targets_;
  std::vector<Effect> effects_;
  std::uint32_t effectSerial_ = 1;
};

// Draws nothing; measures still work (fonts read the sprites' pixels).
class NullRenderer : public Renderer {
 protected:
  void doSprite(const SpriteDraw&) override {}
  void doRect(double, double, double, double, bool) override {}
  void doLine(double, double, double, double, double) override {}
  void doCircle(double, double, double, bool) override {}
  void doRoundRect(double, double, double, double, bool, double) override {}
  void doHealthbar(double, double, double, double, double, int, int, int, BarSide, bool, bool) override {}
  void doProgressRing(double, double, double, double, double, double, double, double, bool, int) override {}
  void doText(const TextDraw&) override {}
};

}  // namespace engine::gfx
