#pragma once
// The shop gallery: a screen of the main-menu room that shows the single-player characters as a
// grid of tiles under the heading "SHOP", with a button back to the menu. It stands in for the
// menu's screen builder while open; its tiles choose and buy nothing.
#include <string>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

// The name part of single-player character `id`'s sprite names ("T5N", "Harlo", ...); "" for an
// id outside the roster. Every call writes the answer as an info line of the log.
std::string Scr_GetCharacterName(engine::World& w, int id);

class Obj_ShopButtons : public engine::Instance {
 public:
  static constexpr double kCharScale = 4;  // tile scale
  static constexpr double kSep = 26;       // gap between tiles, both ways
  static constexpr int kTilesPerRow = 10;
  static constexpr int kMaxTiles = 40;

  void onCreate() override;
  // The heading, in room space.
  void onDraw() override;
  // User event 1: fills the widget with a tile per character and the way back.
  void BuildShopGallery();
};

}  // namespace quorvel
