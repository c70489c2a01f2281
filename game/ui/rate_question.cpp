/*
 * Asks the player to rate the game, with a message and three answer buttons. onCreate resets the
 * widget before adding the answers, then silences the room; onDraw writes only the message. The
 * answers' effects lie in the handlers bound to their action codes, so those must be registered
 * for the buttons to work.
 */
#include "game/ui/rate_question.h"

#include "engine/audio/audio.h"
#include "engine/gfx/renderer.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/text.h"
#include "game/ui/button_actions.h"
#include "game/ui/button_sys.h"

namespace quorvel {

void Obj_Mesg_RateQuestion::onCreate() {
  engine::World& w = world();
  Scr_ButtonSys_Reset(w, messageButtonStyle(w));
  const struct {
    double y;
    int label;
    ButtonAction action;
  } answers[] = {{510, -6, Action_RateNotNow}, {580, -7, Action_RateNever}, {650, -8, Action_RateYes}};
  // The loop number serves as both button index and row, so the answers run 0 to 2 from top to
  // bottom in column 0.
  for (int i = 0; i < 3; ++i)
    Scr_ButtonSys_AddButton(w, i, 640, answers[i].y, 3, 3, 0, i, kButtonText,
                            ButtonContent::label(Scr_Trans_Menu_Buttons(w, answers[i].label)), answers[i].action, -1.0);
  w.audio().stopAll();
  if (auto* god = w.first<Obj_God>()) god->CurrentMusic = engine::kNoSound;
}

void Obj_Mesg_RateQuestion::onDraw() {
  engine::World& w = world();
  engine::gfx::Renderer& g = w.gfx();
  g.setColour(kMenuWhite);
  g.setHAlign(engine::gfx::HAlign::Left);
  g.setVAlign(engine::gfx::VAlign::Top);
  // The text starts 20 px in, so a wrap 40 px short of the room's width leaves 20 px on the right
  // too.
  Scr_DrawTextFit(w, 20, 20, w.roomWidth(), 0, 40, Scr_Trans_Menu_Descriptions(w, kMessageTextId),
                  globals(w).Font_MainMenu, 1, 1.3, 1.3);
}

void registerRateQuestion(engine::World& w) { w.kinds().add<Obj_Mesg_RateQuestion>("Obj_Mesg_RateQuestion"); }

}  // namespace quorvel
