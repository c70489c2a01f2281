// The main menu as drawn: what each screen paints round its buttons, read from the recording
// renderer while the real widget holds the screen's buttons.
#include "game/ui/menu_drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/text.h"
#include "menu_draw_fixture.h"

namespace svc = engine::services;
using engine::gfx::HAlign;
using engine::gfx::VAlign;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;
using testing_support::MenuDrawWorld;

namespace {

// Looks the expected text up by id through the game's own function, so the tests pin which
// description appears and not its wording.
std::string desc(MenuDrawWorld& t, int id) { return quorvel::Scr_Trans_Menu_Descriptions(t.w, id); }

// The room-space sprite draws of Spr_Medal, as (frame, x, y).
std::vector<std::vector<double>> medals(const MenuDrawWorld& t) {
  // Keeps the order in which the frame drew them. Callers rely on it: on a challenge panel the
  // player's own medal comes first, then the three beside the limits.
  std::vector<std::vector<double>> out;
  for (const auto* c : t.room("sprite"))
    if (c->name == "Spr_Medal") out.push_back({c->args[0], c->x, c->y});
  return out;
}

TEST(MenuDrawing, HeaderPathAndPaneOnTheMainMenu) {
  MenuDrawWorld t;
  t.w.step();
  const auto* version = t.text("QUORVEL - ALPHA VERSION 1.7.2");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->x, 10);
  EXPECT_EQ(version->y, 10);
  EXPECT_EQ(version->halign, HAlign::Left);
  EXPECT_EQ(version->valign, VAlign::Top);
  const auto* path = t.text("C:\\");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->text, "C:\\MAIN MENU\\");
  EXPECT_EQ(path->x, 10);
  EXPECT_EQ(path->y, 35);
  EXPECT_EQ(path->colour, quorvel::kMenuWhite);

  // The green rule under the header and the pane's dividing line down the middle of the view.
  auto lines = t.room("line");
  // An assertion that stops the test, because the checks below index both entries.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->colour, quorvel::kMenuGreen);
  // A line draw holds its start in x and y and its end in the first two args, so this one runs
  // from (10, 32) to (630, 32), 10 pixels in from each side of the 640 wide view.
  EXPECT_THAT(std::vector<double>({lines[0]->x, lines[0]->y, lines[0]->args[0], lines[0]->args[1]}),
              testing::ElementsAre(10, 32, 630, 32));
  EXPECT_EQ(lines[1]->colour, quorvel::kMenuGreen);
  EXPECT_THAT(std::vector<double>({lines[1]->x, lines[1]->y, lines[1]->args[0], lines[1]->args[1]}),
              testing::ElementsAre(320, 60, 320, 350));

  // The pane describes the selected row, centred on the right half at 1.2 times.
  const auto* pane = t.text(desc(t, 0));
  ASSERT_NE(pane, nullptr);
  // 480 is the middle of the right half, which runs from 320 to 640.
  EXPECT_EQ(pane->x, 480);
  EXPECT_EQ(pane->y, 60);
  EXPECT_EQ(pane->halign, HAlign::Centre);
  EXPECT_EQ(pane->valign, VAlign::Top);
  // The wrap width is given before scaling: 300 / 1.2 = 250, which the 1.2 scale brings back to
  // 300 on screen.
  EXPECT_DOUBLE_EQ(pane->args[1], 300 / 1.2);  // wrapped to 300 room pixels
  EXPECT_DOUBLE_EQ(pane->args[2], 1.2);
  EXPECT_DOUBLE_EQ(pane->args[0], 13);  // lines the height of "W" plus 3 apart

  // The multiplayer row speaks of the party; the two coming-soon places: row 2 tells it is
  // coming, row 3 speaks of the shop.
  const int panes[] = {0, 1, -2, 3, 4, 44, 45, 5, 6};
  // Description ids do not follow the row numbers: row 5 shows text 44, row 6 text 45, and row 7
  // picks up again at 5. Hence the table.
  for (int r = 0; r < 9; ++r) {
    SCOPED_TRACE(r);
    t.select(r);
    EXPECT_THAT(t.roomTexts(), Contains(desc(t, panes[r])));
  }
}

TEST(MenuDrawing, AnEmptyWidgetDrawsOnlyTheHeaderAndPath) {
  MenuDrawWorld t;
  // The section is still the main menu, so the header and path stay. With no button selected there
  // is nothing to describe, and both the pane's text and its dividing line go, which takes the
  // line count from two to one.
  quorvel::Scr_ButtonSys_Clear(t.w);
  t.w.step();
  EXPECT_THAT(t.roomTexts(), testing::ElementsAre("QUORVEL - ALPHA VERSION 1.7.2", "C:\\MAIN MENU\\"));
  EXPECT_EQ(t.room("line").size(), 1u);
}

TEST(MenuDrawing, ChallengePanelOfAnUnplayedLevel) {
  MenuDrawWorld t;
  // The chapter has to be in the session before show(), which rebuilds the screen from it.
  t.god->session().CurrentChapter = 1;
  t.show(quorvel::Section_ChallengeSelector);
  t.select(0);
  const auto* best = t.text("YOUR BEST TIME: ");
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->text, "YOUR BEST TIME: ???");
  EXPECT_EQ(best->x, 450);
  EXPECT_EQ(best->y, 120);
  EXPECT_EQ(best->halign, HAlign::Centre);
  const auto* deaths = t.text("LEAST NUMBER OF DEATHS: ");
  ASSERT_NE(deaths, nullptr);
  EXPECT_EQ(deaths->text, "LEAST NUMBER OF DEATHS: ???");
  // 15 below the best time at 120.
  EXPECT_EQ(deaths->y, 135);
  const auto* how = t.text(desc(t, 23));
  ASSERT_NE(how, nullptr);
  EXPECT_EQ(how->x, 480);
  EXPECT_EQ(how->y, 170);
  // The pane itself names mode, chapter and challenge.
  EXPECT_THAT(t.roomTexts(), Contains("STORY MODE\nCHAPTER 1 - TEST LAB 1\nCHALLENGE 1"));
  // No medal yet, then the three medal frames beside their limits.
  EXPECT_THAT(medals(t), testing::ElementsAre(std::vector<double>{3, 590, 133}, std::vector<double>{0, 420, 255},
                                              std::vector<double>{1, 420, 295}, std::vector<double>{2, 420, 335}));
  // Chapter 1's first level has the gold time 9.5 s.
  EXPECT_THAT(t.roomTexts(), Contains("<= 00:00:09.50"));
}

TEST(MenuDrawing, MedalLimitsOfATenSecondGoldTimeAndTheMedalWon) {
  MenuDrawWorld t;
  t.god->session().CurrentChapter = 1;
  // Rows count from 0 and save keys from 1, so row 3 is Lvl4. Completing level 3 alone is enough
  // for challenge 4 to show its panel.
  t.complete("Story", 1, 3);
  // 11.5 s misses the 10 s gold limit but meets the 12 s silver one, so the saved time and the
  // saved medal agree.
  t.save().set("SP_Story_BestTime_C1_Lvl4", 11.5);
  t.save().set("SP_Story_BestDeaths_C1_Lvl4", 4);
  t.save().set("SP_Story_Medals_C1_Lvl4", "Silver");
  t.show(quorvel::Section_ChallengeSelector);
  t.select(3);  // challenge 4: gold time 10 s
  // In seconds these are 10, 12 and 15, that is 1, 1.2 and 1.5 times the gold time. They stand 40
  // apart, level with their medal sprites.
  const char* limits[] = {"<= 00:00:10.00", "<= 00:00:12.00", "<= 00:00:15.00"};
  const double ys[] = {255, 295, 335};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(limits[i]);
    const auto* c = t.text(limits[i]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 500);
    EXPECT_EQ(c->y, ys[i]);
    EXPECT_EQ(c->halign, HAlign::Centre);
    EXPECT_EQ(c->valign, VAlign::Middle);
    EXPECT_DOUBLE_EQ(c->args[2], 1.2);
  }
  EXPECT_THAT(t.roomTexts(), Contains("YOUR BEST TIME: 00:00:11.50"));
  EXPECT_THAT(t.roomTexts(), Contains("LEAST NUMBER OF DEATHS: 4"));
  ASSERT_FALSE(medals(t).empty());
  // The first medal drawn is the one the player holds. An unplayed level has frame 3 in this
  // place.
  EXPECT_EQ(medals(t)[0][0], 1);  // silver
}

TEST(MenuDrawing, HardcorePanelHasNoDeathsLineButKeepsTheLimits) {
  MenuDrawWorld t;
  // The fixture starts in Story, so the mode is switched before the screen is built.
  t.god->session().OnePlayer_GameMode = "Hardcore";
  t.god->session().CurrentChapter = 1;
  t.show(quorvel::Section_ChallengeSelector);
  t.select(0);
  EXPECT_NE(t.text("YOUR BEST TIME: ???"), nullptr);
  EXPECT_EQ(t.text("LEAST NUMBER OF DEATHS"), nullptr);
  EXPECT_NE(t.text("<= 00:00:09.50"), nullptr);
  // The player's own medal and the three beside the limits; only the deaths line is dropped in
  // this mode.
  EXPECT_EQ(medals(t).size(), 4u);
}

TEST(MenuDrawing, LockedAndComingSoonChallengesShowNoPanel) {
  MenuDrawWorld t;
  t.god->session().CurrentChapter = 8;
  // With levels 1 to 8 completed, the ninth challenge at row 8 would be next in line, yet it reads
  // as coming soon and not as playable.
  for (int l = 1; l <= 8; ++l) t.complete("Story", 8, l);
  t.show(quorvel::Section_ChallengeSelector);
  t.select(8);  // "COMING SOON"
  EXPECT_THAT(t.roomTexts(), Contains(desc(t, -2)));
  EXPECT_TRUE(medals(t).empty());
  EXPECT_EQ(t.text("YOUR BEST TIME"), nullptr);
  t.select(9);  // "ACCESS DENIED", still the coming-soon text in chapter 8
  EXPECT_EQ(t.buttonLabels()[9], "ACCESS DENIED");
  EXPECT_THAT(t.roomTexts(), Contains(desc(t, -2)));
  // Nothing is completed in chapter 2, so row 5 is an ordinary locked challenge, with text -3 in
  // place of the coming-soon -2.
  t.god->session().CurrentChapter = 2;
  t.show(quorvel::Section_ChallengeSelector);
  t.select(5);
  EXPECT_THAT(t.roomTexts(), Contains(desc(t, -3)));
  EXPECT_TRUE(medals(t).empty());
  // Row 10 follows the ten challenge rows and shares description 11 with the last row of the
  // settings.
  t.select(10);
  EXPECT_THAT(t.roomTexts(), Contains(desc(t, 11)));
  EXPECT_EQ(t.text("C:\\")->text, "C:\\MAIN MENU\\SINGLE PLAYER\\STORY MODE\\CHAPTER 2 - TEST LAB 2\\");
}

TEST(MenuDrawing, SettingNamesBesideTheirRowsAndValuesInThePane) {
  struct Case {
    svc::PlatformKind platform;
    const char* sixth;
  };
  // Each platform gets a fresh world, as the fixture sets the platform before it registers the
  // game. Only the name at index 6 differs between the two.
  for (const Case& c : {Case{svc::PlatformKind::Desktop, "FULLSCREEN"}, Case{svc::PlatformKind::Android, "POWER SAFE"}}) {
    SCOPED_TRACE(c.sixth);
    MenuDrawWorld t(c.platform);
    t.show(quorvel::Section_Settings);
    const char* names[] = {"MUSIC VOLUME",       "SFX VOLUME",       "PARTICLES GENERATED",
                           "DECORATIVE ELEMENTS", "GAMEPAD SENSIBILITY", "GAMEPAD VIBRATION",
                           c.sixth,              "SHOW FPS",          "SHOW DEBUG OVERLAY"};
    // The names run from y 65 at k = 0 to 65 + 8 * 26 = 273 at k = 8.
    for (int k = 0; k < 9; ++k) {
      SCOPED_TRACE(k);
      const auto* n = t.text(names[k]);
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->x, 115);
      EXPECT_DOUBLE_EQ(n->y, 65 + k * 26);  // half the row step: level with its buttons
      EXPECT_EQ(n->halign, HAlign::Centre);
      EXPECT_EQ(n->valign, VAlign::Middle);
      EXPECT_DOUBLE_EQ(n->args[2], 1.2);
    }
    EXPECT_EQ(t.text("C:\\")->text, "C:\\MAIN MENU\\SETTINGS\\");
  }
}

TEST(MenuDrawing, APlusPressShowsTheNewVolumeAtOnceWithoutARebuild) {
  MenuDrawWorld t;
  t.save().set("Sys_MusicVol", 5);
  t.show(quorvel::Section_Settings);
  t.w.step();
  EXPECT_THAT(t.text("CURRENT VOLUME: ")->text, HasSubstr("CURRENT VOLUME: 5"));
  // Kept for comparison after the presses: changing the volume must leave the labels and the
  // selected cell as they were.
  const auto rowsBefore = t.buttonLabels();
  t.press(engine::input::key::Right);  // to the " + " of the music volume
  // Enter acts on the selected cell, so the test stops here if the move did not reach column 1.
  ASSERT_EQ(t.widget->horz, 1);
  t.press(engine::input::key::Enter);
  // The fallback of -1 cannot be mistaken for the expected 6 if the key holds no number.
  EXPECT_EQ(t.save().numberOr("Sys_MusicVol", -1), 6);
  t.w.step();  // the action ran in the widget's pass, after this frame's room drawing
  EXPECT_THAT(t.text("CURRENT VOLUME: ")->text, HasSubstr("CURRENT VOLUME: 6"));
  EXPECT_EQ(t.buttonLabels(), rowsBefore);
  EXPECT_EQ(t.widget->horz, 1);
  EXPECT_EQ(t.widget->vert, 0);
}

TEST(MenuDrawing, TheSettingsLastRowIsDescribedByWhereTheyWereOpenedFrom) {
  MenuDrawWorld t;
  t.show(quorvel::Section_Settings);
  t.select(10);
  EXPECT_THAT(t.roomTexts(), Contains(desc(t, 11)));
  // The origin is read from the session, so the screen is shown again after the change to give the
  // last row its other label and text.
  t.god->session().InLevel = 1;
  t.show(quorvel::Section_Settings);
  t.select(10);
  // The button list is flat and counts cells, not rows. Some settings rows hold more than one
  // button, so row 10 is entry 14.
  EXPECT_EQ(t.buttonLabels()[14], "GO BACK TO THE CHALLENGE");
  EXPECT_THAT(t.roomTexts(), Contains(desc(t, 42)));
  EXPECT_THAT(t.roomTexts(), Not(Contains(desc(t, 11))));
}

TEST(MenuDrawing, StatisticsScreen) {
  MenuDrawWorld t;
  t.save().set("Data_DistanceTravelled", 3.25);
  t.save().set("Data_EnemiesKilled", 7);
  t.show(quorvel::Section_Statistics);
  EXPECT_EQ(t.text("QUORVEL"), nullptr);  // no header, path or pane
  EXPECT_EQ(t.text("C:\\"), nullptr);
  EXPECT_TRUE(t.room("line").empty());
  const auto* heading = t.text("STATISTICS");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->x, 320);
  EXPECT_EQ(heading->y, 15);
  EXPECT_EQ(heading->halign, HAlign::Centre);
  EXPECT_DOUBLE_EQ(heading->args[2], 2.5);
  // The counters not set above print their default of 0.
  const char* lines[] = {"PERFORMED JUMPS: 0", "TOTAL DEATHS: 0", "TRAVELLED DISTANCE: 3.25 KM", "COLLECTED SCREWS: 0",
                         "ENEMIES KILLED: 7"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(lines[i]);
    const auto* c = t.text(lines[i]);
    ASSERT_NE(c, nullptr);
    // text() matches any part of a string, so the whole line is compared as well.
    EXPECT_EQ(c->text, lines[i]);
    EXPECT_EQ(c->x, 30);
    EXPECT_EQ(c->y, 50 + 20 * i);
    EXPECT_EQ(c->halign, HAlign::Left);
    EXPECT_DOUBLE_EQ(c->args[2], 1.2);
  }
  EXPECT_EQ(t.buttonLabels(), std::vector<std::string>{"GO BACK"});
}

TEST(MenuDrawing, CreditsAndDeleteWarning) {
  MenuDrawWorld t;
  t.show(quorvel::Section_Credits);
  const auto texts = t.roomTexts();
  // Contains compares whole strings here, so "ARTIST" needs a draw of its own and is not met by
  // "MAIN ARTIST".
  for (const char* s : {"CREDITS", "GAME CREATED BY", "MAIN ARTIST", "TRANSLATIONS", "COLLABORATORS", "DEVELOPER",
                        "ARTIST", "TRANSLATOR ONE (SPANISH, ENGLISH)", "TRANSLATOR TWO (FRENCH)",
                        "TRANSLATOR THREE (PORTUGUESE)", "COLLABORATOR FIVE"})
    EXPECT_THAT(texts, Contains(s));
  EXPECT_THAT(texts, Not(Contains("MUSIC AND SFX")));
  EXPECT_EQ(t.text("QUORVEL"), nullptr);
  const auto* creator = t.text("DEVELOPER");
  EXPECT_EQ(creator->x, 60);
  EXPECT_EQ(creator->y, 70);
  const auto* last = t.text("COLLABORATOR FIVE");
  EXPECT_EQ(last->x, 320);
  EXPECT_EQ(last->y, 260);
  EXPECT_EQ(last->halign, HAlign::Centre);

  t.show(quorvel::Section_DeleteSaveGame);
  const auto* warning = t.text(desc(t, 52));
  ASSERT_NE(warning, nullptr);
  // (320, 180) is the centre of the 640 x 360 view. The 580 pixel wrap leaves 30 free on either
  // side.
  EXPECT_EQ(warning->x, 320);
  EXPECT_EQ(warning->y, 180);
  EXPECT_EQ(warning->halign, HAlign::Centre);
  EXPECT_EQ(warning->valign, VAlign::Middle);
  EXPECT_DOUBLE_EQ(warning->args[1], 580 / 1.2);
  EXPECT_NE(t.text("DELETE SAVE GAME"), nullptr);
  // The spaces round the words belong to the labels and are compared too.
  EXPECT_EQ(t.buttonLabels(), (std::vector<std::string>{"   YES   ", "   NO   "}));
}

TEST(MenuDrawing, ServicesPaneFollowsTheSignIn) {
  MenuDrawWorld t(svc::PlatformKind::Android);
  auto* gs = svc::gameServicesStandIn(t.w);
  gs->isAvailable = true;
  gs->isSignedIn = false;
  t.show(quorvel::Section_GameServices);
  EXPECT_EQ(t.buttonLabels()[0], "LOG IN TO GOOGLE PLAY");
  EXPECT_THAT(t.roomTexts(), Contains(desc(t, 46)));
  gs->isSignedIn = true;
  t.god->gp_pname = "Ana";
  // Shown again after the sign-in, so that both the button's label and the description are taken
  // from the new state.
  t.show(quorvel::Section_GameServices);
  EXPECT_EQ(t.buttonLabels()[0], "LOG OUT FROM GOOGLE PLAY SESSION");
  EXPECT_THAT(t.roomTexts(), Contains(desc(t, 47)));
  EXPECT_EQ(t.text("C:\\")->text, "C:\\MAIN MENU\\GAME SERVICES\\");
}

}  // namespace
