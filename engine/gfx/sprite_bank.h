#pragma once
// The pixels of every declared sprite: its art strip when it has one (frames side by side, each
// of the declared size), otherwise a generated placeholder. Built on first use and kept; the
// SDL backend makes textures from these images, the other backends only measure them (fonts).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/assets.h"
#include "engine/base/log.h"
#include "engine/gfx/image.h"

namespace engine::gfx {

struct SpriteImage {
  std::vector<Image> frames;  // one per declared frame, each of the declared size
  bool fromArt = false;       // false: generated placeholder (or glyphs)
  int scale = 1;              // frame pixels per declared pixel (the manifest's artScale for art)
  std::uint32_t version = 0;  // changes whenever the pixels are rebuilt
};

class SpriteBank {
 public:
  // Reads a picture file into an image; answers false with a reason. The SDL layer installs one
  // (PNG through SDL2_image); without it every sprite is a placeholder.
  using Loader = std::function<bool(const std::string& path, Image& out, std::string& error)>;

  void attach(const Assets* assets, Log* log) {
    assets_ = assets;
    log_ = log;
  }
  void setLoader(Loader l) {
    loader_ = std::move(l);
    invalidateAll();
  }
  // The folder that the manifest's "file" names are relative to.
  void setArtDir(std::string dir) {
    artDir_ = std::move(dir);
    invalidateAll();
  }

  // The sprite's pixels, built on first use; nullptr for an unknown sprite.
  const SpriteImage* image(SpriteId id);
  // Marks a font's glyph sprite: while it has no art its placeholder frames are the built-in
  // pixel font's glyphs of these characters (frame n is glyph n).
  void setGlyphs(SpriteId id, std::u32string glyphs);
  // A one-frame sprite from a picture file outside the content (a downloaded preview), sized
  // from the picture, with its origin at (xorig, yorig) and the pixels exactly as read (no colour
  // made transparent). The file is read now, through the loader; without a loader, or when the
  // file is not a picture that the loader reads, the answer is kNoSprite with a log line.
  // `assets` must be the ones the bank is attached to.
  SpriteId addFromFile(Assets& assets, const std::string& path, double xorig = 0, double yorig = 0);
  // Deletes a sprite made by addFromFile, with its pixels. Any other sprite is content that
  // others draw too: it is left as it is and the answer is false.
  bool removeFileSprite(Assets& assets, SpriteId id);
  // Drops the built pixels of one sprite or of all (the manifest or art changed).
  void invalidate(SpriteId id);
  void invalidateAll();

 private:
  struct Entry {
    bool built = false;
    SpriteImage img;
    std::u32string glyphs;
    bool hasGlyphs = false;
  };
  Entry* entry(SpriteId id);
  void build(SpriteId id, Entry& e);
  bool loadArt(const SpriteDef& d, SpriteImage& out);

  const Assets* assets_ = nullptr;
  Log* log_ = nullptr;
  Loader loader_;
  std::string artDir_;
  std::vector<Entry> entries_;
  std::uint32_t nextVersion_ = 1;
  int nextFileSprite_ = 1;  // names the sprites made by addFromFile
};

}  // namespace engine::gfx
