/*
 * Turns a section number into a menu screen: build() measures the row step, asks for that
 * section's buttons and hands them to the widget. onCreate prepares the room first and then goes
 * through BuildMenuScreen, which reads the section from the session.
 */
#include "game/ui/menu_selector.h"

#include "game/core/music.h"
#include "game/core/session.h"
#include "game/ui/menu_drawing.h"
#include "game/ui/menu_screens.h"
#include "game/ui/shop_buttons.h"

namespace quorvel {

void Obj_MenuSelector::onCreate() {
  engine::World& w = world();
  w.view().angle = 0;
  stopPadVibration(w);
  // The menus' music, except over the settings opened from a paused level, whose music waits.
  const GameSession* game = session(w);
  if (!game || game->InLevel == 0) playMenuMusic(w);
  BuildMenuScreen();
}

void Obj_MenuSelector::BuildMenuScreen() {
  const GameSession* game = session(world());
  if (!game) return;
  build(game->MenuSection);
}

// These pass a fixed section, so unlike BuildMenuScreen they need no session and do not look at
// MenuSection.
void Obj_MenuSelector::BuildMainMenu() { build(Section_MainMenu); }
void Obj_MenuSelector::BuildSettings() { build(Section_Settings); }
void Obj_MenuSelector::BuildModeSelector() { build(Section_SinglePlayer); }
void Obj_MenuSelector::BuildChapterSelector() { build(Section_ChapterSelector); }
void Obj_MenuSelector::BuildChallengeSelector() { build(Section_ChallengeSelector); }
void Obj_MenuSelector::BuildGameServices() { build(Section_GameServices); }
void Obj_MenuSelector::BuildSocialMedia() { build(Section_SocialMedia); }

void Obj_MenuSelector::build(int section) {
  engine::World& w = world();
  Jump = menuJump(w);
  // A section without buttons gives an empty result and the widget is not touched, though Jump has
  // been measured anew by then.
  if (auto screen = menuScreenButtons(w, section, Jump)) applyButtonScreen(w, *screen);
}

void Obj_MenuSelector::onDraw() { drawMenuSelector(world()); }

void registerMenuScreens(engine::World& w) {
  w.kinds().add<Obj_MenuSelector>("Obj_MenuSelector");
  w.kinds().add<Obj_ShopButtons>("Obj_ShopButtons");
}

}  // namespace quorvel
