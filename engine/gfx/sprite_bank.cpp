/*
 * Turns sprite ids into pixel images on demand, holding one entry per id in a vector indexed by
 * that id. image() is the way to the pixels: it finds the entry and, when its built flag is off,
 * has build() cut the art into frames or generate placeholders. Changing glyphs or invalidating
 * only switches that flag off, so the work waits for the next image() call. Sprites made from
 * loose picture files start out already built.
 */
#include "engine/gfx/sprite_bank.h"

#include <algorithm>

#include "engine/gfx/placeholder.h"

namespace engine::gfx {

// Growing the vector can move every entry, so a pointer from here or from image() may dangle once
// a higher id is looked up.
SpriteBank::Entry* SpriteBank::entry(SpriteId id) {
  if (!assets_ || !assets_->spriteDef(id)) return nullptr;
  if (static_cast<std::size_t>(id) >= entries_.size()) entries_.resize(static_cast<std::size_t>(id) + 1);
  return &entries_[static_cast<std::size_t>(id)];
}

const SpriteImage* SpriteBank::image(SpriteId id) {
  Entry* e = entry(id);
  if (!e) return nullptr;
  if (!e->built) build(id, *e);
  return &e->img;
}

void SpriteBank::setGlyphs(SpriteId id, std::u32string glyphs) {
  Entry* e = entry(id);
  if (!e) return;
  // Stored beside the image, not in it, so the glyphs survive rebuilds; build() turns to them only
  // when loadArt() fails.
  e->glyphs = std::move(glyphs);
  e->hasGlyphs = true;
  e->built = false;
}

void SpriteBank::invalidate(SpriteId id) {
  if (Entry* e = entry(id)) e->built = false;
}

void SpriteBank::invalidateAll() {
  for (Entry& e : entries_) e.built = false;
}

SpriteId SpriteBank::addFromFile(Assets& assets, const std::string& path, double xorig, double yorig) {
  Image picture;
  std::string error;
  // A non-empty error is the failure signal below, so a loader that fails without giving a reason
  // gets one here.
  if (!loader_) error = "no picture loader";
  else if (!loader_(path, picture, error)) { if (error.empty()) error = "not readable"; }
  else if (picture.width <= 0 || picture.height <= 0) error = "an empty picture";
  if (!error.empty()) {
    if (log_) log_->warning("gfx.picture_unreadable", "ENGINE: picture " + path + " not loaded as a sprite (" + error + ")");
    return kNoSprite;
  }
  SpriteDef d;
  // Brackets keep these names apart from every declared sprite's.
  d.name = "<picture " + std::to_string(nextFileSprite_++) + ">";
  d.width = picture.width;
  d.height = picture.height;
  d.xorig = xorig;
  d.yorig = yorig;
  d.file = path;
  d.externalFile = true;
  const SpriteId id = assets.addSprite(std::move(d));
  if (Entry* e = entry(id)) {
    // The picture just read is the sprite's pixels; it is read again only if the bank is
    // invalidated.
    e->img = SpriteImage{};
    e->img.frames.push_back(std::move(picture));
    e->img.fromArt = true;
    e->img.version = nextVersion_++;
    e->built = true;
  }
  return id;
}

bool SpriteBank::removeFileSprite(Assets& assets, SpriteId id) {
  const SpriteDef* d = assets.spriteDef(id);
  if (!d || !d->externalFile) return false;
  // Resetting the slot instead of erasing it keeps the other ids matched to their indexes.
  if (static_cast<std::size_t>(id) < entries_.size()) entries_[static_cast<std::size_t>(id)] = Entry{};
  return assets.removeSprite(id);
}

bool SpriteBank::loadArt(const SpriteDef& d, SpriteImage& out) {
  if (d.file.empty() || !loader_) return false;
  const std::string path = artDir_.empty() || d.externalFile ? d.file : artDir_ + "/" + d.file;
  Image strip;
  std::string error;
  if (!loader_(path, strip, error)) {
    if (log_) log_->warning("content.art_unreadable", "CONTENT: sprite " + d.name + ": art " + path + " not loaded (" + error + "); drawn as a placeholder");
    return false;
  }
  // Frames stand side by side; a strip too small for its declared frames is refused whole, so
  // a sprite never shows half art and half garbage.
  const int n = d.externalFile ? 1 : std::max(1, d.artScale);
  // Size of one frame in art pixels: a 16x16 sprite with artScale 2 and 4 frames needs a strip of
  // at least 128x32, and its frame 2 is cut from x = 64.
  const int fw = d.width * n, fh = d.height * n;
  if (strip.width < fw * d.frames || strip.height < fh) {
    if (log_)
      log_->warning("content.art_size", "CONTENT: sprite " + d.name + ": art " + path + " is " + std::to_string(strip.width) + "x" +
                  std::to_string(strip.height) + ", smaller than " + std::to_string(d.frames) + " frames of " +
                  std::to_string(fw) + "x" + std::to_string(fh) + "; drawn as a placeholder");
    return false;
  }
  out.frames.clear();
  for (int f = 0; f < d.frames; ++f) out.frames.push_back(strip.crop(f * fw, 0, fw, fh));
  out.fromArt = true;
  out.scale = n;
  return true;
}

// Ends as built even when the art fails, so a bad file is tried and logged once per invalidation,
// not on every image() call. The new version number tells holders of older pixels that they were
// rebuilt.
void SpriteBank::build(SpriteId id, Entry& e) {
  const SpriteDef& d = *assets_->spriteDef(id);
  e.img = SpriteImage{};
  if (!loadArt(d, e.img)) {
    e.img.fromArt = false;
    for (int f = 0; f < d.frames; ++f) {
      if (e.hasGlyphs)
        e.img.frames.push_back(static_cast<std::size_t>(f) < e.glyphs.size()
                                   ? glyphFrame(e.glyphs[static_cast<std::size_t>(f)], d.width, d.height)
                                   : Image(d.width, d.height));
      else
        e.img.frames.push_back(placeholderFrame(d, f));
    }
  }
  e.img.version = nextVersion_++;
  e.built = true;
}

}  // namespace engine::gfx
