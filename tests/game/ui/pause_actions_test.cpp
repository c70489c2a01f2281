// The pause menu with its actions, the settings trip, the skip and the rate answers, in small
// rooms built in code: a level room with a controller, the robot and a mover, and the menu.
#include "game/ui/pause_actions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/keys.h"
#include "engine/services/services.h"
#include "game/core/build_settings.h"
#include "game/core/god.h"
#include "game/core/save_file.h"
#include "game/core/session.h"
#include "game/platformer/controller.h"
#include "game/platformer/pause_menu.h"
#include "game/platformer/slots.h"
#include "game/ui/button_sys.h"
#include "game/ui/menu_screens.h"
#include "widget_fixture.h"

using engine::services::PlatformKind;
using quorvel::Obj_Controller;
using quorvel::Obj_PauseMenu;
using testing_support::RoomBuilder;
using testing_support::WidgetWorld;
namespace key = engine::input::key;

namespace {

// Plays the pause menu frame by frame, through key and pad taps or by running a button's action
// directly, and then looks at the room, the save and the instances. Sleeper stands for the rest of
// the level: its count grows only in frames in which it is awake, so a count that stands still
// shows that the level is paused.
struct Sleeper : engine::Instance {
  int steps = 0;
  void onStep() override { ++steps; }
};

// The base constructor has already registered the game, started the world, entered Room_Test and
// made the widget. This one adds the level rooms, so a test still has to call enter() before there
// is a controller or a Sleeper.
struct PauseWorld : WidgetWorld {
  explicit PauseWorld(PlatformKind p = PlatformKind::Desktop) : WidgetWorld(p) {
    w.kinds().add<Sleeper>("Sleeper");
    for (const char* room : {"Room_C3_Lvl4", "Room_C3_Lvl5", "Room_C1_Lvl4", "Room_C1_Lvl5", "Room_C2_Lvl10",
                             "Room_C3_Lvl1", "Room_C8_Lvl8"})
      RoomBuilder(room).place("Obj_Controller", 0, 0).place("Sleeper", 50, 50).addTo(w);
    RoomBuilder("Room_RateQuestion").addTo(w);
    // Levels that the tests move between stand next to each other here: C1_Lvl4 and C1_Lvl5,
    // C2_Lvl10 and C3_Lvl1, C3_Lvl4 and C3_Lvl5.
    w.setRoomOrder({"Room_LangPick", "Room_Menu", "Room_Test", "Room_C1_Lvl4", "Room_C1_Lvl5", "Room_C2_Lvl10",
                    "Room_C3_Lvl1", "Room_C3_Lvl4", "Room_C3_Lvl5", "Room_C8_Lvl8", "Room_RateQuestion"});
    god = w.create<quorvel::Obj_God>(0, 0);
    // Both objects are made in Room_Test and must outlive each room change, since the session and
    // the fixture's widget pointer are used in the rooms entered later.
    god->persistent = true;
    widget->persistent = true;
  }
  void enter(const char* room) {
    w.gotoRoom(room);
    // A room change takes effect in the next step, so without this one the caller would still be
    // looking at the old room.
    w.step();
  }
  void pause() {
    // The first step opens the menu; the second lets the release of the opening Escape go by, so
    // that the next key a test taps is a fresh one.
    in.tap(key::Escape);
    w.step();
    w.step();
  }
  quorvel::GameSession& game() { return *quorvel::session(w); }
  // Searched anew on each call because the menu comes and goes during a test; null means that the
  // game is not paused.
  Obj_PauseMenu* menu() {
    for (engine::Instance* i : w.instances())
      if (auto* p = dynamic_cast<Obj_PauseMenu*>(i)) return p;
    return nullptr;
  }
  void confirmRow(int row) {
    // Puts the selection straight on the row instead of walking there with the arrow keys, then
    // confirms it with Enter in one frame.
    widget->vert = row;
    in.tap(key::Enter);
    w.step();
  }
  // Finds the Sleeper while it sleeps too, as instances() also lists inactive ones.
  // exists<Obj_Controller>() is false during a pause, so it serves as the check for an awake
  // controller.
  Sleeper* sleeper() {
    for (engine::Instance* i : w.instances())
      if (auto* s = dynamic_cast<Sleeper*>(i)) return s;
    return nullptr;
  }
  quorvel::Obj_God* god = nullptr;
};

}  // namespace

TEST(PauseActions, EscapeOpensAndResumesFromEitherMenuAndTheResumeDoesNotReopen) {
  for (bool skipMenu : {false, true}) {
    PauseWorld p(PlatformKind::Android);
    p.enter("Room_C3_Lvl4");
    p.in.tap(key::Escape);
    p.w.step();
    ASSERT_NE(p.menu(), nullptr) << "Escape opens the pause menu";
    p.w.step();
    EXPECT_NE(p.menu(), nullptr) << "the opening release does not close it";
    EXPECT_FALSE(p.sleeper()->active());
    // Built directly, so the test needs neither the screws nor the row that leads to this menu in
    // play.
    if (skipMenu) p.menu()->BuildSkipMenu();
    p.in.tap(key::Escape);
    p.w.step();
    EXPECT_EQ(p.menu(), nullptr) << skipMenu;
    EXPECT_TRUE(p.w.exists<Obj_Controller>());
    // The controller wakes up with the resume; a few more frames show that it does not take the
    // same Escape as a new request to pause.
    p.w.stepN(3);
    EXPECT_EQ(p.menu(), nullptr) << "a resume does not reopen it";
    EXPECT_TRUE(p.sleeper()->active());
  }
}

// The Start button of every slot that plays with a gamepad pauses and resumes; that of a pad no
// slot plays with does nothing.
TEST(PauseActions, TheStartButtonOfAnySlotThatPlaysPausesAndResumes) {
  using engine::input::PadButton;
  PauseWorld p;
  p.enter("Room_C3_Lvl4");
  p.in.connectPad(0);
  p.in.connectPad(2);
  // Pad 2 is connected but bound to no slot yet; the same tap is repeated after slot 3 has joined
  // with it, so the binding is all that differs.
  p.in.tapPad(2, PadButton::Start);
  p.w.stepN(2);
  EXPECT_EQ(p.menu(), nullptr) << "no slot plays with pad 2";

  quorvel::ControlBinding third;
  third.pad = 2;
  quorvel::playerSlots(p.w).joinLocal(3, third);
  p.in.tapPad(2, PadButton::Start);
  p.w.stepN(2);
  ASSERT_NE(p.menu(), nullptr) << "slot 3's Start opens the pause menu";
  // Resumes with another pad than the one that paused: pad 2 opened the menu, pad 0 closes it.
  p.in.tapPad(0, PadButton::Start);
  p.w.step();
  EXPECT_EQ(p.menu(), nullptr) << "the single player's Start resumes";
}

TEST(PauseActions, TheLevelIsPutBackToSleepWhenAControllerWakes) {
  PauseWorld p;
  p.enter("Room_C3_Lvl4");
  p.pause();
  for (engine::Instance* i : p.w.instances()) p.w.activate(*i);  // something woke the level
  // Read before the step that runs with everything awake. That frame adds one and the next must
  // add none, so a level left running would show steps + 2.
  const int steps = p.sleeper()->steps;
  p.w.step();
  EXPECT_FALSE(p.w.exists<Obj_Controller>());
  EXPECT_FALSE(p.sleeper()->active());
  p.w.step();
  EXPECT_EQ(p.sleeper()->steps, steps + 1) << "it ran the one frame it was awake, then slept";
  EXPECT_NE(p.menu(), nullptr);
}

TEST(PauseActions, TheSettingsTripComesBackToTheSameLevelPaused) {
  PauseWorld p;
  p.enter("Room_C3_Lvl4");
  // A mark that a rebuilt level would lose, since a new Sleeper starts at 0. It is set before the
  // pause, so the frame that opens the menu must not step the Sleeper either.
  p.sleeper()->steps = 77;
  p.pause();
  p.confirmRow(5);  // SETTINGS
  EXPECT_EQ(p.w.roomName(), "Room_Menu");
  EXPECT_EQ(p.game().InLevel, 1);
  p.w.step();
  p.game().MenuSection = quorvel::Section_Settings;
  // Runs the way back directly instead of finding its row on the settings screen; the room changes
  // in the step after it.
  quorvel::runButtonAction(p.w, *p.widget, quorvel::Action_BackToChallenge, 0, -1.0);
  p.w.step();
  // Stops the test here on failure, because the lines below use the Sleeper, which only the level
  // room has.
  ASSERT_EQ(p.w.roomName(), "Room_C3_Lvl4");
  EXPECT_EQ(p.game().InLevel, 0);
  EXPECT_FALSE(p.w.roomPersistent()) << "kept only for the trip";
  ASSERT_NE(p.menu(), nullptr);
  // The rebuilt pause menu starts at its first row, not at row 5 from which the trip began.
  EXPECT_EQ(p.widget->vert, 0);
  EXPECT_EQ(p.widget->Array_Buttons.size(), 7u);
  EXPECT_EQ(p.sleeper()->steps, 77) << "the level as it was paused: not one step since";
  EXPECT_FALSE(p.sleeper()->active());
}

TEST(PauseActions, TheScrewsFeeOfChapterThree) {
  // The fee is 240: 239 is one short and must stay untouched, while 240 is just enough and leaves
  // 0.
  for (double screws : {239.0, 240.0}) {
    PauseWorld p;
    quorvel::setSave(p.w, quorvel::Key::Data_Screws, screws);
    p.enter("Room_C3_Lvl4");
    p.pause();
    p.confirmRow(2);  // UNLOCK THE NEXT CHALLENGE: pays at once off the phones
    // confirmRow has already run the frame that pays; this one carries out the room change.
    p.w.step();
    if (screws < 240) {
      EXPECT_EQ(p.w.roomName(), "Room_C3_Lvl4");
      EXPECT_NE(p.menu(), nullptr);
      EXPECT_EQ(quorvel::saveNumber(p.w, quorvel::Key::Data_Screws), 239);
    } else {
      EXPECT_EQ(p.w.roomName(), "Room_C3_Lvl5");
      EXPECT_EQ(quorvel::saveNumber(p.w, quorvel::Key::Data_Screws), 0);
      EXPECT_EQ(quorvel::saveNumber(p.w, "SP_Story_Completed_C3_Lvl4"), 1);
      // The save is written in the background, so the file may not be there yet without this wait.
      quorvel::waitForSaveWrites(p.w);
      EXPECT_TRUE(std::filesystem::exists(p.dir.file("quorvel.hvn"))) << "saved";
    }
  }
}

TEST(PauseActions, CodeThirtyThreeOpensTheSkipMenuOnlyOnAndroid) {
  PauseWorld p(PlatformKind::Android);
  // Far more than the fee of 240, so a lack of screws cannot be why the level stays.
  quorvel::setSave(p.w, quorvel::Key::Data_Screws, 1000);
  p.enter("Room_C3_Lvl4");
  p.pause();
  p.confirmRow(2);
  EXPECT_EQ(p.w.roomName(), "Room_C3_Lvl4");
  ASSERT_NE(p.menu(), nullptr);
  EXPECT_EQ(p.menu()->SubMenu, 1);
  // The skip menu's three buttons have taken the place of the pause menu's seven.
  EXPECT_EQ(p.widget->Array_Buttons.size(), 3u);
}

TEST(PauseActions, RateAnswers) {
  // The store page is expected only for a yes after C1_Lvl4; after C8_Lvl8 even a yes leads to the
  // menu without one.
  struct Case {
    const char* finished;
    quorvel::ButtonAction answer;
    const char* room;
    bool url;
  } cases[] = {
      {"C2_Lvl10", quorvel::Action_RateNotNow, "Room_C3_Lvl1", false},
      {"C8_Lvl8", quorvel::Action_RateNotNow, "Room_Menu", false},
      {"C8_Lvl8", quorvel::Action_RateNever, "Room_Menu", false},
      {"C8_Lvl8", quorvel::Action_RateYes, "Room_Menu", false},
      {"C1_Lvl4", quorvel::Action_RateYes, "Room_C1_Lvl5", true},
  };
  for (const Case& c : cases) {
    PauseWorld p;
    p.enter("Room_RateQuestion");
    p.game().CurrentLevel = c.finished;
    const auto after = quorvel::runButtonAction(p.w, *p.widget, c.answer, 0, -1.0);
    p.w.step();
    EXPECT_EQ(p.w.roomName(), c.room) << c.finished;
    auto& urls = engine::services::of(p.w).urlStandIn();
    EXPECT_EQ(urls.opened.size(), c.url ? 1u : 0u) << c.finished;
    if (c.url) {
      EXPECT_EQ(urls.opened.front(), quorvel::build::kUrlStorePageSteam);
      // The level was entered in the step before; its pause menu is there one frame later.
      p.w.step();
      EXPECT_NE(p.menu(), nullptr) << "the next level opens paused";
    }
    // Wrapped in a string so that the text is compared and not two pointers.
    if (std::string(c.room) == "Room_Menu") {
      EXPECT_EQ(after, quorvel::AfterAction::EndPass);
      EXPECT_EQ(p.game().MenuSection, quorvel::Section_ChallengeSelector);
    }
    // Only "not now" keeps Sys_RateQuestion at 1 and sets the time to 9000; both yes and never
    // leave it at 0.
    if (c.answer == quorvel::Action_RateNotNow) {
      EXPECT_EQ(quorvel::saveNumber(p.w, quorvel::Key::Sys_RateQuestionTime), 9000);
      EXPECT_EQ(quorvel::saveNumber(p.w, quorvel::Key::Sys_RateQuestion), 1);
    } else {
      EXPECT_EQ(quorvel::saveNumber(p.w, quorvel::Key::Sys_RateQuestion), 0);
    }
  }
}
