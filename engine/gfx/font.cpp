/*
 * Measures text and places its glyphs from per-character metrics that the constructor reads once
 * out of the glyph sprite's frames. width, height and layout start from lines, so the same text
 * and maxWidth break at the same places whether measured or placed. lineWidth and layout each walk
 * a line with their own pen; the two must advance it by the same rules, or centred and
 * right-aligned text shifts. The text methods change no member, so they can be called in any order
 * once the font is built.
 */
#include "engine/gfx/font.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/utf8.h"

namespace engine::gfx {

namespace {
bool isBreak(char32_t c) { return c == U'\n' || c == U'#'; }
}  // namespace

SpriteFont::SpriteFont(SpriteId sprite, const SpriteImage& img, int frameW, int frameH, std::u32string glyphs,
                       bool proportional, int gap)
    : sprite_(sprite), height_(frameH), gap_(gap), artScale_(std::max(1, img.scale)) {
  // The gap is already inside space_: a proportional frame 7 wide with gap 1 gives (7 + 1) / 2 + 1
  // = 5.
  space_ = proportional ? (frameW + 1) / 2 + gap : frameW + gap;
  const int scale = artScale_;
  const int frames = static_cast<int>(img.frames.size());
  for (std::size_t n = 0; n < glyphs.size(); ++n) {
    const int frame = static_cast<int>(n);
    if (frame >= frames) {
      ++missing_;
      continue;
    }
    Glyph g;
    g.frame = frame;
    if (proportional) {
      int first = 0, last = -1;
      if (img.frames[n].opaqueColumns(first, last)) {
        // Finer art: every font pixel column that holds any of the ink counts whole.
        g.left = first / scale;
        // Adding scale before dividing rounds the right edge up to a whole font pixel: at scale 4,
        // ink in columns 5 to 10 gives left 1 and width 14 / 4 - 1 = 2.
        g.width = (last + scale) / scale - g.left;
      } else {
        g.left = 0;
        // The pen adds the gap after every glyph, so it is taken out of space_ here to avoid
        // counting it twice.
        g.width = std::max(0, space_ - gap);  // a blank glyph is as wide as a space
      }
    } else {
      g.width = frameW;
    }
    glyphs_.emplace(glyphs[n], g);  // the first of repeated characters wins
  }
}

const Glyph* SpriteFont::glyph(char32_t c) const {
  auto it = glyphs_.find(c);
  return it == glyphs_.end() ? nullptr : &it->second;
}

// The gap after a final glyph is taken back, so two glyphs 5 wide with gap 1 measure 11, not 12. A
// trailing space keeps its whole advance, and a character without a glyph changes neither the pen
// nor the flag.
double SpriteFont::lineWidth(std::u32string_view line) const {
  double pen = 0;
  bool endsWithGlyph = false;
  for (char32_t c : line) {
    if (c == U' ') {
      pen += space_;
      endsWithGlyph = false;
    } else if (const Glyph* g = glyph(c)) {
      pen += g->width + gap_;
      endsWithGlyph = true;
    }
  }
  return endsWithGlyph ? pen - gap_ : pen;
}

std::vector<std::u32string> SpriteFont::lines(std::string_view text, double maxWidth) const {
  std::vector<std::u32string> out;
  const std::u32string all = decodeUtf8(text);
  std::size_t start = 0;
  // The body runs at least once, so empty text gives one empty line, and "a#" gives "a" and then
  // an empty line.
  while (true) {
    std::size_t end = start;
    while (end < all.size() && !isBreak(all[end])) ++end;
    std::u32string_view para(all.data() + start, end - start);
    if (maxWidth < 0 || lineWidth(para) <= maxWidth) {
      out.emplace_back(para);
    } else {
      // Greedy by words: a word joins the line (with the spaces before it) while the line fits.
      std::u32string line;
      std::size_t i = 0;
      bool lineHasWord = false;
      while (i < para.size()) {
        std::size_t ws = i;
        while (i < para.size() && para[i] == U' ') ++i;
        std::size_t wb = i;
        while (i < para.size() && para[i] != U' ') ++i;
        std::u32string_view spaces = para.substr(ws, wb - ws), word = para.substr(wb, i - wb);
        // The first word is taken without measuring, which keeps leading spaces and lets an
        // overlong word through instead of wrapping forever.
        if (!lineHasWord) {
          line.append(spaces);
          line.append(word);
          lineHasWord = !word.empty();
          continue;
        }
        std::u32string candidate = line;
        candidate.append(spaces);
        candidate.append(word);
        // An empty word means only trailing spaces remain; they stay on this line even past
        // maxWidth, so they never open a line of their own.
        if (lineWidth(candidate) <= maxWidth || word.empty()) {
          line = std::move(candidate);
        } else {
          out.push_back(std::move(line));
          line = std::u32string(word);  // the spaces at a wrap are dropped
        }
      }
      out.push_back(std::move(line));
    }
    if (end >= all.size()) break;
    start = end + 1;
  }
  return out;
}

double SpriteFont::width(std::string_view text, double maxWidth) const {
  double w = 0;
  for (const auto& l : lines(text, maxWidth)) w = std::max(w, lineWidth(l));
  return w;
}

double SpriteFont::height(std::string_view text, double sep, double maxWidth) const {
  const double step = sep < 0 ? height_ : sep;
  const auto n = static_cast<double>(lines(text, maxWidth).size());
  // lines never answers an empty list, so empty text is one height_ tall; three lines with sep 10
  // and height 8 make 2 * 10 + 8 = 28.
  return (n - 1) * step + height_;
}

void SpriteFont::layout(std::string_view text, double sep, double maxWidth, HAlign h, VAlign v,
                        std::vector<PlacedGlyph>& out) const {
  out.clear();
  const double step = sep < 0 ? height_ : sep;
  const auto ls = lines(text, maxWidth);
  const double blockH = (static_cast<double>(ls.size()) - 1) * step + height_;
  double y0 = 0;
  if (v == VAlign::Middle) y0 = -std::round(blockH / 2);
  else if (v == VAlign::Bottom) y0 = -blockH;
  for (std::size_t li = 0; li < ls.size(); ++li) {
    const double lw = lineWidth(ls[li]);
    // Whole-pixel line starts keep centred pixel text crisp.
    double pen = h == HAlign::Left ? 0 : h == HAlign::Centre ? -std::round(lw / 2) : -lw;
    const double y = y0 + static_cast<double>(li) * step;
    for (char32_t c : ls[li]) {
      if (c == U' ') {
        pen += space_;
        continue;
      }
      const Glyph* g = glyph(c);
      // Skipped without moving the pen, just as lineWidth measures it.
      if (!g) continue;
      out.push_back(PlacedGlyph{g->frame, pen, y, g->left});
      pen += g->width + gap_;
    }
  }
}

}  // namespace engine::gfx
