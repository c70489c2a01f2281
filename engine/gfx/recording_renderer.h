#pragma once
// A renderer for tests: it draws nothing and records every call of the current (or last) frame
// with its arguments, the draw state it used and where its first point lands in the port.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/renderer.h"

namespace engine::gfx {

struct DrawCall {
  // "frame", "room", "gui", "end" (the pass marks), "sprite", "stretched", "rect", "line",
  // "circle", "roundrect", "healthbar", "ring", "text", "surface", "copyframe", "clear", "target",
  // "explosion", "flush".
  std::string op;
  Pass pass = Pass::None;
  SurfaceId target = kNoSurface;  // the surface drawn into, kNoSurface for the frame
  double x = 0, y = 0;            // the call's first point
  Point port;                     // that point in the port
  std::vector<double> args;       // the call's other numbers, in the order of its parameters
  SpriteId sprite = kNoSprite;
  std::string name;  // sprite name of sprite calls
  std::string text;  // text of text calls
  FontId font = kNoFont;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  int colour = kWhite;
  double alpha = 1;
  bool outline = false;
  SurfaceId surface = kNoSurface;  // the surface a surface call names
};

class RecordingRenderer : public Renderer {
 public:
  // The calls since the last beginFrame (also the calls made outside any frame).
  const std::vector<DrawCall>& calls() const { return calls_; }
  std::vector<const DrawCall*> find(std::string_view op) const;
  // Texts drawn this frame, in order.
  std::vector<std::string> texts() const;
  // What a surface holds: the frame copied into it and the calls drawn into it since.
  const std::vector<DrawCall>& surfaceContent(SurfaceId s) const;
  int framesDrawn() const { return frames_; }
  void clear() { calls_.clear(); }

 protected:
  void doSprite(const SpriteDraw& d) override;
  void doRect(double x1, double y1, double x2, double y2, bool outline) override;
  void doLine(double x1, double y1, double x2, double y2, double width) override;
  void doCircle(double x, double y, double r, bool outline) override;
  void doRoundRect(double x1, double y1, double x2, double y2, bool outline, double radius) override;
  void doHealthbar(double x1, double y1, double x2, double y2, double amount, int backColour, int minColour,
                   int maxColour, BarSide side, bool showBack, bool showBorder) override;
  void doProgressRing(double cx, double cy, double radius, double thickness, double fullScale, double value,
                      double startAngle, double span, bool clockwise, int colour) override;
  void doText(const TextDraw& t) override;
  void doSurface(SurfaceId s, double x, double y, double xscale, double yscale, double angle, int colour,
                 double alpha) override;
  void doCopyFrame(SurfaceId s) override;
  void doClear(int colour, double alpha) override;
  void doExplosion(double x, double y, EffectSize size, int colour, bool above) override;
  void doFlush() override;
  void doSetTarget(SurfaceId s) override;
  void doFreeSurface(SurfaceId s) override { content_.erase(s); }
  void onBeginFrame(int background) override;
  void onBeginRoomPass() override;
  void onBeginGuiPass() override;
  void onEndFrame() override;

 private:
  DrawCall& add(std::string op, double x = 0, double y = 0);
  std::vector<DrawCall> calls_;
  std::map<SurfaceId, std::vector<DrawCall>> content_;
  SurfaceId current_ = kNoSurface;
  int frames_ = 0;
};

}  // namespace engine::gfx
