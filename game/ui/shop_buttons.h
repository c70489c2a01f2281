#pragma once
// The shop gallery: a screen of the main menu that shows the single-player characters as tiles
// and takes the place of the menu's selector while it is open (opened and closed by the shop
// actions). Until the gallery itself is built this stand-in only marks that it is open: the
// widget then lets the gallery's back button keep its own size among the tiles.
#include "engine/core/instance.h"

namespace quorvel {

class Obj_ShopButtons : public engine::Instance {};

}  // namespace quorvel
