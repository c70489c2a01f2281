/*
 * Stores declarations in vectors indexed by id, with maps from name to id. Adding a known name
 * overwrites its entry in place, so ids already handed out stay good. Removing a sprite blanks its
 * entry without shifting the others, and spriteRemoved_ must stay as long as sprites_ because
 * lookups by id read both.
 */
#include "engine/base/assets.h"

namespace engine {

PixelBox SpriteDef::maskBox(int frame) const {
  if (!frameBoxes.empty()) {
    int n = static_cast<int>(frameBoxes.size());
    // Wraps negative frames too: with 4 boxes, frame -1 gives 3 and frame 5 gives 1.
    int f = ((frame % n) + n) % n;
    return frameBoxes[static_cast<std::size_t>(f)];
  }
  // Edges are inclusive, so a sprite 16 pixels wide spans 0 to 15.
  if (box.empty()) return PixelBox{0, 0, width - 1, height - 1};
  return box;
}

SpriteId Assets::addSprite(SpriteDef def) {
  auto it = spriteByName_.find(def.name);
  if (it != spriteByName_.end()) {
    sprites_[static_cast<std::size_t>(it->second)] = std::move(def);
    return it->second;
  }
  SpriteId id = static_cast<SpriteId>(sprites_.size());
  // The name is copied into the map before the move below empties def.
  spriteByName_.emplace(def.name, id);
  sprites_.push_back(std::move(def));
  spriteRemoved_.push_back(false);
  return id;
}

bool Assets::removeSprite(SpriteId id) {
  if (!spriteDef(id)) return false;
  const auto i = static_cast<std::size_t>(id);
  // Needs the stored name, so it runs before the entry is blanked. Adding the name again later
  // gives a new id.
  spriteByName_.erase(sprites_[i].name);
  sprites_[i] = SpriteDef{};
  spriteRemoved_[i] = true;
  return true;
}

SoundId Assets::addSound(SoundDef def) {
  auto it = soundByName_.find(def.name);
  if (it != soundByName_.end()) {
    sounds_[static_cast<std::size_t>(it->second)] = std::move(def);
    return it->second;
  }
  SoundId id = static_cast<SoundId>(sounds_.size());
  soundByName_.emplace(def.name, id);
  sounds_.push_back(std::move(def));
  return id;
}

SpriteId Assets::sprite(std::string_view name) const {
  auto it = spriteByName_.find(std::string(name));
  return it == spriteByName_.end() ? kNoSprite : it->second;
}

SoundId Assets::sound(std::string_view name) const {
  auto it = soundByName_.find(std::string(name));
  return it == soundByName_.end() ? kNoSound : it->second;
}

// The pointer leads into the vector, so a later addSprite() that reallocates leaves it dangling.
const SpriteDef* Assets::spriteDef(SpriteId id) const {
  const auto i = static_cast<std::size_t>(id);
  return id >= 0 && i < sprites_.size() && !spriteRemoved_[i] ? &sprites_[i] : nullptr;
}
SpriteDef* Assets::spriteDefMut(SpriteId id) {
  const auto i = static_cast<std::size_t>(id);
  return id >= 0 && i < sprites_.size() && !spriteRemoved_[i] ? &sprites_[i] : nullptr;
}
const SoundDef* Assets::soundDef(SoundId id) const {
  return id >= 0 && static_cast<std::size_t>(id) < sounds_.size() ? &sounds_[static_cast<std::size_t>(id)] : nullptr;
}
const std::string& Assets::spriteName(SpriteId id) const {
  // Static, so the reference returned for an unknown id outlives the call.
  static const std::string kNone = "<none>";
  const SpriteDef* d = spriteDef(id);
  return d ? d->name : kNone;
}
const std::string& Assets::soundName(SoundId id) const {
  static const std::string kNone = "<none>";
  const SoundDef* d = soundDef(id);
  return d ? d->name : kNone;
}

}  // namespace engine
