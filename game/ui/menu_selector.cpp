#include "game/ui/menu_selector.h"

namespace quorvel {

// Stand-in until the main-menu screens exist.
void Obj_MenuSelector::BuildMenuScreen() {}

}  // namespace quorvel
