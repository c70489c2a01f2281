/*
 * Fills the hook tables of the core and of the pause menu with functions that act on the world
 * given at each call. Start-up choices and looks are turned into button actions and styles here,
 * so the callers need not know the widget's own types. Start-up buttons and pause rows share one
 * button widget: a reset with a style comes first, then one call for each button. Connecting only
 * stores the functions; the widget and the menus are looked up when a hook runs.
 */
#include "game/app/core_hooks.h"

#include "game/core/core_hooks.h"
#include "game/core/startup.h"
#include "game/core/text.h"
#include "game/platformer/controller.h"
#include "game/platformer/pause_menu.h"
#include "game/ui/button_actions.h"
#include "game/ui/button_sys.h"
#include "game/ui/menu_screens.h"
#include "game/ui/menu_selector.h"

namespace quorvel {

namespace {

ButtonAction actionOf(StartupChoice choice) {
  switch (choice) {
    case StartupChoice::PickLanguage: return Action_PickLanguage;
    case StartupChoice::WelcomeOK: return Action_WelcomeOK;
    case StartupChoice::UseServices: return Action_UseGooglePlay;
    case StartupChoice::DontUseServices: return Action_DontUseGooglePlay;
    case StartupChoice::RetryOrIgnore: return Action_CloudRetryOrIgnore;
    case StartupChoice::CloudRestore: return Action_CloudRestore;
  }
  // The switch has no default, so a compiler can warn about an enumerator left out; a value
  // outside the list ends up here, with no action.
  return Action_None;
}

ButtonStyle styleOf(engine::World& w, StartupLook look) {
  switch (look) {
    case StartupLook::Message: return messageButtonStyle(w);
    case StartupLook::Picker: return pickerButtonStyle(w);
    // Leaves the switch to take the picker style below with its GrowEffect set to 0.
    case StartupLook::PickerWithoutPulse: break;
  }
  ButtonStyle style = pickerButtonStyle(w);
  style.GrowEffect = 0;
  return style;
}

}  // namespace

void connectCoreHooks(engine::World& world) {
  CoreHooks& h = coreHooks(world);
  h.createWidget = [](engine::World& w) {
    // The one widget of the run: persistent, at its depth under Obj_God.
    if (Obj_ButtonSys* b = w.create<Obj_ButtonSys>(0, 0)) {
      b->depth = kButtonSysDepth;
      b->persistent = true;
    }
  };
  h.resetWidget = [](engine::World& w, StartupLook look) { Scr_ButtonSys_Reset(w, styleOf(w, look)); };
  h.addButton = [](engine::World& w, const StartupButton& b) {
    Scr_ButtonSys_AddButton(w, b.index, b.x, b.y, b.scale, b.scale, b.column, b.row, kButtonText,
                            ButtonContent::label(b.label), actionOf(b.choice), b.param);
  };
  h.clearWidget = [](engine::World& w) { Scr_ButtonSys_Clear(w); };
  h.levelRunning = [](engine::World& w) { return w.exists<Obj_Controller>(); };
  h.pauseMenuOpen = [](engine::World& w) { return w.exists<Obj_PauseMenu>(); };
  // Without a pause menu in the world this does nothing.
  h.rebuildPauseButtons = [](engine::World& w) {
    if (auto* pause = w.first<Obj_PauseMenu>()) pause->BuildPauseButtons();
  };
  PauseMenuHooks& pause = pauseMenuHooks(world);
  pause.showRows = [](engine::World& w, const std::vector<PauseRow>& rows) {
    Scr_ButtonSys_Reset(w, menuButtonStyle(w));
    const double J = menuJump(w), x = w.view().w / 2;
    // The index i is both the button's number and its row, while the height comes from the row's
    // own k, so gaps are possible: with J at 60 and k at 2 a row sits at y 250, whatever its i.
    for (std::size_t i = 0; i < rows.size(); ++i)
      Scr_ButtonSys_AddButton(w, static_cast<int>(i), x, 130 + J * rows[i].k, 2.5, 2.5, 0, static_cast<int>(i),
                              kButtonText, ButtonContent::label(Scr_Trans_Menu_Buttons(w, rows[i].label)),
                              ButtonAction(rows[i].action), -1.0);
  };
  pause.clearRows = [](engine::World& w) { Scr_ButtonSys_Clear(w); };
  // The widget is persistent, so its presence alone does not show that there are rows; it must
  // hold a table too.
  pause.hasRows = [](engine::World& w) {
    const Obj_ButtonSys* b = w.first<Obj_ButtonSys>();
    return b && b->hasTable();
  };
  // The action crosses this hook as an int, the reverse of the cast in showRows; with no widget it
  // reads as Action_None.
  pause.selectedAction = [](engine::World& w) {
    const Obj_ButtonSys* b = w.first<Obj_ButtonSys>();
    return b ? static_cast<int>(b->selectedRowAction()) : static_cast<int>(Action_None);
  };
  h.rebuildMenuScreen = [](engine::World& w) {
    if (auto* selector = w.first<Obj_MenuSelector>()) selector->BuildMenuScreen();
  };
}

}  // namespace quorvel
