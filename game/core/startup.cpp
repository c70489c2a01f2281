#include "game/core/startup.h"

namespace quorvel {

// Stand-ins until the start-up is built.
void Obj_GameInit::onCreate() {}
void Obj_LanguagePick::onCreate() {}
void Obj_Mesg_GameFirstTime::onCreate() {}
void Obj_Mesg_GameFirstTime::onDraw() {}
void Scr_WelcomeDecision(engine::World&) {}

}  // namespace quorvel
