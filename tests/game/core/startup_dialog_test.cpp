// The phone services' start-up dialog on Android: every transition, driven by the stand-in's
// switches and answers, with the first room and the save as the game has them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/mathutil.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/rooms/rooms.h"
#include "engine/services/services.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/startup.h"
#include "game/core/text.h"
#include "game/ui/button_actions.h"
#include "game/ui/button_sys.h"
#include "game/ui/menu_screens.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace svc = engine::services;
using engine::ValueMap;
using quorvel::Obj_God;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";

// An Android player who has been through the welcome before: the next start goes to the dialog.
struct DialogWorld : TestWorld {
  // The order matters. The save folder and the platform are set before the reset, since the
  // Sys_GPC keys exist only in the Android table and the save must land in the temporary folder.
  // The save is written with the case's two switches, then the map is emptied, so what the game
  // knows after start() has to come from the file.
  DialogWorld(double useServices, double firstTime) {
    quorvel::registerGame(*this);
    quorvel::globals(*this).saveDir = dir.path();
    svc::platform(*this).kind = svc::PlatformKind::Android;
    quorvel::loadGameContent(*this, kContent);
    setInputSource(&in);
    // A save as the game writes it, to start from.
    quorvel::Scr_Saving_ResetAll(*this);
    // Its default is 1, which would send the start to the welcome instead of the dialog.
    save().set("Sys_WelcomeMessageFull", 0);
    save().set("Sys_GPCUseServices", useServices);
    save().set("Sys_GPCFirstTime", firstTime);
    // Marks the local save: 10 jumps here against the 5000 of the cloud copies shows which of the
    // two survived.
    save().set("Data_TotalJumps", 10);
    quorvel::Scr_SaveGame(*this);
    save().clear();
    // Log checks in the tests then see only what was logged after this set-up.
    log().clear();
  }
  svc::GameServicesStandIn& gs() { return *svc::gameServicesStandIn(*this); }
  // Takes the first button widget in the world; actions() uses the result unchecked, so it may be
  // called only in a room that has one.
  quorvel::Obj_ButtonSys* widget() { return first<quorvel::Obj_ButtonSys>(); }
  // The actions of the widget's rows, in table order.
  std::vector<int> actions() {
    std::vector<int> out;
    for (const auto& r : widget()->Array_Buttons) out.push_back(r.action);
    return out;
  }
  // One press costs two frames, one with the key down and one with it up, so that the next press
  // of the same key counts as new. The frame counts in the tests below have to allow for it.
  void press(int key) {
    in.hold(key);
    step();
    in.release(key);
    step();
  }
  Obj_God* god() { return first<Obj_God>(); }
  std::string text(int id) { return quorvel::Scr_Trans_GooglePlayMessaged(*this, id); }
  // Texts 4 and 5 are the fixed halves of the failure message; the reason between them is either
  // words or a status number, such as "-3 ".
  std::string failure(const std::string& reason) { return text(4) + reason + text(5); }
  engine::ValueMap& save() { return quorvel::saveGame(*this); }
  // Waits for the background writer first, or it could read the file from before the last save. An
  // unreadable file and a missing key both give -99, a value no test expects.
  double onDisk(const std::string& key) {
    quorvel::waitForSaveWrites(*this);
    auto r = engine::files::readWhole(dir.file("quorvel.hvn"));
    auto m = quorvel::readSaveText(r.data);
    return m ? m->numberOr(key, -99) : -99;
  }
  TempDir dir;
  engine::input::ScriptedInput in;
};

// A cloud copy as another phone of the player's would have uploaded it.
std::string cloudCopy(DialogWorld& w, double jumps, std::size_t keys = 100000) {
  ValueMap m;
  // Set before the table's defaults go in. add() must leave an existing key as it is, or the
  // default would replace the wanted number of jumps.
  m.set("Data_TotalJumps", jumps);
  for (const auto& d : quorvel::saveKeyDefaults(w)) {
    // The jumps key counts towards the limit, so a limit of 100 gives exactly 100 keys. The
    // default limit is far above the 1232 of the Android table and lets the whole table in.
    if (m.size() >= keys) break;
    m.add(d.key, d.value);
  }
  return quorvel::makeSaveText(m, w.effectsRng());
}

// One path through the dialog. The saved switches and the services are fixed before the start,
// play then drives the frames, and the remaining fields describe the state it must end in. The
// message is looked at only if the case ends in the language picker's room, which is why cases
// ending in the menu can pass an empty one.
struct DialogCase {
  const char* name;
  double useServices, firstTime;
  std::function<void(DialogWorld&)> services;  // the stand-in before the start
  std::function<void(DialogWorld&)> play;      // frames, answers and the player's choices
  std::function<std::string(DialogWorld&)> message;
  std::vector<int> buttons;  // the actions of the widget's rows at the end
  const char* room;
  double firstTimeAfter, useServicesAfter;  // in memory
  int syncs;                                // synchronisations asked for
  double jumpsAfter = 10;                   // the local save's 10, or the cloud copy's
};

void signedIn(DialogWorld& w) {
  w.gs().isAvailable = true;
  w.gs().isSignedIn = true;
}

// RETRY and IGNORE share this action and differ only in the row's parameter, 0 for RETRY and 1 for
// IGNORE. That is why the failure list holds the same action twice.
constexpr int kRetryOrIgnore = quorvel::Action_CloudRetryOrIgnore;
const std::vector<int> kFailureButtons{kRetryOrIgnore, kRetryOrIgnore};
// The refusal is on the left here, while the restore offer below has its YES on the left. The same
// key press therefore means opposite things in the two.
const std::vector<int> kOfferButtons{quorvel::Action_DontUseGooglePlay, quorvel::Action_UseGooglePlay};
// The NO of this offer is the IGNORE action with parameter 1: it settles the first time and starts
// the game.
const std::vector<int> kRestoreButtons{quorvel::Action_CloudRestore, kRetryOrIgnore};
// In the menu room its selector shows the main menu.
const std::vector<int> kMainMenuButtons{quorvel::Action_SinglePlayer, quorvel::Action_Multiplayer, quorvel::Action_None,
                                        quorvel::Action_None,         quorvel::Action_Settings, quorvel::Action_GameServices,
                                        quorvel::Action_SocialMedia,  quorvel::Action_Credits,  quorvel::Action_ExitGame};

TEST(StartUpDialog, Transitions) {
  namespace key = engine::input::key;
  // The count is captured by value, because the returned function runs long after this call has
  // ended.
  auto frames = [](int n) { return [n](DialogWorld& w) { w.stepN(n); }; };
  auto none = [](DialogWorld&) {};
  auto empty = [](DialogWorld&) { return std::string(); };
  // The player's choices in the dialog's two-button rows: the left one starts selected.
  auto left = [](DialogWorld& w) { w.press(key::Enter); };
  // Takes four frames in all, and relies on the left button being selected when it begins.
  auto right = [](DialogWorld& w) {
    w.press(key::Right);
    w.press(key::Enter);
  };
  // After the room, the numbers of a row are Sys_GPCFirstTime, Sys_GPCUseServices and the count of
  // synchronisations; a fourth number, where given, is the jumps expected instead of 10.
  const std::vector<DialogCase> cases = {
      {"services off: straight to the menu", 0, 1, none, frames(2), empty, kMainMenuButtons, "Room_Menu", 1, 0, 0},
      {"first start: the offer", 1, 1, signedIn, frames(5), [](DialogWorld& w) { return w.text(-1); }, kOfferButtons,
       "Room_LangPick", 1, 1, 0},
      {"the offer's NO: the menu, the services off, the first time still to come", 1, 1, signedIn,
       [&](DialogWorld& w) {
         // The buttons appear in the first frame after the start, so one frame must pass before a
         // key can choose among them.
         w.step();
         left(w);
       },
       empty, kMainMenuButtons, "Room_Menu", 1, 0, 0},
      {"no network", 1, 0, [](DialogWorld& w) { svc::platform(w).networkConnected = false; }, frames(5),
       [](DialogWorld& w) { return w.text(3); }, kFailureButtons, "Room_LangPick", 0, 1, 0},
      {"services not available", 1, 0, none, frames(5), [](DialogWorld& w) { return w.text(2); }, kFailureButtons,
       "Room_LangPick", 0, 1, 0},
      {"IGNORE: the menu, the first time settled", 1, 0, none,
       [&](DialogWorld& w) {
         w.step();
         right(w);
       },
       empty, kMainMenuButtons, "Room_Menu", 0, 1, 0},
      {"signed out: text 0 for a second before the sign-in", 1, 0,
       [](DialogWorld& w) { w.gs().isAvailable = true; },
       [](DialogWorld& w) {
         // At 30 frames a second the wait is 30 frames: nothing is asked for after 29, and the
         // next frame asks.
         w.stepN(29);
         EXPECT_EQ(w.gs().calls.count("signIn"), 0);
         EXPECT_EQ(w.god()->cloud_message, w.text(0));
         // Switched off before the request goes out, so that the answer is held back and text 0 is
         // still on screen at the end of the case.
         w.gs().autoAnswer = false;
         w.step();
         EXPECT_EQ(w.gs().calls.count("signIn"), 1);
       },
       [](DialogWorld& w) { return w.text(0); }, {}, "Room_LangPick", 0, 1, 0},
      {"sign-in succeeds, the cloud holds nothing new: the menu", 1, 0,
       [](DialogWorld& w) { w.gs().isAvailable = true; }, frames(40), empty, kMainMenuButtons, "Room_Menu", 0, 1, 1},
      {"sign-in fails", 1, 0,
       [](DialogWorld& w) {
         w.gs().isAvailable = true;
         w.gs().signInSucceeds = false;
       },
       frames(40), [](DialogWorld& w) { return w.failure("GOOGLE PLAY SERVICES VALIDATION FAILED. "); },
       kFailureButtons, "Room_LangPick", 0, 1, 0},
      {"signed in: synchronising until the answer", 1, 0,
       [](DialogWorld& w) {
         signedIn(w);
         w.gs().autoAnswer = false;
       },
       frames(5), [](DialogWorld& w) { return w.text(1); }, {}, "Room_LangPick", 0, 1, 1},
      {"synchronisation error below 0", 1, 0,
       [](DialogWorld& w) {
         // Any status below 0 counts as a failure, and the number itself is shown as the reason.
         signedIn(w);
         w.gs().syncStatus = -3;
       },
       frames(3), [](DialogWorld& w) { return w.failure("-3 "); }, kFailureButtons, "Room_LangPick", 0, 1, 1},
      {"synchronisation error 3 and above, with its error text logged", 1, 0,
       [](DialogWorld& w) {
         // A status from 3 upwards fails too. Unlike the message on screen, the log also gets the
         // error text the services supply.
         signedIn(w);
         w.gs().syncStatus = 7;
         w.gs().errorText = "SNAPSHOT CONFLICT";
       },
       [](DialogWorld& w) {
         w.stepN(3);
         EXPECT_TRUE(w.log().contains("STATUS DE SYNC= 7"));
         EXPECT_TRUE(w.log().contains("SNAPSHOT CONFLICT"));
       },
       [](DialogWorld& w) { return w.failure("7 "); }, kFailureButtons, "Room_LangPick", 0, 1, 1},
      {"status 0 on a later start: the copy is never restored", 1, 0,
       [](DialogWorld& w) {
         // The saved first time is 0 here. A copy waiting in the cloud must then not touch the
         // local save, which keeps its 10 jumps.
         signedIn(w);
         w.gs().cloudCopy = cloudCopy(w, 5000);
       },
       frames(3), empty, kMainMenuButtons, "Room_Menu", 0, 1, 1},
      {"first start, YES, a copy found: the restore offer", 1, 1,
       [](DialogWorld& w) {
         signedIn(w);
         w.gs().cloudCopy = cloudCopy(w, 5000);
       },
       [&](DialogWorld& w) {
         w.step();
         right(w);
         w.stepN(2);
         // The player has just moved right to reach the previous YES, so the new buttons must
         // reset the selection and not inherit column 1.
         EXPECT_EQ(w.widget()->horz, 0) << "YES starts selected";
       },
       [](DialogWorld& w) { return w.text(6); }, kRestoreButtons, "Room_LangPick", 1, 1, 1},
      {"the restore offer's YES: the cloud copy becomes the save", 1, 1,
       [](DialogWorld& w) {
         signedIn(w);
         w.gs().cloudCopy = cloudCopy(w, 5000);
       },
       [&](DialogWorld& w) {
         w.step();
         right(w);
         w.stepN(2);
         left(w);
         // The restored save must reach the file as well as memory, since the next start reads the
         // file.
         EXPECT_EQ(w.onDisk("Data_TotalJumps"), 5000);
       },
       empty, kMainMenuButtons, "Room_Menu", 0, 1, 1, 5000},
      {"the restore offer's NO: the local save stays, the first time settled", 1, 1,
       [](DialogWorld& w) {
         signedIn(w);
         w.gs().cloudCopy = cloudCopy(w, 5000);
       },
       [&](DialogWorld& w) {
         w.step();
         right(w);
         w.stepN(2);
         right(w);
       },
       empty, kMainMenuButtons, "Room_Menu", 0, 1, 1},
      {"first start, YES, no copy: the menu, first time settled", 1, 1, signedIn,
       [&](DialogWorld& w) {
         w.step();
         right(w);
         w.stepN(2);
         EXPECT_EQ(w.onDisk("Sys_GPCFirstTime"), 0);
       },
       empty, kMainMenuButtons, "Room_Menu", 0, 1, 1},
      {"first start, status 1: the menu, the offer comes again next time", 1, 1,
       [](DialogWorld& w) {
         signedIn(w);
         // Status 1 ends the dialog without settling the first time: Sys_GPCFirstTime stays 1,
         // unlike the case above, where status 0 with no copy writes 0.
         w.gs().syncStatus = 1;
       },
       [&](DialogWorld& w) {
         w.step();
         right(w);
         w.stepN(2);
       },
       empty, kMainMenuButtons, "Room_Menu", 1, 1, 1},
      {"failed, then signed in meanwhile: the poll synchronises under the failure buttons", 1, 0,
       [](DialogWorld& w) { w.gs().autoAnswer = false; },
       [](DialogWorld& w) {
         w.stepN(3);
         EXPECT_EQ(w.god()->cloud_message, w.text(2));
         // Signing in behind the dialog's back is noticed by a poll that keeps running while the
         // failure is shown. It changes the message but leaves RETRY and IGNORE in place.
         signedIn(w);
         w.step();
       },
       [](DialogWorld& w) { return w.text(1); }, kFailureButtons, "Room_LangPick", 0, 1, 1},
      {"RETRY after a failure starts over", 1, 0, [](DialogWorld& w) { svc::platform(w).networkConnected = false; },
       [&](DialogWorld& w) {
         w.stepN(3);
         EXPECT_EQ(w.god()->cloud_message, w.text(3));
         // The cause of the failure is removed before RETRY is pressed, so the second attempt gets
         // as far as the sign-in.
         svc::platform(w).networkConnected = true;
         w.gs().isAvailable = true;
         left(w);
         EXPECT_EQ(w.god()->cloud_message, w.text(0));
         EXPECT_FALSE(w.widget()->hasTable());
         // Covers the second of waiting before the sign-in, 30 frames, and leaves some for the
         // sign-in and the synchronisation to be answered.
         w.stepN(40);
       },
       empty, kMainMenuButtons, "Room_Menu", 0, 1, 1},
      // The mend: neither wait lasts for ever.
      {"a synchronisation that never answers fails after 20 seconds", 1, 0,
       [](DialogWorld& w) {
         signedIn(w);
         w.gs().autoAnswer = false;
       },
       [](DialogWorld& w) {
         // 20 seconds are 600 frames. The checks at 595 and, ten frames on, at 605 stand on either
         // side of the limit without depending on the exact frame.
         w.stepN(595);
         EXPECT_EQ(w.god()->cloud_message, w.text(1));
         EXPECT_FALSE(w.widget()->hasTable());
         w.stepN(10);
         // Its answer, when it comes at last, changes nothing.
         w.gs().release();
         // Gives a wrongly accepted answer time to show: it would replace the failure or leave the
         // room.
         w.stepN(3);
       },
       [](DialogWorld& w) { return w.failure("TIMED OUT. "); }, kFailureButtons, "Room_LangPick", 0, 1, 1},
      {"a sign-in that never answers fails 20 seconds after it was asked for", 1, 0,
       [](DialogWorld& w) {
         w.gs().isAvailable = true;
         w.gs().autoAnswer = false;
       },
       [](DialogWorld& w) {
         w.stepN(30);
         // Inside a lambda, a failed ASSERT leaves only the lambda; the common checks at the end
         // of the loop still run for this case.
         ASSERT_EQ(w.gs().calls.count("signIn"), 1);
         // The limit runs from the request and not from the start of the dialog. The request goes
         // out in frame 30, so 599 frames later the wait is still on and the 600th ends it.
         // Counted from the start, it would have failed 30 frames earlier.
         w.stepN(599);
         EXPECT_EQ(w.god()->cloud_message, w.text(0)) << "the whole 20 s go to the sign-in";
         EXPECT_FALSE(w.widget()->hasTable());
         w.step();
       },
       [](DialogWorld& w) { return w.failure("GOOGLE PLAY SERVICES VALIDATION FAILED. "); }, kFailureButtons,
       "Room_LangPick", 0, 1, 0},
      // A sign-in that timed out is a failed one: while its buttons are on screen, a late answer
      // that signs the player in goes on as the sign-in always does.
      {"a late sign-in after the time-out: the synchronisation under the failure, then the menu", 1, 0,
       [](DialogWorld& w) {
         w.gs().isAvailable = true;
         w.gs().autoAnswer = false;
       },
       [](DialogWorld& w) {
         // 30 frames before the request and 600 of waiting make 630; the other 10 are spare.
         w.stepN(640);
         ASSERT_EQ(w.god()->cloud_message, w.failure("GOOGLE PLAY SERVICES VALIDATION FAILED. "));
         // Automatic answers are still off, so this releases the sign-in only. The synchronisation
         // it sets going is held until the second release, which leaves a moment to check the
         // state between the two.
         w.gs().release();  // signed in at last; the synchronisation's answer waits
         w.step();
         EXPECT_EQ(w.god()->gp_pname, "TESTPLAYER");
         EXPECT_EQ(w.god()->cloud_message, w.text(1));
         EXPECT_EQ(w.actions(), kFailureButtons) << "RETRY and IGNORE stay until the cloud answers";
         EXPECT_EQ(w.gs().calls.count("cloudSync"), 1);
         w.gs().release();  // nothing new in the cloud
         w.stepN(2);
       },
       empty, kMainMenuButtons, "Room_Menu", 0, 1, 1},
      {"first start, a late sign-in after the time-out: the restore offer", 1, 1,
       [](DialogWorld& w) {
         w.gs().isAvailable = true;
         w.gs().autoAnswer = false;
         w.gs().cloudCopy = cloudCopy(w, 5000);
       },
       [&](DialogWorld& w) {
         w.step();
         right(w);  // YES to the services
         w.stepN(640);
         ASSERT_EQ(w.god()->cloud_message, w.failure("GOOGLE PLAY SERVICES VALIDATION FAILED. "));
         // Switched on before the release, so that the synchronisation the late sign-in starts is
         // answered without a second release.
         w.gs().autoAnswer = true;
         w.gs().release();
         w.stepN(3);
       },
       [](DialogWorld& w) { return w.text(6); }, kRestoreButtons, "Room_LangPick", 1, 1, 1},
      {"a late failed sign-in after the time-out leaves the failure and the player's choice", 1, 0,
       [](DialogWorld& w) {
         w.gs().isAvailable = true;
         w.gs().signInSucceeds = false;
         w.gs().autoAnswer = false;
       },
       [](DialogWorld& w) {
         w.stepN(640);
         // Moves the selection off its starting place. If the late answer built the failure
         // buttons again, the selection would return to the left one, and the check of horz below
         // would catch it.
         w.press(key::Right);  // IGNORE picked, not yet pressed
         w.gs().release();
         w.stepN(3);
         EXPECT_EQ(w.widget()->horz, 1);
       },
       [](DialogWorld& w) { return w.failure("GOOGLE PLAY SERVICES VALIDATION FAILED. "); }, kFailureButtons,
       "Room_LangPick", 0, 1, 0},
      {"a timed-out sign-in, IGNORE, then the late answer: the menu stays", 1, 0,
       [](DialogWorld& w) {
         w.gs().isAvailable = true;
         w.gs().autoAnswer = false;
       },
       [&](DialogWorld& w) {
         w.stepN(640);
         right(w);
         ASSERT_EQ(w.roomName(), "Room_Menu");
         w.gs().autoAnswer = true;
         w.gs().release();
         w.stepN(5);
         // The answer still updates the player's name, but in the menu it starts no
         // synchronisation; the case expects a count of 0.
         EXPECT_EQ(w.god()->gp_pname, "TESTPLAYER");
       },
       empty, kMainMenuButtons, "Room_Menu", 0, 1, 0},
      {"after the time-out, RETRY waits again and can succeed", 1, 0,
       [](DialogWorld& w) {
         signedIn(w);
         w.gs().autoAnswer = false;
       },
       [&](DialogWorld& w) {
         w.stepN(605);
         w.gs().autoAnswer = true;
         // RETRY sends a second request, so the case expects two synchronisations: the one that
         // timed out and this one.
         left(w);
         w.stepN(2);
       },
       empty, kMainMenuButtons, "Room_Menu", 0, 1, 2},
      {"after the time-out, IGNORE starts the game", 1, 0,
       [](DialogWorld& w) {
         signedIn(w);
         w.gs().autoAnswer = false;
       },
       [&](DialogWorld& w) {
         w.stepN(605);
         right(w);
       },
       empty, kMainMenuButtons, "Room_Menu", 0, 1, 1},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogWorld w(c.useServices, c.firstTime);
    // The services must be set before start(), because the dialog reads them from its first frame
    // on.
    c.services(w);
    w.start();
    // An ASSERT in the test body ends the whole test, so a failure here skips the remaining cases
    // too.
    ASSERT_NE(w.god(), nullptr);
    c.play(w);
    EXPECT_EQ(w.roomName(), c.room);
    if (w.roomName() == "Room_LangPick") {
      EXPECT_EQ(w.god()->cloud_message, c.message(w));
    } else {
      EXPECT_EQ(w.god()->cloud_message, "") << "the dialog's text never outlives its room";
    }
    EXPECT_EQ(w.actions(), c.buttons);
    EXPECT_EQ(quorvel::saveNumber(w, "Sys_GPCFirstTime"), c.firstTimeAfter);
    EXPECT_EQ(quorvel::saveNumber(w, "Sys_GPCUseServices"), c.useServicesAfter);
    EXPECT_EQ(w.gs().calls.count("cloudSync"), c.syncs);
    EXPECT_EQ(quorvel::saveNumber(w, "Data_TotalJumps"), c.jumpsAfter);
  }
}

// Walks one world through the offer and the restore offer and a second one into the failure,
// comparing what the rows say, where they stand and which parameter they pass to their action.
TEST(StartUpDialog, TheButtonsOfEachState) {
  DialogWorld w(1, 1);
  signedIn(w);
  w.gs().cloudCopy = cloudCopy(w, 5000);
  w.start();
  w.step();
  // Holds what the two offers have in common; only the grow effect, the labels and the parameters
  // are passed in.
  auto check = [&](int growEffect, std::vector<std::string> labels, std::vector<engine::Value> params) {
    const auto* b = w.widget();
    EXPECT_EQ(b->HAlign, 1);
    EXPECT_EQ(b->VAlign, 1);
    EXPECT_EQ(b->MouseMargin, 25);
    EXPECT_EQ(b->GrowEffect, growEffect);
    EXPECT_EQ(b->ButtonsJustOutline, 1);
    EXPECT_EQ(b->ButtonsSameSize, 1);
    EXPECT_EQ(b->ButtonsTextNotSetCol, 65280);
    EXPECT_EQ(b->ButtonsTextSetCol, 65280);
    EXPECT_EQ(b->ButtonsRectNotSetCol, 65280);
    EXPECT_EQ(b->ButtonsRectSetCol, 255);
    EXPECT_EQ(b->Font, quorvel::globals(w).Font_MainMenu);
    const auto& rows = b->Array_Buttons;
    // Must stop here on a wrong count, since the loop below indexes two rows.
    ASSERT_EQ(rows.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const quorvel::ButtonRow& r = rows[static_cast<std::size_t>(i)];
      EXPECT_EQ(r.x, i == 0 ? 320 : 960);
      EXPECT_EQ(r.y, 570);
      EXPECT_EQ(r.xscale, 2);
      EXPECT_EQ(r.yscale, 2);
      // Both rows share row 0 and differ by column, which is what lets the Right key move from the
      // first to the second.
      EXPECT_EQ(r.column, i);
      EXPECT_EQ(r.row, 0);
      EXPECT_EQ(r.content.text, labels[static_cast<std::size_t>(i)]);
      EXPECT_EQ(r.param, params[static_cast<std::size_t>(i)]);
    }
  };
  {
    SCOPED_TRACE("the offer");
    check(0, {"NO. DON'T USE 'GOOGLE PLAY' SERVICES", "YES. USE 'GOOGLE PLAY' SERVICES"}, {-1.0, -1.0});
  }
  w.press(engine::input::key::Right);
  w.press(engine::input::key::Enter);
  w.stepN(2);
  {
    SCOPED_TRACE("the restore offer");
    // The YES row carries the text of the cloud copy itself as its parameter, so the restore needs
    // no further request.
    check(1, {"YES", "NO"}, {engine::Value(*w.gs().cloudCopy), 1.0});
  }
  DialogWorld failed(1, 0);
  failed.start();
  failed.step();
  {
    SCOPED_TRACE("failed");
    auto* b = failed.widget();
    ASSERT_EQ(b->Array_Buttons.size(), 2u);
    EXPECT_EQ(b->GrowEffect, 1);
    EXPECT_EQ(b->Array_Buttons[0].content.text, "RETRY");
    EXPECT_EQ(b->Array_Buttons[0].param, engine::Value(0.0));
    EXPECT_EQ(b->Array_Buttons[1].content.text, "IGNORE AND START THE GAME");
    EXPECT_EQ(b->Array_Buttons[1].param, engine::Value(1.0));
  }
}

TEST(StartUpDialog, TheDialogRunsOnlyInTheFirstRoom) {
  DialogWorld w(1, 0);
  signedIn(w);
  w.gs().autoAnswer = false;
  w.start();
  Obj_God* god = w.god();
  // Leaves the first room while a synchronisation may still be waiting for its answer. The
  // controller outlives the room change, so its pointer is used again below.
  w.gotoRoom("Room_Menu");
  w.step();
  EXPECT_EQ(god->cloud_message, "");
  // Both ways into the dialog are called by hand, and both must refuse to begin outside the first
  // room.
  god->ConnectGooglePlay();
  god->OfferGooglePlay();
  EXPECT_EQ(god->cloud_message, "");
  // The synchronisation's answer arriving here is ignored, and the time-out does not fire here.
  w.gs().release();
  // Longer than the 600 frames of the time-out, so a timer left running would have fired by now.
  w.stepN(700);
  EXPECT_EQ(w.roomName(), "Room_Menu");
  EXPECT_EQ(god->cloud_message, "");
  EXPECT_EQ(god->timer[Obj_God::kDialogTimeoutTimer], -1);
}

// How the start-up dialog ended before the player came back to the language picker from the
// settings, and the answer that arrives there.
struct LateAnswerCase {
  const char* name;
  std::function<void(DialogWorld&)> services;
  std::function<void(DialogWorld&)> finish;  // ends the dialog in the menu room
  std::function<void(DialogWorld&)> late;
  const char* nameAfter;  // the player's name as the last sign-in answer gave it
};

// The language picker's room is also the dialog's room. Coming back to it from the settings must
// not wake the dialog up: a late answer may change the player's name, but not the buttons, the
// message, the room or the number of synchronisations.
TEST(StartUpDialog, AnswersAfterTheDialogHasEndedOnlyUpdateTheSignIn) {
  namespace key = engine::input::key;
  auto ignore = [](DialogWorld& w) {
    w.press(key::Right);
    w.press(key::Enter);
  };
  auto releaseAll = [](DialogWorld& w) {
    // Automatic answers come on first, so anything a released answer might go on to request would
    // be answered at once and show up in the checks.
    w.gs().autoAnswer = true;
    w.gs().release();
  };
  const std::vector<LateAnswerCase> cases = {
      {"a timed-out sign-in, ignored, answers signed in",
       [](DialogWorld& w) {
         w.gs().isAvailable = true;
         w.gs().autoAnswer = false;
       },
       [&](DialogWorld& w) {
         w.stepN(640);
         ignore(w);
       },
       releaseAll, "TESTPLAYER"},
      {"a timed-out sign-in, ignored, answers signed out",
       [](DialogWorld& w) {
         w.gs().isAvailable = true;
         w.gs().signInSucceeds = false;
         w.gs().autoAnswer = false;
       },
       [&](DialogWorld& w) {
         w.stepN(640);
         ignore(w);
       },
       releaseAll, ""},
      {"a synchronisation running under the failure buttons when IGNORE was pressed",
       [](DialogWorld& w) { w.gs().autoAnswer = false; },
       [&](DialogWorld& w) {
         w.stepN(3);  // services not available: failed
         signedIn(w);
         // Sets a synchronisation going while RETRY and IGNORE are on screen, so that IGNORE
         // leaves it unanswered.
         w.step();  // the poll starts a synchronisation
         ASSERT_EQ(w.gs().calls.count("cloudSync"), 1);
         ignore(w);
       },
       releaseAll, ""},
      {"the dialog done, then a sign-in answer signed out",
       [](DialogWorld& w) { signedIn(w); },
       [](DialogWorld& w) { w.stepN(3); },
       [](DialogWorld& w) {
         w.gs().isSignedIn = false;
         // The name comes from the answer even when the player counts as signed out.
         w.gs().answerSignIn("SOMEONE", "g0002");
       },
       "SOMEONE"},
  };
  // Parentheses make three equal entries; braces would make a list of two different numbers.
  const std::vector<int> kLanguageButtons(3, quorvel::Action_PickLanguage);
  for (const LateAnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogWorld w(1, 0);
    c.services(w);
    w.start();
    c.finish(w);
    ASSERT_EQ(w.roomName(), "Room_Menu");
    // CHANGE THE LANGUAGE in the settings.
    quorvel::showMenuScreen(w, quorvel::Section_Settings);
    quorvel::runButtonAction(w, *w.widget(), quorvel::Action_ChangeLanguage, 0, engine::Value());
    w.step();
    ASSERT_EQ(w.roomName(), "Room_LangPick");
    ASSERT_EQ(w.actions(), kLanguageButtons);
    // Some cases have synchronised before this point, so the count is noted here and compared with
    // itself after the late answer.
    const auto syncs = w.gs().calls.count("cloudSync");
    c.late(w);
    w.stepN(10);
    EXPECT_EQ(w.roomName(), "Room_LangPick") << "still waiting for the pick";
    EXPECT_EQ(w.actions(), kLanguageButtons);
    EXPECT_EQ(w.god()->cloud_message, "");
    EXPECT_EQ(w.gs().calls.count("cloudSync"), syncs);
    EXPECT_EQ(w.god()->gp_pname, c.nameAfter);
    // The pick still leads back to the settings.
    w.press(key::Enter);
    w.step();
    EXPECT_EQ(w.roomName(), "Room_Menu");
    EXPECT_EQ(w.god()->session().MenuSection, quorvel::Section_Settings);
  }
}

struct RestoreCase {
  // The copy is made by a function because it needs the started world: its key table and its
  // random generator.
  const char* name;
  std::function<std::string(DialogWorld&)> copy;
  double jumpsAfter;
  const char* logs;  // "" for none
};

// The limit is 100 keys. A copy of exactly 100 is taken and the other 1232 - 100 = 1132 are filled
// in from the table; one of 99 is dropped and the local save with its 10 jumps stays. Either way
// the dialog ends in the menu with a complete save.
TEST(StartUpDialog, TheRestoreOfTheCloudCopy) {
  const std::vector<RestoreCase> cases = {
      {"a whole copy replaces the save", [](DialogWorld& w) { return cloudCopy(w, 5000); }, 5000, ""},
      {"a copy of 100 keys is taken and completed", [](DialogWorld& w) { return cloudCopy(w, 5000, 100); }, 5000,
       "SAVING SYSTEM: the restored copy lacked 1132 keys of the table"},
      {"a copy of 99 keys is dropped", [](DialogWorld& w) { return cloudCopy(w, 5000, 99); }, 10,
       "the cloud copy was not restored (99 keys)"},
      {"a text that is no save is dropped", [](DialogWorld&) { return std::string("not a save at all"); }, 10,
       "the cloud copy was not restored"},
      {"an empty text is dropped", [](DialogWorld&) { return std::string(); }, 10, "the cloud copy was not restored"},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogWorld w(1, 1);
    signedIn(w);
    w.start();
    w.step();
    const std::string text = c.copy(w);
    quorvel::Scr_CloudRestore(w, text);
    w.step();
    EXPECT_EQ(w.roomName(), "Room_Menu");
    EXPECT_EQ(quorvel::saveNumber(w, "Data_TotalJumps"), c.jumpsAfter);
    EXPECT_EQ(w.onDisk("Data_TotalJumps"), c.jumpsAfter);
    // The first time is settled even when the copy was dropped, so the offer does not return at
    // the next start.
    EXPECT_EQ(w.onDisk("Sys_GPCFirstTime"), 0);
    // The exact size also shows that a restore adds nothing from outside the table.
    EXPECT_EQ(w.save().size(), 1232u) << "every key of the table";
    for (const auto& d : quorvel::saveKeyDefaults(w)) EXPECT_TRUE(w.save().has(d.key)) << d.key;
    if (*c.logs) {
      EXPECT_TRUE(w.log().contains(c.logs));
    }
    // The restored save is uploaded again with the save.
    ASSERT_FALSE(w.gs().cloudSaves.empty());
    EXPECT_EQ(quorvel::readSaveText(w.gs().cloudSaves.back().text)->numberOr("Data_TotalJumps", -1), c.jumpsAfter);
  }
}

// Out-of-range numbers are pulled to the nearest limit, 50 to 10 for the music and -4 to 0 for the
// particles. The language is treated differently: 3 is kept, but 9 names no language, so the
// player is asked.
TEST(StartUpDialog, ARestoredCopysSettingsAreBroughtWithinTheirRanges) {
  struct Case {
    double lang;
    bool picker;  // the language is asked before the menu
  };
  for (const Case c : {Case{3, false}, Case{9, true}}) {
    SCOPED_TRACE(c.lang);
    DialogWorld w(1, 1);
    signedIn(w);
    w.start();
    w.step();
    // A valid copy is unpacked, changed and packed again, so the text itself is in order and only
    // the values are out of range.
    ValueMap m = *quorvel::readSaveText(cloudCopy(w, 5000));
    m.set("Sys_MusicVol", 50);
    m.set("Sys_Particles", -4);
    m.set("Sys_Lang", c.lang);
    quorvel::Scr_CloudRestore(w, quorvel::makeSaveText(m, w.effectsRng()));
    w.step();
    // Correcting the values has to come before the save and the upload; done later, the file or
    // the cloud would keep the 50.
    for (double stored : {quorvel::saveNumber(w, "Sys_MusicVol"), w.onDisk("Sys_MusicVol"),
                          quorvel::readSaveText(w.gs().cloudSaves.back().text)->numberOr("Sys_MusicVol", -1)})
      EXPECT_EQ(stored, 10) << "in memory, in the file and in the copy uploaded again";
    EXPECT_EQ(w.onDisk("Sys_Particles"), 0);
    EXPECT_EQ(w.onDisk("Data_TotalJumps"), 5000);
    EXPECT_TRUE(w.log().contains("the restored copy: \"Sys_MusicVol\" held 50"));
    if (!c.picker) {
      EXPECT_EQ(w.roomName(), "Room_Menu");
      EXPECT_EQ(w.onDisk("Sys_Lang"), 3);
      continue;
    }
    EXPECT_EQ(w.roomName(), "Room_LangPick");
    ASSERT_TRUE(w.exists<quorvel::Obj_LanguagePick>());
    // Asking for the language in the first room must not leave a second controller behind.
    EXPECT_EQ(w.count<Obj_God>(), 1);
    w.press(engine::input::key::Enter);
    EXPECT_EQ(w.roomName(), "Room_Menu");
    // Enter takes the selected first language, and 0 replaces the 9 in the file.
    EXPECT_EQ(w.onDisk("Sys_Lang"), 0);
    // Saving the pick must keep the restored progress and not write the old local save back.
    EXPECT_EQ(w.onDisk("Data_TotalJumps"), 5000);
  }
}

}  // namespace
