// The menus' music: it starts with the menus, runs on from screen to screen at the music volume,
// gives way to every level (with a chapter music or without), stays off over the settings opened
// from a paused level, and comes back with the menus.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "game/core/music.h"
#include "game/core/session.h"
#include "game/platformer/level_fixture.h"
#include "game/ui/button_actions.h"
#include "game/ui/button_sys.h"
#include "game/ui/menu_selector.h"

namespace {

using level_test::LevelWorld;

struct MenuMusicWorld : LevelWorld {
  engine::SoundId menu = assets().sound(quorvel::kMenuMusic);
  quorvel::Obj_ButtonSys* widget = nullptr;

  // Goes to the menu room and opens a menu screen there, as the room's selector does.
  void openMenu() {
    gotoRoom("Room_Menu");
    step();
    widget = create<quorvel::Obj_ButtonSys>(0, 0);
    create<quorvel::Obj_MenuSelector>(0, 0);
  }
  bool menuPlays() { return audio().isPlaying(menu); }
};

TEST(MenuMusic, RunsThroughTheMenusAndGivesWayToTheLevels) {
  MenuMusicWorld w;
  ASSERT_NE(w.menu, engine::kNoSound);
  EXPECT_TRUE(w.assets().soundDef(w.menu)->music);
  w.save().set("Sys_MusicVol", 6);
  w.openMenu();
  ASSERT_TRUE(w.menuPlays());
  EXPECT_DOUBLE_EQ(w.audio().gain(w.menu), 0.6);
  // Another screen's selector (the shop's way back makes a new one) keeps the same voice running.
  w.destroy(w.first<quorvel::Obj_MenuSelector>());
  w.create<quorvel::Obj_MenuSelector>(0, 0);
  EXPECT_EQ(w.audio().playingCount(), 1);
  // The music volume buttons reach it at once.
  quorvel::runButtonAction(w, *w.widget, quorvel::Action_MusicVolumeDown, 0, engine::Value());
  EXPECT_DOUBLE_EQ(w.audio().gain(w.menu), 0.5);

  // A level with a chapter music: that one plays instead.
  w.enterLevel(LevelWorld::levelRoom("Room_C2_Lvl1"));
  EXPECT_FALSE(w.menuPlays());
  EXPECT_TRUE(w.audio().isPlaying(w.assets().sound("Snd_BG_C2")));
  // The settings opened from the paused level leave the level's music to wait, and add none.
  w.game().InLevel = 1;
  w.openMenu();
  EXPECT_FALSE(w.menuPlays());
  // Back in the menus for good, the menu music again; and a level without a music of its own
  // still ends it.
  w.game().InLevel = 0;
  w.audio().stopAll();  // as leaving a level for the menus does
  w.openMenu();
  EXPECT_TRUE(w.menuPlays());
  w.enterLevel(LevelWorld::levelRoom("Room_C9_Lvl1"));
  EXPECT_FALSE(w.menuPlays());
  EXPECT_EQ(w.audio().playingCount(), 0);
}

}  // namespace
