#pragma once
// The SDL2 drawing backend. A frame is drawn into a 1280x720 port: the room pass into a texture
// of view 0's size (or straight into the port when the view is off), which is then laid into the
// view's port rectangle, scaled and turned by the view's angle; the interface layer is drawn over
// it. An output of the port's size (a window at its first size) is the port itself; otherwise the
// port is a texture, finally put letterboxed into the renderer's output (a window, or the surface
// of a software renderer).
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/gfx/renderer.h"

namespace engine::sdl {

class SdlRenderer : public gfx::Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;
  bool ok() const { return port_ != nullptr; }
  SDL_Renderer* sdl() const { return r_; }
  // Whether endFrame puts the port into the output (off for offscreen drawing).
  void setPresentToOutput(bool on) { present_ = on; }
  // Where the port lands in the output: the largest 16:9 rectangle, centred.
  SDL_Rect letterbox() const;
  SDL_Texture* portTexture() const { return port_; }
  // The port's pixels (0xAARRGGBB, 1280x720) as they stand now.
  bool readPort(std::vector<std::uint32_t>& out);

 protected:
  void doCopyFrame(gfx::SurfaceId s) override;
  void doClear(int colour, double alpha) override;
  bool doCreateSurface(gfx::SurfaceId s, int w, int h) override;
  void doFreeSurface(gfx::SurfaceId s) override;
  void doSetTarget(gfx::SurfaceId s) override;
  void onBeginFrame(int background) override;
  void onBeginRoomPass() override;
  void onEndRoomPass() override;
  void onBeginGuiPass() override;
  void onEndFrame() override;
  void fillRectPrim(double x, double y, double w, double h, int colour, double alpha) override;
  void linePrim(double x1, double y1, double x2, double y2, int colour, double alpha) override;
  void trianglesPrim(const std::vector<gfx::Point>& points, int colour, double alpha) override;
  void blitPrim(SpriteId s, int frame, double x, double y, double xscale, double yscale, double angle, int colour,
                double alpha, double ox, double oy) override;
  void blitSurfacePrim(gfx::SurfaceId s, double x, double y, double xscale, double yscale, double angle, int colour,
                       double alpha) override;

 private:
  struct SpriteTextures {
    std::uint32_t version = 0;
    int w = 0, h = 0;
    std::vector<SDL_Texture*> frames;
  };
  struct Surface {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };
  // Software renderers pay dearly for scaled, mirrored, tinted, faded and turned copies; such
  // sprite draws use a kept copy of the frame already transformed (turned to the whole degree),
  // copied 1:1.
  struct VariantKey {
    SpriteId sprite;
    int frame, colour, alpha, w, h, degrees;
    bool flipX, flipY;
    bool operator==(const VariantKey&) const = default;
  };
  struct VariantHash {
    std::size_t operator()(const VariantKey& k) const;
  };
  struct Variant {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    std::uint32_t version = 0;
    std::uint64_t lastUsed = 0;
  };
  bool drawVariant(SpriteId s, int frame, double x, double y, double xscale, double yscale, double angle, int colour,
                   double alpha, double ox, double oy);
  SpriteTextures* textures(SpriteId s);
  void drawTexture(SDL_Texture* tex, const SDL_Rect* src, int w, int h, double x, double y, double xscale,
                   double yscale, double angle, int colour, double alpha, double ox, double oy);
  void useColour(int colour, double alpha);
  void useTarget(SDL_Texture* t, double offX, double offY);

  SDL_Renderer* r_;
  SDL_Texture* port_ = nullptr;
  SDL_Texture* viewTex_ = nullptr;
  int viewW_ = 0, viewH_ = 0;
  bool viewActive_ = false;
  bool present_ = true;
  SDL_Texture* passTarget_ = nullptr;
  double passOffX_ = 0, passOffY_ = 0;
  double offX_ = 0, offY_ = 0;
  std::vector<SpriteTextures> sprites_;
  std::unordered_map<gfx::SurfaceId, Surface> surfaces_;
  std::vector<SDL_Vertex> verts_;
  bool software_ = false;
  bool portFresh_ = false;  // the port holds nothing of the last frame
  // Whether the output itself serves as the port this frame (it is the port's size and the
  // frame is presented), so the port texture is skipped.
  bool direct_ = false;
  std::vector<std::uint32_t> copyPixels_;  // the output read back for a frame copy
  SDL_Texture* portTarget() const { return direct_ ? nullptr : port_; }
  void clearPort();
  std::unordered_map<VariantKey, Variant, VariantHash> variants_;
  std::size_t variantPixels_ = 0;
  std::uint64_t frameNo_ = 0;
};

// Reads PNG (and the other formats SDL2_image knows) for the sprite bank.
gfx::SpriteBank::Loader imageLoader();

}  // namespace engine::sdl
