#pragma once
// What the executable shows until the game's start-up exists: the demo room from its map file,
// with a panel on the interface layer that draws every declared sprite (placeholders while there
// is no art), a line of text in each of the game's two fonts and the drawing primitives, and
// plays a sound on a key press.
#include <string>

#include "engine/core/world.h"

namespace quorvel {

// Loads the content manifests and the room files from contentDir, declares what the panel needs
// and the manifests lack, and puts the panel into Room_Demo.
void setUpDemo(engine::World& world, const std::string& contentDir);

}  // namespace quorvel
