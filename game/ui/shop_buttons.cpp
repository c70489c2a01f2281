/*
 * Fills the widget with a grid of character tiles and a back button. Creation builds the gallery
 * once; the tile size comes from one sprite, the number of tiles from the global "Characters", and
 * each tile carries its character's id as its param.
 */
#include "game/ui/shop_buttons.h"

#include <algorithm>

#include "game/core/text.h"
#include "game/platformer/characters.h"
#include "game/ui/menu_drawing.h"
#include "game/ui/menu_screens.h"

namespace quorvel {

std::string Scr_GetCharacterName(engine::World& w, int id) {
  std::string name;
  if (id >= 0 && id < static_cast<int>(kOnePlayerCharacters.size()))
    name = std::string(kOnePlayerCharacters[static_cast<std::size_t>(id)].name);
  w.log().info(name);
  return name;
}

void Obj_ShopButtons::onCreate() { BuildShopGallery(); }

void Obj_ShopButtons::BuildShopGallery() {
  engine::World& w = world();
  ButtonScreen s;
  s.style = pickerButtonStyle(w);

  // Every tile is as large as the robot's idle sprite is wide, both ways.
  const engine::SpriteDef* robot = w.assets().spriteDef(w.assets().sprite(std::string(kSprIdlePrefix) + "T5N"));
  const double sprDim = robot ? robot->width : 0;
  const double tile = kCharScale * sprDim;
  // The pitch runs from one tile to the next: a sprite 32 wide gives a tile of 128 and a pitch of
  // 26 + 192 = 218. Without the sprite the tile is 0 and the pitch 26.
  const double pitch = kSep + tile * 1.5;

  const int characters = std::clamp(static_cast<int>(w.globals().numberOr("Characters", 0)), 0, kMaxTiles);
  for (int i = 0; i < characters; ++i) {
    // Tile 13 lands in column 3 of row 1.
    const int col = i % kTilesPerRow, row = i / kTilesPerRow;
    ButtonRow b;
    b.x = 35 + tile + col * pitch;
    b.y = 100 + tile + row * pitch;
    b.xscale = b.yscale = kCharScale;
    b.column = col;
    b.row = row;
    b.kind = kButtonSprite;
    b.content = ButtonContent::image(std::string(kSprIdlePrefix) + Scr_GetCharacterName(w, i), 0);
    b.action = Action_None;
    b.param = double(i);
    s.rows.push_back(std::move(b));
  }

  ButtonRow back;
  back.x = 640;
  back.y = kMenuYStart + 10 * (menuFontHeightW(w) + 44);
  back.xscale = back.yscale = kMenuButtonScale;
  back.column = 0;
  // The row after the last row of tiles: 10 characters give 1, 11 give 2, and an empty gallery
  // gives 0.
  back.row = characters == 0 ? 0 : (characters - 1) / kTilesPerRow + 1;
  back.kind = kButtonText;
  back.content = ButtonContent::label(Scr_Trans_Menu_Buttons(w, 11));
  back.action = Action_ShopBack;
  back.keepsOwnSize = true;  // its label beside the tiles, not a tile's size
  s.rows.push_back(std::move(back));

  applyButtonScreen(w, s);
}

void Obj_ShopButtons::onDraw() { drawShopHeading(world()); }

}  // namespace quorvel
