#pragma once
// Start-up: Obj_GameInit (the cold start and the re-entry from the settings), the language
// picker and the welcome message.
//
// Owner of the implementation: the start-up work; these declarations fix what the button
// actions call.
#include "engine/core/instance.h"

namespace quorvel {

class Obj_GameInit : public engine::Instance {
 public:
  void onCreate() override;
};

class Obj_LanguagePick : public engine::Instance {
 public:
  void onCreate() override;
};

class Obj_Mesg_GameFirstTime : public engine::Instance {
 public:
  void onCreate() override;
  void onDraw() override;
};

// The welcome decision: with the welcome flag 0, creates Obj_God and (except on Android) goes to
// Room_Menu; with it 1, opens the welcome message.
void Scr_WelcomeDecision(engine::World& w);

}  // namespace quorvel
