#pragma once
// The content manifests: every sprite (name, frames, size, origin, mask) and every sound the game
// names, read into the world's assets. A malformed manifest is reported entry by entry in the log
// (file, entry and field named); good entries still load, so the game still starts.
#include <string>

#include "engine/base/assets.h"
#include "engine/base/log.h"

namespace engine::gfx {

// Reads a sprite manifest:
// {"sprites":[{"name":"sBlock","frames":1,"width":32,"height":32,"xorig":0,"yorig":0,
//   "mask":"box|none|triangle|disc","slope":"bottom-left|bottom-right|top-left|top-right",
//   "bbox":[l,t,r,b],"frameBoxes":[[l,t,r,b],null,...],"shape":"box|triangle|disc|outline",
//   "file":"sBlock.png","artScale":1,"speed":1}, ...]}
// "artScale" N says the art's frames are N times the declared width and height (finer detail,
// drawn smoothly at the declared size); the sprite's size, origin and mask stay in declared pixels.
// Only name, width and height are required. Answers the number of problems found (0: clean).
int loadSpriteManifest(Assets& assets, const std::string& path, Log& log);
int loadSpriteManifestText(Assets& assets, const std::string& text, const std::string& fileLabel, Log& log);

// Reads a sound manifest: {"sounds":[{"name":"S_Jump","file":"jump.wav","length":15,"music":false}]}
int loadSoundManifest(Assets& assets, const std::string& path, Log& log);
int loadSoundManifestText(Assets& assets, const std::string& text, const std::string& fileLabel, Log& log);

}  // namespace engine::gfx
