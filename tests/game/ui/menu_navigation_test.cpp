// Walking the main menu as a player does: every screen reached with the keyboard, the pad and the
// pointer, through the real widget and its actions; the selector's own creation; the shop gallery.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/keys.h"
#include "game/core/text.h"
#include "game/ui/button_actions.h"
#include "game/ui/shop_buttons.h"
#include "menu_draw_fixture.h"

namespace key = engine::input::key;
using engine::input::MouseButton;
using engine::input::PadButton;
using testing::Contains;
using testing_support::MenuDrawWorld;

namespace {

// Moves the selection by whole steps with a direction key, one press at a time.
void steps(MenuDrawWorld& t, int k, int n) {
  for (int i = 0; i < n; ++i) t.press(k);
}

TEST(MenuNavigation, EveryScreenIsReachedWithTheKeyboardAndLeftAgain) {
  MenuDrawWorld t;
  struct Move {
    int key;
    int times;
    int section;  // MenuSection after the move (checked after Enter)
    const char* firstLabel;
  };
  // Each entry: move the selection, press Enter, land on a screen whose first row is shown.
  const std::vector<Move> walk = {
      {key::Down, 0, quorvel::Section_SinglePlayer, "STORY MODE"},
      {key::Down, 3, quorvel::Section_ChapterSelector, "CHAPTER 1"},          // MIRROR MODE
      {key::Down, 0, quorvel::Section_ChallengeSelector, "CHALLENGE 1"},      // CHAPTER 1
      {key::Up, 1, quorvel::Section_ChapterSelector, "CHAPTER 1"},            // GO BACK (wraps up)
      {key::Up, 1, quorvel::Section_SinglePlayer, "STORY MODE"},              // GO BACK
      {key::Up, 1, quorvel::Section_MainMenu, "SINGLE PLAYER"},               // GO BACK TO THE MAIN MENU
      {key::Down, 4, quorvel::Section_Settings, " - "},                       // SETTINGS
      {key::Up, 1, quorvel::Section_MainMenu, "SINGLE PLAYER"},               // last settings row
      {key::Down, 5, quorvel::Section_GameServices, "SEE THE ACHIEVEMENTS"},  // GAME SERVICES
      {key::Down, 2, quorvel::Section_Statistics, "GO BACK"},                 // STATISTICS
      {key::Down, 0, quorvel::Section_GameServices, "SEE THE ACHIEVEMENTS"},  // GO BACK
      {key::Down, 3, quorvel::Section_DeleteSaveGame, "   YES   "},           // DELETE SAVE GAME
      {key::Right, 1, quorvel::Section_GameServices, "SEE THE ACHIEVEMENTS"}, // NO
      {key::Up, 1, quorvel::Section_MainMenu, "SINGLE PLAYER"},
      {key::Down, 6, quorvel::Section_SocialMedia, "WEB PAGE"},
      {key::Up, 1, quorvel::Section_MainMenu, "SINGLE PLAYER"},
      {key::Down, 7, quorvel::Section_Credits, "GO BACK TO THE MAIN MENU"},
      {key::Down, 0, quorvel::Section_MainMenu, "SINGLE PLAYER"},
  };
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const Move& m = walk[i];
    SCOPED_TRACE("step " + std::to_string(i));
    steps(t, m.key, m.times);
    t.press(key::Enter);
    EXPECT_EQ(t.god->session().MenuSection, m.section);
    ASSERT_FALSE(t.widget->Array_Buttons.empty());
    EXPECT_EQ(t.widget->Array_Buttons[0].content.text, m.firstLabel);
    EXPECT_EQ(t.widget->vert, 0);
    EXPECT_EQ(t.widget->horz, 0);
  }
  EXPECT_EQ(t.god->session().OnePlayer_GameMode, "Mirror");
  EXPECT_EQ(t.w.roomName(), "Room_Menu");
}

TEST(MenuNavigation, PadAndPointerReachTheChallengeAndItsRoom) {
  MenuDrawWorld t(engine::services::PlatformKind::Desktop, {"Room_C1_Lvl1"});
  t.in.connectPad(0);
  auto padPress = [&](PadButton b) {
    t.in.holdPad(0, b);
    t.w.step();
    t.in.releasePad(0, b);
    t.w.step();
  };
  padPress(PadButton::Face1);  // SINGLE PLAYER
  EXPECT_EQ(t.god->session().MenuSection, quorvel::Section_SinglePlayer);
  padPress(PadButton::PadDown);
  padPress(PadButton::Face1);  // TIME TRIAL MODE
  EXPECT_EQ(t.god->session().OnePlayer_GameMode, "TimeTrial");
  EXPECT_EQ(t.god->session().MenuSection, quorvel::Section_ChapterSelector);

  // The pointer: a click on a row selects and confirms it. CHAPTER 1 stands in the column at
  // (320, 130); rows are 52 apart.
  t.w.stepN(2);
  t.in.moveMouse(320, 130);
  t.w.step();
  t.in.click(MouseButton::Left);
  t.w.step();
  EXPECT_EQ(t.god->session().MenuSection, quorvel::Section_ChallengeSelector);
  EXPECT_EQ(t.god->session().CurrentChapter, 1);
  t.w.stepN(2);
  t.in.moveMouse(322, 133);
  t.w.step();
  t.in.click(MouseButton::Left);
  t.w.step();  // CHALLENGE 1: the room changes at the end of this frame
  EXPECT_EQ(t.w.roomName(), "Room_C1_Lvl1");
}

TEST(MenuNavigation, AChallengeWithoutItsRoomIsLoggedAndTheMenuStays) {
  MenuDrawWorld t;
  t.god->session().CurrentChapter = 3;
  t.show(quorvel::Section_ChallengeSelector);
  t.press(key::Enter);
  t.w.step();
  EXPECT_EQ(t.w.roomName(), "Room_Menu");
  EXPECT_TRUE(t.w.log().contains("Room_C3_Lvl1"));
  EXPECT_EQ(t.god->session().MenuSection, quorvel::Section_ChallengeSelector);
}

TEST(MenuNavigation, CreationLevelsTheViewStopsThePadsAndOpensTheCurrentScreen) {
  MenuDrawWorld t;
  t.god->session().MenuSection = quorvel::Section_SocialMedia;
  t.w.view().angle = 30;
  for (int pad = 0; pad < 4; ++pad) t.w.input().setVibration(pad, 1, 1);
  t.w.gotoRoom("Room_Menu");
  t.w.step();
  EXPECT_EQ(t.w.view().angle, 0);
  for (int pad = 0; pad < 4; ++pad) {
    EXPECT_EQ(t.w.input().pads[pad].motorLeft, 0) << pad;
    EXPECT_EQ(t.w.input().pads[pad].motorRight, 0) << pad;
  }
  EXPECT_EQ(t.widget->Array_Buttons.at(0).content.text, "WEB PAGE");
  EXPECT_EQ(t.text("C:\\")->text, "C:\\MAIN MENU\\SOCIAL MEDIA AND LINKS\\");
}

TEST(MenuNavigation, AScreenOutsideTheTenBuildsNothing) {
  MenuDrawWorld t;
  const auto before = t.buttonLabels();
  t.god->session().MenuSection = 10;
  t.selector()->BuildMenuScreen();
  EXPECT_EQ(t.buttonLabels(), before);
  t.god->session().MenuSection = -1;
  t.selector()->BuildMenuScreen();
  EXPECT_EQ(t.buttonLabels(), before);
}

TEST(MenuNavigation, ChangingTheLanguageShowsEveryLabelInItAtTheNextBuild) {
  MenuDrawWorld t;
  t.save().set("Sys_Lang", 1);
  EXPECT_EQ(t.buttonLabels()[0], "SINGLE PLAYER");  // built before the change
  t.w.gotoRoom("Room_Menu");
  t.w.step();
  EXPECT_EQ(t.buttonLabels()[0], quorvel::Scr_Trans_Menu_Buttons(t.w, 0));
  EXPECT_NE(t.buttonLabels()[0], "SINGLE PLAYER");
}

// --- the shop gallery ---

TEST(ShopGallery, CharacterNames) {
  MenuDrawWorld t;
  const char* names[] = {"T5N", "Harlo", "Tollis", "Trell", "Nimbus"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(quorvel::Scr_GetCharacterName(t.w, i), names[i]);
  EXPECT_EQ(quorvel::Scr_GetCharacterName(t.w, 5), "");
  EXPECT_EQ(quorvel::Scr_GetCharacterName(t.w, -1), "");
  EXPECT_TRUE(t.w.log().contains("Nimbus"));
}

TEST(ShopGallery, TilesOfTheFiveCharactersAndTheWayBack) {
  MenuDrawWorld t;
  quorvel::runButtonAction(t.w, *t.widget, quorvel::Action_Shop, 0, -1.0);
  EXPECT_EQ(t.selector(), nullptr);
  ASSERT_NE(t.w.first<quorvel::Obj_ShopButtons>(), nullptr);
  const auto& rows = t.widget->Array_Buttons;
  ASSERT_EQ(rows.size(), 6u);
  const char* names[] = {"T5N", "Harlo", "Tollis", "Trell", "Nimbus"};
  // The idle sprites are 16 wide: tiles 64 px, 26 apart plus half a tile.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].kind, quorvel::kButtonSprite);
    EXPECT_EQ(rows[i].content.sprite, std::string("sPlayerIdle_") + names[i]);
    EXPECT_EQ(rows[i].content.subimage, 0);
    EXPECT_EQ(rows[i].x, 35 + 64 + i * 122);
    EXPECT_EQ(rows[i].y, 164);
    EXPECT_EQ(rows[i].xscale, 4);
    EXPECT_EQ(rows[i].column, i);
    EXPECT_EQ(rows[i].row, 0);
    EXPECT_EQ(rows[i].action, quorvel::Action_None);
    EXPECT_EQ(rows[i].param, engine::Value(double(i)));
    EXPECT_FALSE(rows[i].keepsOwnSize) << "a tile is sized with the others";
  }
  EXPECT_EQ(rows[5].content.text, "GO BACK TO THE MAIN MENU");
  EXPECT_TRUE(rows[5].keepsOwnSize) << "the way back keeps its own frame among the tiles";
  EXPECT_EQ(rows[5].column, 0);
  EXPECT_EQ(rows[5].row, 1);
  EXPECT_EQ(rows[5].x, 640);
  EXPECT_EQ(rows[5].y, 130 + 10 * (10 + 44));
  EXPECT_EQ(rows[5].action, quorvel::Action_ShopBack);
  EXPECT_EQ(t.widget->MouseMargin, 25);
  EXPECT_EQ(t.widget->GrowEffect, 1);
  EXPECT_EQ(t.widget->ButtonsTextSetCol, 65280);

  // Only the heading is drawn in the room: no header, path or pane while the gallery is open.
  t.w.step();
  EXPECT_EQ(t.roomTexts(), std::vector<std::string>{"SHOP"});
  const auto* heading = t.text("SHOP");
  EXPECT_EQ(heading->x, 320);
  EXPECT_EQ(heading->y, 10);
  EXPECT_DOUBLE_EQ(heading->args[2], 2);

  // A tile chosen by the keys buys nothing and keeps the gallery.
  const auto save = t.save();
  t.press(key::Right);
  t.press(key::Enter);
  EXPECT_EQ(t.widget->horz, 1);
  EXPECT_EQ(t.widget->Array_Buttons.size(), 6u);
  EXPECT_EQ(t.save(), save);
  // The keys reach the way back from tile 0 only.
  t.press(key::Down);
  EXPECT_EQ(t.widget->vert, 0);
  t.press(key::Left);
  t.press(key::Down);
  t.w.step();
  EXPECT_EQ(t.widget->vert, 1);
  t.press(key::Enter);
  EXPECT_EQ(t.w.first<quorvel::Obj_ShopButtons>(), nullptr);
  ASSERT_NE(t.selector(), nullptr);
  EXPECT_EQ(t.buttonLabels()[0], "SINGLE PLAYER");
}

}  // namespace
