#include "game/ui/button_sys.h"

namespace quorvel {

// Stand-ins until the widget is built.
void Scr_ButtonSys_Reset(engine::World&, int, int, double, int, int, int, int, int, int, int, int, int) {}
void Scr_ButtonSys_AddButton(engine::World&, int, double, double, double, double, int, int, int, ButtonContent, int,
                             engine::Value) {}
void Scr_ButtonSys_Clear(engine::World&) {}
void Scr_DrawTextFit(engine::World&, double, double, double, double, double, std::string_view, int, double, double,
                     double) {}

}  // namespace quorvel
