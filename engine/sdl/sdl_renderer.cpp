/*
 * Draws the game's frame through an SDL renderer: sprites, shapes and surfaces go into a
 * port-sized picture, which is then fitted into the window. A frame runs from onBeginFrame through
 * the room pass, which may go by way of a separate view texture, and the GUI pass to onEndFrame;
 * presenting is left to the caller. Drawing goes to the current target, and the offset set along
 * with it turns room coordinates into pixels. Sprites are uploaded when first needed, and with a
 * software renderer ready-made scaled, tinted or turned copies are kept and drawn instead.
 */
#include "engine/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/mathutil.h"

namespace engine::sdl {

using gfx::kPortHeight;
using gfx::kPortWidth;

namespace {
// Clamps to 0..1 first, as a value outside the range of Uint8 would not convert properly, then
// rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 u8(double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }
}  // namespace

// Borrows the SDL renderer and does not destroy it. The port texture may fail to be made, so code
// that reads or copies port_ tests it for null. software_ decides whether blitPrim tries the
// prepared copies first.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : r_(renderer) {
  port_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kPortWidth, kPortHeight);
  if (port_) SDL_SetTextureBlendMode(port_, SDL_BLENDMODE_BLEND);
  passTarget_ = port_;
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Needs the SDL renderer to be still alive. Null entries are expected among the frames, since
// textures() stores one for each frame whose texture could not be made.
SdlRenderer::~SdlRenderer() {
  for (auto& s : sprites_)
    for (SDL_Texture* t : s.frames)
      if (t) SDL_DestroyTexture(t);
  for (auto& [id, s] : surfaces_)
    if (s.tex) SDL_DestroyTexture(s.tex);
  for (auto& [k, v] : variants_)
    if (v.tex) SDL_DestroyTexture(v.tex);
  if (viewTex_) SDL_DestroyTexture(viewTex_);
  if (port_) SDL_DestroyTexture(port_);
}

// The smaller of the two ratios makes the whole port fit. An output of 1920 x 1200 gives min(1.5,
// 1.67) = 1.5, so a box of 1920 x 1080 at (0, 60). If the size query fails, the starting values
// give a box of the port's own size.
SDL_Rect SdlRenderer::letterbox() const {
  int w = kPortWidth, h = kPortHeight;
  SDL_GetRendererOutputSize(r_, &w, &h);
  const double scale = std::min(w / double(kPortWidth), h / double(kPortHeight));
  const int lw = static_cast<int>(kPortWidth * scale), lh = static_cast<int>(kPortHeight * scale);
  return SDL_Rect{(w - lw) / 2, (h - lh) / 2, lw, lh};
}

// Can be called while something else is being drawn into, since the target is put back afterwards.
// The result is one ARGB value per pixel, row by row with no padding.
bool SdlRenderer::readPort(std::vector<std::uint32_t>& out) {
  if (!port_) return false;
  SDL_Texture* keep = SDL_GetRenderTarget(r_);
  SDL_SetRenderTarget(r_, portTarget());
  out.assign(static_cast<std::size_t>(kPortWidth) * kPortHeight, 0);
  const bool ok =
      SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kPortWidth * 4) == 0;
  SDL_SetRenderTarget(r_, keep);
  return ok;
}

// Target and offset change together, because the primitives subtract the offset from every
// coordinate. Code that switches the SDL target for a moment and restores it can leave the offset
// alone.
void SdlRenderer::useTarget(SDL_Texture* t, double offX, double offY) {
  SDL_SetRenderTarget(r_, t);
  offX_ = offX;
  offY_ = offY;
}

void SdlRenderer::useColour(int colour, double alpha) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, static_cast<Uint8>(gfx::colourRed(colour)), static_cast<Uint8>(gfx::colourGreen(colour)),
                         static_cast<Uint8>(gfx::colourBlue(colour)), u8(alpha));
}

// ---------------------------------------------------------------- passes

void SdlRenderer::onBeginFrame(int /*background*/) {
  // Counts frames for drawVariant, which uses it to tell the copies needed in this frame from
  // older ones.
  ++frameNo_;
  // An output of the port's own size takes the frame directly: putting a finished port into it
  // would be one more full copy (and a clear) of 1280x720 pixels every frame for the same picture.
  int w = 0, h = 0;
  direct_ = present_ && SDL_GetRendererOutputSize(r_, &w, &h) == 0 && w == kPortWidth && h == kPortHeight;
  passTarget_ = portTarget();
  passOffX_ = passOffY_ = 0;
  useTarget(passTarget_, 0, 0);
  // The port still holds the last frame. The flag turns true once the port is cleared or a view is
  // laid into it, and until then the GUI pass and the frame's end know that a clear is due.
  portFresh_ = false;
}

void SdlRenderer::clearPort() {
  const int bg = background();
  SDL_Texture* keep = SDL_GetRenderTarget(r_);
  SDL_SetRenderTarget(r_, portTarget());
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, static_cast<Uint8>(gfx::colourRed(bg)), static_cast<Uint8>(gfx::colourGreen(bg)),
                         static_cast<Uint8>(gfx::colourBlue(bg)), 255);
  SDL_RenderClear(r_);
  SDL_SetRenderTarget(r_, keep);
  portFresh_ = true;
}

void SdlRenderer::onBeginRoomPass() {
  const View& v = passView();
  // A view that is switched off or smaller than one unit gets no texture of its own, and the room
  // is drawn straight into the port.
  viewActive_ = v.enabled && v.w >= 1 && v.h >= 1;
  // A view that fills the port unturned paints every pixel of it: no need to clear it first.
  const bool covers = viewActive_ && v.angle == 0 && v.portX <= 0 && v.portY <= 0 &&
                      v.portX + v.portW >= kPortWidth && v.portY + v.portH >= kPortHeight;
  if (!covers) clearPort();
  if (!viewActive_) {
    passTarget_ = portTarget();
    passOffX_ = passOffY_ = 0;
    useTarget(passTarget_, 0, 0);
    return;
  }
  const int w = static_cast<int>(std::lround(v.w)), h = static_cast<int>(std::lround(v.h));
  // The texture is kept from frame to frame and made anew only when the rounded view size changes.
  // After a failure it is null, so the next room pass with a view tries again.
  if (!viewTex_ || w != viewW_ || h != viewH_) {
    if (viewTex_) SDL_DestroyTexture(viewTex_);
    viewTex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    viewW_ = w;
    viewH_ = h;
    if (!viewTex_) {
      if (log()) log()->error("gfx.view_texture", std::string("GFX: no view texture: ") + SDL_GetError());
      viewActive_ = false;
      passTarget_ = portTarget();
      useTarget(passTarget_, 0, 0);
      return;
    }
  }
  passTarget_ = viewTex_;
  // The view's corner becomes the offset: with the view at x = 100, something at 130 in the room
  // lands at column 30 of the texture.
  passOffX_ = v.x;
  passOffY_ = v.y;
  useTarget(viewTex_, v.x, v.y);
  const int bg = background();
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, static_cast<Uint8>(gfx::colourRed(bg)), static_cast<Uint8>(gfx::colourGreen(bg)),
                         static_cast<Uint8>(gfx::colourBlue(bg)), 255);
  SDL_RenderClear(r_);
}

void SdlRenderer::onEndRoomPass() {
  if (!viewActive_) return;
  const View& v = passView();
  useTarget(portTarget(), 0, 0);
  // Copied without blending, so that the alpha left in the view texture by translucent drawing
  // cannot let the port's old content through. That content may be last frame's when the clear was
  // skipped.
  SDL_SetTextureBlendMode(viewTex_, SDL_BLENDMODE_NONE);
  const SDL_FRect dst{static_cast<float>(v.portX), static_cast<float>(v.portY), static_cast<float>(v.portW),
                      static_cast<float>(v.portH)};
  // The camera turns counterclockwise, so the picture turns clockwise on screen.
  if (v.angle == 0) SDL_RenderCopyF(r_, viewTex_, nullptr, &dst);
  else SDL_RenderCopyExF(r_, viewTex_, nullptr, &dst, v.angle, nullptr, SDL_FLIP_NONE);
  SDL_SetTextureBlendMode(viewTex_, SDL_BLENDMODE_BLEND);
  portFresh_ = true;
  // From here on the view's picture is part of the port, and doCopyFrame must not lay it in a
  // second time.
  viewActive_ = false;
  passTarget_ = portTarget();
  passOffX_ = passOffY_ = 0;
}

void SdlRenderer::onBeginGuiPass() {
  // Does something only when no room pass has filled the port in this frame; clearing later would
  // wipe the room.
  if (!portFresh_) clearPort();
  passTarget_ = portTarget();
  passOffX_ = passOffY_ = 0;
  useTarget(passTarget_, 0, 0);
}

// Leaves the finished frame in the output, ready to be presented and still readable for a
// screenshot. In direct mode the picture is there already, and going back to the output is all
// that is left.
void SdlRenderer::onEndFrame() {
  if (!portFresh_) clearPort();
  if (!present_ || !port_) return;
  if (direct_) {
    SDL_SetRenderTarget(r_, nullptr);
    return;
  }
  // Has to come before letterbox(): SDL reports the output size of the current target, which would
  // otherwise be the port and not the window.
  SDL_SetRenderTarget(r_, nullptr);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  // Black fills the bars beside or above the box, and covers what the previous frame left there.
  SDL_RenderClear(r_);
  const SDL_Rect box = letterbox();
  // Unblended, since pixels of the port with less than full alpha would otherwise darken against
  // the black.
  SDL_SetTextureBlendMode(port_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r_, port_, nullptr, &box);
  SDL_SetTextureBlendMode(port_, SDL_BLENDMODE_BLEND);
}

// ---------------------------------------------------------------- surfaces

bool SdlRenderer::doCreateSurface(gfx::SurfaceId s, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return false;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // A surface can be created in the middle of a pass, so the current target is put back after the
  // new texture is cleared. The clear is needed because a new target texture has no defined
  // content.
  SDL_Texture* keep = SDL_GetRenderTarget(r_);
  SDL_SetRenderTarget(r_, t);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
  SDL_SetRenderTarget(r_, keep);
  surfaces_[s] = Surface{t, w, h};
  return true;
}

void SdlRenderer::doFreeSurface(gfx::SurfaceId s) {
  auto it = surfaces_.find(s);
  if (it == surfaces_.end()) return;
  // A surface freed while it is the target sends drawing back to the pass, with the pass's own
  // offset, before its texture goes away.
  if (SDL_GetRenderTarget(r_) == it->second.tex) useTarget(passTarget_, passOffX_, passOffY_);
  SDL_DestroyTexture(it->second.tex);
  surfaces_.erase(it);
}

// No surface, or one that does not exist, means a return to the running pass. A surface is drawn
// into with offset 0, so coordinates count from its own top-left corner, whatever the view.
void SdlRenderer::doSetTarget(gfx::SurfaceId s) {
  auto it = surfaces_.find(s);
  if (s == gfx::kNoSurface || it == surfaces_.end()) useTarget(passTarget_, passOffX_, passOffY_);
  else useTarget(it->second.tex, 0, 0);
}

void SdlRenderer::doClear(int colour, double alpha) {
  // Without blending the given alpha is stored as it is, so a surface can be cleared to fully
  // transparent.
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, static_cast<Uint8>(gfx::colourRed(colour)), static_cast<Uint8>(gfx::colourGreen(colour)),
                         static_cast<Uint8>(gfx::colourBlue(colour)), u8(alpha));
  SDL_RenderClear(r_);
}

// Gives the surface the frame as drawn so far, at its original size and from the top-left corner.
// The part copied is the smaller of surface and port in each direction, and a larger surface keeps
// its old content beyond that.
void SdlRenderer::doCopyFrame(gfx::SurfaceId s) {
  auto it = surfaces_.find(s);
  if (it == surfaces_.end() || !port_) return;
  SDL_Texture* keep = SDL_GetRenderTarget(r_);
  const double keepX = offX_, keepY = offY_;
  SDL_Texture* dstTex = it->second.tex;
  if (dstTex == keep) return;  // a surface cannot take a copy while it is being drawn into
  SDL_SetRenderTarget(r_, dstTex);
  const int w = std::min(it->second.w, kPortWidth), h = std::min(it->second.h, kPortHeight);
  const SDL_Rect part{0, 0, w, h};
  // The port so far, then (during a room pass through a view) the view's picture laid into its
  // port rectangle as it will be at the end of the pass. A port that is the output itself is read
  // back: a renderer cannot copy from its output as from a texture.
  if (direct_) {
    copyPixels_.resize(static_cast<std::size_t>(w) * h);
    SDL_SetRenderTarget(r_, nullptr);
    if (SDL_RenderReadPixels(r_, &part, SDL_PIXELFORMAT_ARGB8888, copyPixels_.data(), w * 4) == 0)
      SDL_UpdateTexture(dstTex, &part, copyPixels_.data(), w * 4);
    SDL_SetRenderTarget(r_, dstTex);
  } else {
    SDL_SetTextureBlendMode(port_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, port_, &part, &part);
    SDL_SetTextureBlendMode(port_, SDL_BLENDMODE_BLEND);
  }
  // During a room pass the view's picture has not reached the port yet, so the copy would lack the
  // room without this. The way of laying it in must match onEndRoomPass.
  if (viewActive_ && pass() == gfx::Pass::Room) {
    const View& v = passView();
    const SDL_FRect dst{static_cast<float>(v.portX), static_cast<float>(v.portY), static_cast<float>(v.portW),
                        static_cast<float>(v.portH)};
    SDL_SetTextureBlendMode(viewTex_, SDL_BLENDMODE_NONE);
    if (v.angle == 0) SDL_RenderCopyF(r_, viewTex_, nullptr, &dst);
    else SDL_RenderCopyExF(r_, viewTex_, nullptr, &dst, v.angle, nullptr, SDL_FLIP_NONE);
    SDL_SetTextureBlendMode(viewTex_, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderTarget(r_, keep);
  offX_ = keepX;
  offY_ = keepY;
}

// ---------------------------------------------------------------- primitives

void SdlRenderer::fillRectPrim(double x, double y, double w, double h, int colour, double alpha) {
  if (w <= 0 || h <= 0) return;
  useColour(colour, alpha);
  const SDL_FRect r{static_cast<float>(x - offX_), static_cast<float>(y - offY_), static_cast<float>(w),
                    static_cast<float>(h)};
  SDL_RenderFillRectF(r_, &r);
}

void SdlRenderer::linePrim(double x1, double y1, double x2, double y2, int colour, double alpha) {
  useColour(colour, alpha);
  SDL_RenderDrawLineF(r_, static_cast<float>(x1 - offX_), static_cast<float>(y1 - offY_), static_cast<float>(x2 - offX_),
                      static_cast<float>(y2 - offY_));
}

void SdlRenderer::trianglesPrim(const std::vector<gfx::Point>& points, int colour, double alpha) {
  if (points.size() < 3) return;
  const SDL_Color c{static_cast<Uint8>(gfx::colourRed(colour)), static_cast<Uint8>(gfx::colourGreen(colour)),
                    static_cast<Uint8>(gfx::colourBlue(colour)), u8(alpha)};
  // Each three points make one triangle, and one or two left over are dropped: 7 points give 6
  // vertices. The buffer is a member so that its memory is reused from call to call.
  verts_.resize(points.size() - points.size() % 3);
  for (std::size_t i = 0; i < verts_.size(); ++i)
    verts_[i] = SDL_Vertex{{static_cast<float>(points[i].x - offX_), static_cast<float>(points[i].y - offY_)}, c, {0, 0}};
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
}

// Answers the sprite's textures, uploading them when the bank's image has another version than the
// one held. The pointer points into sprites_, and a later call with a higher sprite number may
// resize that vector, so it should not be kept.
SdlRenderer::SpriteTextures* SdlRenderer::textures(SpriteId s) {
  const gfx::SpriteImage* img = bank().image(s);
  if (!img || s < 0) return nullptr;
  if (static_cast<std::size_t>(s) >= sprites_.size()) sprites_.resize(static_cast<std::size_t>(s) + 1);
  SpriteTextures& t = sprites_[static_cast<std::size_t>(s)];
  if (t.version == img->version) return &t;
  for (SDL_Texture* old : t.frames)
    if (old) SDL_DestroyTexture(old);
  t.frames.clear();
  t.version = img->version;
  for (const gfx::Image& f : img->frames) {
    SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, f.width, f.height);
    if (tex) {
      SDL_UpdateTexture(tex, nullptr, f.pixels.data(), f.width * 4);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      // Art finer than its declared size is always drawn smaller: filtered, it reads evenly at
      // any scale. Pixel art at its own size keeps its hard pixels.
      if (img->scale > 1) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    // Stored even when null, so that frame numbers keep matching the bank's; drawTexture skips a
    // null texture.
    t.frames.push_back(tex);
    t.w = f.width;
    t.h = f.height;
  }
  return &t;
}

// Puts the point (ox, oy) of the unscaled picture at (x, y), then scales, mirrors and turns about
// it. A scale of 0 or an alpha of 0 or less draws nothing.
void SdlRenderer::drawTexture(SDL_Texture* tex, const SDL_Rect* src, int w, int h, double x, double y, double xscale,
                              double yscale, double angle, int colour, double alpha, double ox, double oy) {
  if (!tex || xscale == 0 || yscale == 0 || alpha <= 0) return;
  // Colour and alpha stay with the texture between draws, so both are set each time, even for
  // plain white at full strength.
  SDL_SetTextureColorMod(tex, static_cast<Uint8>(gfx::colourRed(colour)), static_cast<Uint8>(gfx::colourGreen(colour)),
                         static_cast<Uint8>(gfx::colourBlue(colour)));
  SDL_SetTextureAlphaMod(tex, u8(alpha));
  const double ax = std::fabs(xscale), ay = std::fabs(yscale);
  // Mirroring about the origin: in the flipped picture the origin sits at the far side.
  const double fox = xscale < 0 ? w - ox : ox, foy = yscale < 0 ? h - oy : oy;
  const SDL_FRect dst{static_cast<float>(x - offX_ - fox * ax), static_cast<float>(y - offY_ - foy * ay),
                      static_cast<float>(w * ax), static_cast<float>(h * ay)};
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  if (angle == 0 && flip == 0) {
    SDL_RenderCopyF(r_, tex, src, &dst);
    return;
  }
  const SDL_FPoint centre{static_cast<float>(fox * ax), static_cast<float>(foy * ay)};
  // The sign changes because angles here run counterclockwise while SDL turns clockwise.
  SDL_RenderCopyExF(r_, tex, src, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

std::size_t SdlRenderer::VariantHash::operator()(const VariantKey& k) const {
  std::size_t h = static_cast<std::size_t>(k.sprite) * 1000003u;
  // The two mirror flags sit in the low bits below the angle, so they cannot be mixed up with it:
  // 90 degrees mirrored in x gives 90 * 4 + 2 = 362.
  for (int v : {k.frame, k.colour, k.alpha, k.w, k.h, k.degrees * 4 + (k.flipX ? 2 : 0) + (k.flipY ? 1 : 0)})
    h = (h ^ static_cast<std::size_t>(v)) * 1099511628211ull;
  return h;
}

// Draws the sprite from a copy already scaled, mirrored, tinted and turned, so the software
// renderer is left with a plain copy. True means the draw is done, also when there is nothing to
// see; false sends blitPrim on to the ordinary textures.
bool SdlRenderer::drawVariant(SpriteId s, int frame, double x, double y, double xscale, double yscale, double angle,
                              int colour, double alpha, double ox, double oy) {
  // Colour, alpha and angle are brought to whole steps so that nearly equal draws share one copy.
  // An angle of -90 becomes 270, and 12.4 becomes 12.
  colour &= 0xFFFFFF;
  const int a8 = u8(alpha);
  const int degrees = ((static_cast<int>(std::lround(angle)) % 360) + 360) % 360;
  // An unchanged sprite needs no copy, as its own texture already holds the right pixels.
  if (xscale == 1 && yscale == 1 && colour == 0xFFFFFF && a8 == 255 && degrees == 0) return false;
  const gfx::SpriteImage* img = bank().image(s);
  if (!img || frame < 0 || static_cast<std::size_t>(frame) >= img->frames.size()) return false;
  const gfx::Image& src = img->frames[static_cast<std::size_t>(frame)];
  const int w = static_cast<int>(std::lround(src.width * std::fabs(xscale)));
  const int h = static_cast<int>(std::lround(src.height * std::fabs(yscale)));
  if (w <= 0 || h <= 0 || a8 == 0) return true;  // nothing to show
  // The limit is 1048576 pixels, so a copy of 1024 x 1024 is still kept and a larger one is not.
  if (static_cast<long long>(w) * h > (1 << 20)) return false;  // too big to keep: SDL draws it
  // At right angles sine and cosine are rounded to exactly 0, 1 or -1. A tiny remainder would blur
  // the box's edges and could shift which pixel is picked.
  const double c = degrees % 90 == 0 ? std::round(dcos(degrees)) : dcos(degrees);
  const double sn = degrees % 90 == 0 ? std::round(dsin(degrees)) : dsin(degrees);
  // Turning about the picture's top-left corner (counterclockwise on screen, y down): where its
  // corners go, and the box that holds them.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (double u : {0.0, static_cast<double>(w)})
    for (double v : {0.0, static_cast<double>(h)}) {
      // For a 20 x 10 picture at 90 degrees c is 0 and sn is 1, so the corners span x from 0 to 10
      // and y from -20 to 0: a box of 10 x 20 reaching up from the corner.
      const double px = u * c + v * sn, py = -u * sn + v * c;
      minX = std::min(minX, px), maxX = std::max(maxX, px);
      minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
  // Holds the size in pixels instead of the scale, so scales that round to the same size use the
  // same copy. Mirroring needs its own flags, since the size has lost the sign.
  const VariantKey key{s, frame, colour, a8, w, h, degrees, xscale < 0, yscale < 0};
  auto found = variants_.find(key);
  // A copy made from an older version of the art is thrown away, and its pixels leave the running
  // total, before a new one is made.
  if (found == variants_.end() || found->second.version != img->version) {
    if (found != variants_.end()) {
      SDL_DestroyTexture(found->second.tex);
      variantPixels_ -= static_cast<std::size_t>(found->second.w) * found->second.h;
      variants_.erase(found);
    }
    // Scale (to the nearest pixel, or smoothly for finer art) and mirror; tint and fade.
    const double cr = gfx::colourRed(colour) / 255.0, cg = gfx::colourGreen(colour) / 255.0,
                 cb = gfx::colourBlue(colour) / 255.0, ca = a8 / 255.0;
    const gfx::Image smooth = img->scale > 1 ? gfx::areaScaled(src, w, h) : gfx::Image();
    gfx::Image scaled(w, h);
    for (int j = 0; j < h; ++j) {
      // Samples at the middle of each target pixel. Going from 2 rows to 4, the rows 0 to 3 read
      // at 0.25, 0.75, 1.25 and 1.75, which picks source rows 0, 0, 1 and 1.
      const int sv = std::min(src.height - 1, static_cast<int>((j + 0.5) * src.height / h));
      const int vy = yscale < 0 ? src.height - 1 - sv : sv;
      for (int i = 0; i < w; ++i) {
        const int su = std::min(src.width - 1, static_cast<int>((i + 0.5) * src.width / w));
        // The smooth picture already has the target size and is read by target position; without
        // one its width is 0 and the source is read at the sampled position.
        std::uint32_t p = smooth.width ? smooth.at(xscale < 0 ? w - 1 - i : i, yscale < 0 ? h - 1 - j : j)
                                       : src.at(xscale < 0 ? src.width - 1 - su : su, vy);
        if ((p >> 24) && (colour != 0xFFFFFF || a8 != 255))
          p = (static_cast<std::uint32_t>((p >> 24) * ca + 0.5) << 24) |
              (static_cast<std::uint32_t>(((p >> 16) & 0xFF) * cr + 0.5) << 16) |
              (static_cast<std::uint32_t>(((p >> 8) & 0xFF) * cg + 0.5) << 8) |
              static_cast<std::uint32_t>((p & 0xFF) * cb + 0.5);
        scaled.set(i, j, p);
      }
    }
    // Turn: each pixel of the turned box takes the picture's pixel under its centre.
    gfx::Image out;
    if (degrees == 0) {
      out = std::move(scaled);
    } else {
      // The small amount taken off keeps rounding noise from adding a row or column: a width of
      // 10.0000000001 stays 10 instead of becoming 11.
      out = gfx::Image(static_cast<int>(std::ceil(maxX - minX - 1e-9)), static_cast<int>(std::ceil(maxY - minY - 1e-9)));
      for (int j = 0; j < out.height; ++j)
        for (int i = 0; i < out.width; ++i) {
          const double px = minX + i + 0.5, py = minY + j + 0.5;
          // The rotation above run backwards, from the turned box to the unturned picture. Going
          // from target to source gives each pixel one lookup and leaves no holes; centres outside
          // the picture are skipped.
          const double u = px * c - py * sn, v = px * sn + py * c;
          if (u >= 0 && v >= 0 && u < w && v < h) out.set(i, j, scaled.at(static_cast<int>(u), static_cast<int>(v)));
        }
    }
    Variant made;
    made.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, out.width, out.height);
    if (!made.tex) return false;
    SDL_UpdateTexture(made.tex, nullptr, out.pixels.data(), out.width * 4);
    SDL_SetTextureBlendMode(made.tex, SDL_BLENDMODE_BLEND);
    made.w = out.width;
    made.h = out.height;
    made.version = img->version;
    // Keep the copies within a budget: those not used this frame go first.
    if (variantPixels_ > (std::size_t{16} << 20)) {
      for (auto it = variants_.begin(); it != variants_.end();) {
        if (it->second.lastUsed < frameNo_) {
          variantPixels_ -= static_cast<std::size_t>(it->second.w) * it->second.h;
          SDL_DestroyTexture(it->second.tex);
          it = variants_.erase(it);
        } else {
          ++it;
        }
      }
    }
    variantPixels_ += static_cast<std::size_t>(made.w) * made.h;
    found = variants_.emplace(key, made).first;
  }
  Variant& use = found->second;
  use.lastUsed = frameNo_;
  // The picture's top-left corner sits off the origin by the scaled, mirrored origin; it turns
  // about the origin with the rest.
  const double fox = xscale < 0 ? src.width - ox : ox, foy = yscale < 0 ? src.height - oy : oy;
  const double tx = -fox * std::fabs(xscale), ty = -foy * std::fabs(yscale);
  // With ox = 4, oy = 0, no scaling and 90 degrees, (tx, ty) = (-4, 0) becomes (0, 4). Adding minX
  // and minY then gives the top-left corner of the turned box.
  const double cx = tx * c + ty * sn, cy = -tx * sn + ty * c;
  // Rounded to whole pixels and drawn at the copy's own size, so SDL has nothing left to scale.
  const SDL_Rect dst{static_cast<int>(std::floor(x - offX_ + cx + minX + 0.5)),
                     static_cast<int>(std::floor(y - offY_ + cy + minY + 0.5)), use.w, use.h};
  SDL_RenderCopy(r_, use.tex, nullptr, &dst);
  return true;
}

void SdlRenderer::blitPrim(SpriteId s, int frame, double x, double y, double xscale, double yscale, double angle,
                           int colour, double alpha, double ox, double oy) {
  if (alpha <= 0) return;
  // The copies are a gain for the software renderer alone; an accelerated one scales, tints and
  // turns while drawing.
  if (software_ && drawVariant(s, frame, x, y, xscale, yscale, angle, colour, alpha, ox, oy)) return;
  SpriteTextures* t = textures(s);
  if (!t || frame < 0 || static_cast<std::size_t>(frame) >= t->frames.size()) return;
  drawTexture(t->frames[static_cast<std::size_t>(frame)], nullptr, t->w, t->h, x, y, xscale, yscale, angle, colour,
              alpha, ox, oy);
}

void SdlRenderer::blitSurfacePrim(gfx::SurfaceId s, double x, double y, double xscale, double yscale, double angle,
                                  int colour, double alpha) {
  auto it = surfaces_.find(s);
  // A surface cannot be drawn into itself, so that case is skipped along with unknown surfaces.
  if (it == surfaces_.end() || it->second.tex == SDL_GetRenderTarget(r_)) return;
  drawTexture(it->second.tex, nullptr, it->second.w, it->second.h, x, y, xscale, yscale, angle, colour, alpha, 0, 0);
}

// ---------------------------------------------------------------- art

gfx::SpriteBank::Loader imageLoader() {
  return [](const std::string& path, gfx::Image& out, std::string& error) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
      error = IMG_GetError();
      return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) {
      error = SDL_GetError();
      return false;
    }
    out = gfx::Image(s->w, s->h);
    SDL_LockSurface(s);
    // Copied row by row because an SDL surface may pad its rows: pitch can be more than width * 4,
    // while the image's pixels lie without gaps.
    for (int y = 0; y < s->h; ++y)
      std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * s->w,
                  static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                  static_cast<std::size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
  };
}

}  // namespace engine::sdl
