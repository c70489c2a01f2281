// Renders the glyph art of the two sprite fonts from an outline font, at kScale times the fonts'
// logical 6 x 10 cell, as PNG strips (frame n = glyph n of the font's glyph string):
//   make_font_art <outline font> <proportional outline font> <output folder>
// Each glyph's ink is fitted across exactly the columns that the built-in pixel font inks for that
// character, so every advance, and so every layout, stays what it is with the pixel font; the
// outline supplies the shapes, drawn with smooth edges so that any drawing scale reads evenly.
// Vertically one mapping serves the whole font: the cap height over the pixel font's seven capital
// rows, accents above them, descenders folded into its one descender row.
// The first outline font (a monospaced bold face, whose letters are drawn for narrow cells) gives
// most glyphs; the second (a proportional bold face) gives those one or two columns wide, where
// the monospaced face's serifs would fill the column.
#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/gfx/pixel_font.h"
#include "engine/gfx/utf8.h"
#include "game/core/font_glyphs.h"

namespace {

namespace pf = engine::gfx::pixelfont;

constexpr int kScale = 4;                   // art pixels per logical pixel
constexpr int kCellW = pf::kCellWidth * kScale, kCellH = pf::kCellHeight * kScale;
constexpr int kBaseline = 9 * kScale;       // art row of the baseline (the top of the descender row)
constexpr int kCapTop = 2 * kScale;         // art row of the capitals' top
constexpr int kSourcePx = 320;              // outline rendering size, for smooth downsampling
constexpr int kSub = 8;                     // samples per art pixel along each axis

struct Face {
  FT_Face face = nullptr;
  double cap = 0, descender = 0;  // source pixels above and below the baseline
};

struct Bitmap {
  int w = 0, h = 0, top = 0, left = 0;  // top: rows above the baseline
  std::vector<std::uint8_t> px;
  std::uint8_t at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : px[std::size_t(y) * w + x]; }
};

bool render(const Face& f, char32_t c, Bitmap& out) {
  const FT_UInt index = FT_Get_Char_Index(f.face, c);
  if (index == 0 || FT_Load_Glyph(f.face, index, FT_LOAD_RENDER) != 0) return false;
  const FT_Bitmap& b = f.face->glyph->bitmap;
  out.w = static_cast<int>(b.width);
  out.h = static_cast<int>(b.rows);
  out.top = f.face->glyph->bitmap_top;
  out.left = f.face->glyph->bitmap_left;
  out.px.assign(std::size_t(out.w) * out.h, 0);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.px[std::size_t(y) * out.w + x] = b.buffer[y * b.pitch + x];
  return true;
}

bool openFace(FT_Library lib, const char* path, Face& f) {
  if (FT_New_Face(lib, path, 0, &f.face) != 0 || FT_Set_Pixel_Sizes(f.face, 0, kSourcePx) != 0) {
    std::fprintf(stderr, "%s: not an outline font that FreeType reads\n", path);
    return false;
  }
  Bitmap h, p;
  if (!render(f, U'H', h) || !render(f, U'p', p)) {
    std::fprintf(stderr, "%s: has no H or p to measure\n", path);
    return false;
  }
  f.cap = h.top;
  f.descender = p.h - p.top;
  return true;
}

// The columns the pixel font inks for c, as [first, last]; false when it has no glyph.
bool pixelColumns(char32_t c, int& first, int& last) {
  pf::Rows rows;
  if (!pf::glyph(c, rows)) return false;
  first = pf::kCellWidth;
  last = -1;
  for (auto r : rows)
    for (int x = 0; x < pf::kCellWidth; ++x)
      if (r & (1u << x)) first = std::min(first, x), last = std::max(last, x);
  return last >= 0;
}

// The glyph of c drawn into frame (white, ink in the alpha), fitted to the pixel font's columns.
bool drawGlyph(const Face& face, char32_t c, std::vector<std::uint32_t>& strip, int stripW, int frame) {
  int first = 0, last = -1;
  if (!pixelColumns(c, first, last)) return false;
  Bitmap g;
  if (!render(face, c, g)) return false;
  // The ink's columns in the rendering (faint fringes left out).
  int inkL = g.w, inkR = -1;
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      if (g.at(x, y) >= 48) inkL = std::min(inkL, x), inkR = std::max(inkR, x);
  if (inkR < inkL) return false;
  const double dstL = first * kScale, dstR = (last + 1) * kScale;
  const double xPerArt = (inkR + 1 - inkL) / (dstR - dstL);
  const double upPerArt = face.cap / (kBaseline - kCapTop), downPerArt = face.descender / (kCellH - kBaseline);
  for (int j = 0; j < kCellH; ++j)
    for (int i = static_cast<int>(dstL); i < static_cast<int>(dstR); ++i) {
      int sum = 0;
      for (int sj = 0; sj < kSub; ++sj)
        for (int si = 0; si < kSub; ++si) {
          const double ax = i + (si + 0.5) / kSub, ay = j + (sj + 0.5) / kSub;
          const double sx = inkL + (ax - dstL) * xPerArt;
          // Height above the baseline in source pixels; below it the descender is folded in.
          const double up = ay <= kBaseline ? (kBaseline - ay) * upPerArt : -(ay - kBaseline) * downPerArt;
          const double sy = g.top - up;
          sum += g.at(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy)));
        }
      const int a = std::clamp(static_cast<int>(std::lround(sum / double(kSub * kSub))), 0, 255);
      strip[std::size_t(j) * stripW + frame * kCellW + i] = (std::uint32_t(a) << 24) | 0xFFFFFFu;
    }
  return true;
}

bool writeStrip(const Face& mono, const Face& prop, std::string_view glyphsUtf8, const std::string& path) {
  const std::u32string glyphs = engine::gfx::decodeUtf8(glyphsUtf8);
  const int frames = static_cast<int>(glyphs.size());
  const int stripW = frames * kCellW;
  // Blank pixels are white with no ink, so smooth scaling never darkens an edge.
  std::vector<std::uint32_t> strip(std::size_t(stripW) * kCellH, 0x00FFFFFFu);
  int problems = 0;
  for (int n = 0; n < frames; ++n) {
    int first = 0, last = -1;
    const bool narrow = pixelColumns(glyphs[n], first, last) && last - first < 2;
    if (!drawGlyph(narrow ? prop : mono, glyphs[n], strip, stripW, n) &&
        !drawGlyph(narrow ? mono : prop, glyphs[n], strip, stripW, n)) {
      std::fprintf(stderr, "%s: glyph %d (U+%04X) could not be drawn\n", path.c_str(), n + 1, unsigned(glyphs[n]));
      ++problems;
    }
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(strip.data(), stripW, kCellH, 32, stripW * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  const bool saved = s && IMG_SavePNG(s, path.c_str()) == 0;
  if (!saved) std::fprintf(stderr, "%s: not written: %s\n", path.c_str(), SDL_GetError());
  if (s) SDL_FreeSurface(s);
  if (saved) std::printf("%s: %d glyphs, %d x %d\n", path.c_str(), frames, stripW, kCellH);
  return saved && problems == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <monospaced outline font> <proportional outline font> <output folder>\n", argv[0]);
    return 2;
  }
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    std::fprintf(stderr, "FreeType did not start\n");
    return 1;
  }
  Face mono, prop;
  if (!openFace(lib, argv[1], mono) || !openFace(lib, argv[2], prop)) return 1;
  const std::string dir = argv[3];
  bool ok = writeStrip(mono, prop, quorvel::kFontDefaultGlyphs, dir + "/Spr_Font_Default.png");
  ok = writeStrip(mono, prop, quorvel::kFontMainMenuGlyphs, dir + "/Spr_Font_MainMenu.png") && ok;
  FT_Done_Face(mono.face);
  FT_Done_Face(prop.face);
  FT_Done_FreeType(lib);
  return ok ? 0 : 1;
}
