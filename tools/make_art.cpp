// Draws the game's sprite art in code and writes it where the game reads it:
//   make_art [--content DIR] [--sheet FILE]
// (defaults: the source tree's content/ and docs/art-sheet.png). For every sprite of
// DIR/sprites/sprites.json it draws each declared frame at the declared size and writes the
// frames side by side as DIR/sprites/art/<name>.png, sets the entry's "file" to that strip, and
// removes strips of sprites that no longer have art. A sprite without art must be one of the
// declared placeholders; the fonts keep their own art. Last it writes a contact sheet of every
// strip, each under its name. The output depends on nothing but the manifest: the tests run the
// tool in a scratch folder and compare every file with what is committed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/assets.h"
#include "engine/base/log.h"
#include "engine/gfx/image.h"
#include "engine/gfx/manifest.h"
#include "engine/gfx/placeholder.h"
#include "tools/art/sprites.h"
#include "tools/png.h"

namespace {

namespace fs = std::filesystem;
using engine::gfx::Image;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  return static_cast<bool>(out << bytes) && static_cast<bool>(out.flush());
}

// The manifest with each named entry's "file" set to its strip (entries stand one a line).
std::string withFiles(const std::string& text, const std::map<std::string, std::string>& files) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    const std::size_t at = line.find("{\"name\":\"");
    if (at != std::string::npos) {
      const std::size_t from = at + 9, to = line.find('"', from);
      const auto f = files.find(line.substr(from, to - from));
      if (f != files.end()) {
        const std::size_t old = line.find(",\"file\":\"");
        if (old != std::string::npos) line.erase(old, line.find('"', old + 9) + 1 - old);
        const std::size_t close = line.rfind('}');
        line.insert(close, ",\"file\":\"" + f->second + "\"");
      }
    }
    out += line + "\n";
  }
  return out;
}

void blit(Image& dst, const Image& src, int x0, int y0, int scale) {
  for (int y = 0; y < src.height * scale; ++y)
    for (int x = 0; x < src.width * scale; ++x) {
      const std::uint32_t p = src.at(x / scale, y / scale);
      const std::uint32_t a = p >> 24;
      if (a == 0) continue;
      const std::uint32_t q = dst.at(x0 + x, y0 + y);
      auto ch = [&](int s) {
        return ((((p >> s) & 0xFFu) * a + ((q >> s) & 0xFFu) * (255 - a)) / 255) << s;
      };
      dst.set(x0 + x, y0 + y, 0xFF000000u | ch(16) | ch(8) | ch(0));
    }
}

void label(Image& dst, const std::string& text, int x0, int y0) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Image g = engine::gfx::glyphFrame(static_cast<char32_t>(text[i]), 6, 10);
    blit(dst, g, x0 + static_cast<int>(i) * 6, y0, 1);
  }
}

// Every strip under its name, in manifest order, rows filled left to right; small sprites
// doubled so their pixels can be read.
Image contactSheet(const std::vector<std::pair<std::string, Image>>& strips) {
  constexpr int kWidth = 1280, kGap = 8, kLabel = 12;
  struct Cell {
    int x, y, scale;
  };
  std::vector<Cell> cells;
  int x = kGap, y = kGap, rowH = 0;
  for (const auto& [name, img] : strips) {
    const int scale = img.height <= 48 && img.width * 2 <= kWidth - 2 * kGap ? 2 : 1;
    const int w = std::max(static_cast<int>(name.size()) * 6, std::min(img.width * scale, kWidth - 2 * kGap));
    const int h = kLabel + img.height * scale;
    if (x + w > kWidth - kGap && x > kGap) x = kGap, y += rowH + kGap, rowH = 0;
    cells.push_back({x, y, scale});
    x += w + kGap;
    rowH = std::max(rowH, h);
  }
  Image sheet(kWidth, y + rowH + kGap, 0xFF2A3040u);
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const auto& [name, img] = strips[i];
    const Cell& c = cells[i];
    label(sheet, name, c.x, c.y);
    sheet.fillRect(c.x, c.y + kLabel, std::min(img.width * c.scale, kWidth - c.x), img.height * c.scale, 0xFF1A1E28u);
    blit(sheet, img, c.x, c.y + kLabel, c.scale);
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path content = fs::path(QUORVEL_SOURCE_DIR) / "content";
  fs::path sheetFile = fs::path(QUORVEL_SOURCE_DIR) / "docs" / "art-sheet.png";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--content") content = argv[i + 1];
    else if (a == "--sheet") sheetFile = argv[i + 1];
    else {
      std::fprintf(stderr, "usage: make_art [--content DIR] [--sheet FILE]\n");
      return 2;
    }
  }
  if (argc % 2 == 0) {
    std::fprintf(stderr, "usage: make_art [--content DIR] [--sheet FILE]\n");
    return 2;
  }
  const fs::path manifest = content / "sprites" / "sprites.json";
  engine::Assets assets;
  engine::Log log;
  if (engine::gfx::loadSpriteManifest(assets, manifest.string(), log) > 0) {
    std::fprintf(stderr, "make_art: %s has problems\n", manifest.string().c_str());
    return 1;
  }
  const fs::path artDir = content / "sprites" / "art";
  fs::create_directories(artDir);
  std::map<std::string, std::string> files;
  std::vector<std::pair<std::string, Image>> strips;
  int problems = 0;
  for (std::size_t id = 0; id < assets.spriteCount(); ++id) {
    const engine::SpriteDef* d = assets.spriteDef(static_cast<engine::SpriteId>(id));
    if (!d || quorvel::art::isFont(d->name)) continue;
    Image strip(d->width * d->frames, d->height);
    bool drawn = true;
    for (int f = 0; f < d->frames && drawn; ++f) {
      quorvel::art::Canvas c(d->width, d->height);
      drawn = quorvel::art::drawFrame(*d, f, c);
      for (int y = 0; y < d->height; ++y)
        for (int x = 0; x < d->width; ++x) strip.set(f * d->width + x, y, c.at(x, y));
    }
    if (!drawn) {
      const bool declared = std::any_of(std::begin(quorvel::art::kPlaceholderSprites), std::end(quorvel::art::kPlaceholderSprites),
                                        [&](const auto& p) { return d->name == p.name; });
      if (!declared) {
        std::fprintf(stderr, "make_art: %s has no art and is no declared placeholder\n", d->name.c_str());
        ++problems;
      }
      continue;
    }
    const std::string file = "art/" + d->name + ".png";
    if (!writeFile(content / "sprites" / file, quorvel::tools::encodePng(strip))) {
      std::fprintf(stderr, "make_art: cannot write %s\n", file.c_str());
      return 1;
    }
    files[d->name] = file;
    strips.emplace_back(d->name, std::move(strip));
  }
  // Strips of sprites that are gone or lost their art.
  for (const auto& e : fs::directory_iterator(artDir))
    if (e.path().extension() == ".png" && !files.count(e.path().stem().string())) fs::remove(e.path());
  const std::string text = readText(manifest), updated = withFiles(text, files);
  if (updated != text && !writeFile(manifest, updated)) {
    std::fprintf(stderr, "make_art: cannot write %s\n", manifest.string().c_str());
    return 1;
  }
  if (!sheetFile.parent_path().empty()) fs::create_directories(sheetFile.parent_path());
  if (!writeFile(sheetFile, quorvel::tools::encodePng(contactSheet(strips)))) {
    std::fprintf(stderr, "make_art: cannot write %s\n", sheetFile.string().c_str());
    return 1;
  }
  std::printf("make_art: %zu strips in %s, contact sheet %s\n", strips.size(), artDir.string().c_str(),
              sheetFile.string().c_str());
  return problems == 0 ? 0 : 1;
}
