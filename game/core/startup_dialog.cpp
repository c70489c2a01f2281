// Obj_God's share of the phone services' start-up dialog (Android, in the first room): the offer
// to use the services, the sign-in, the cloud synchronisation and the restore offer, their failed
// state with RETRY and IGNORE, and the time-out of an answer that never comes. While the dialog is
// on screen it follows a late sign-in answer; once the player has left it, sign-in answers only
// update the player's name and id (and the game-services screen).
#include <string>

#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "engine/services/services.h"
#include "game/core/core_hooks.h"
#include "game/core/god.h"
#include "game/core/save_file.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "game/core/startup.h"
#include "game/core/text.h"

namespace quorvel {

namespace {

namespace svc = engine::services;

constexpr const char* kFirstRoom = kRoomLangPick;
constexpr const char* kMenuRoom = kRoomMenu;

constexpr int kSectionGameServices = 5;

// The reason a failed sign-in gives between the two halves of the error text (in every language).
constexpr const char* kValidationFailed = "GOOGLE PLAY SERVICES VALIDATION FAILED. ";
// The reason of a synchronisation that never answered.
constexpr const char* kTimedOut = "TIMED OUT. ";

// The dialog's two buttons: in columns 0 and 1 of row 0, at scale 2.
constexpr double kLeftX = 320, kRightX = 960, kButtonsY = 570;

// A number or text of an answer as text.
std::string asText(const engine::Value* v) {
  if (!v) return "";
  return v->isString() ? v->str() : engine::numToText(v->num());
}

bool saveFlag(engine::World& w, SaveKey key) { return saveNumber(w, key) >= 0.5; }

StartupButton dialogButton(int column, std::string label, StartupChoice choice, engine::Value param = -1.0) {
  StartupButton b;
  b.index = column;
  b.x = column == 0 ? kLeftX : kRightX;
  b.y = kButtonsY;
  b.column = column;
  b.label = std::move(label);
  b.choice = choice;
  b.param = std::move(param);
  return b;
}

}  // namespace

void Obj_God::startDialog() {
  engine::World& w = world();
  cloud_sync = 1;
  cloud_message = "";
  cloud_sync_id = -1;
  gp_pname = "";
  gp_pID = "";
  if (saveFlag(w, Key::Sys_GPCUseServices)) {
    dialogListening_ = true;
    if (saveFlag(w, Key::Sys_GPCFirstTime)) OfferGooglePlay();
    else ConnectGooglePlay();
  } else {
    w.gotoRoom(kMenuRoom);
  }
}

void Obj_God::pollCloudSync() {
  engine::World& w = world();
  // The start-up cloud poll: a sign-in noticed here starts the synchronisation.
  if (svc::platformKind(w) == svc::PlatformKind::Android && dialogListening_ && session().MenuSection == 0 &&
      w.roomName() == kFirstRoom && saveFlag(w, Key::Sys_GPCUseServices) && cloud_sync == 0) {
    svc::GameServices& gs = svc::gameServices(w);
    if (gs.available() && gs.signedIn()) startCloudSync();
  }
}

void Obj_God::dialogLook(int growEffect) {
  resetWidget(world(), growEffect ? StartupLook::Picker : StartupLook::PickerWithoutPulse);
}

void Obj_God::showDialogFailure(std::string message) {
  engine::World& w = world();
  timer[kDialogTimeoutTimer] = -1;
  cloud_message = std::move(message);
  dialogLook(1);
  addStartupButton(w, dialogButton(0, Scr_Trans_GooglePlayMessaged(w, 9), StartupChoice::RetryOrIgnore, 0));
  addStartupButton(w, dialogButton(1, Scr_Trans_GooglePlayMessaged(w, 10), StartupChoice::RetryOrIgnore, 1));
}

void Obj_God::armDialogTimeout() { timer[kDialogTimeoutTimer] = kDialogTimeoutSeconds * world().roomSpeed; }

void Obj_God::OfferGooglePlay() {
  engine::World& w = world();
  if (w.roomName() != kFirstRoom) return;
  cloud_message = Scr_Trans_GooglePlayMessaged(w, -1);
  dialogLook(0);
  addStartupButton(w, dialogButton(0, Scr_Trans_GooglePlayMessaged(w, 8), StartupChoice::DontUseServices));
  addStartupButton(w, dialogButton(1, Scr_Trans_GooglePlayMessaged(w, 7), StartupChoice::UseServices));
}

void Obj_God::ConnectGooglePlay() {
  engine::World& w = world();
  if (w.roomName() != kFirstRoom) return;
  cloud_sync = 0;
  cloud_message = "";
  cloud_sync_id = -1;
  saveFileState(w).cloudSaveRequest = -1;
  timer[kDialogTimeoutTimer] = -1;
  dialogListening_ = true;
  clearWidget(w);
  if (!svc::platform(w).networkConnected) {
    showDialogFailure(Scr_Trans_GooglePlayMessaged(w, 3));
    return;
  }
  svc::GameServices& gs = svc::gameServices(w);
  if (!gs.available()) {
    showDialogFailure(Scr_Trans_GooglePlayMessaged(w, 2));
  } else if (!gs.signedIn()) {
    timer[kSignInTimer] = w.roomSpeed;
    cloud_message = Scr_Trans_GooglePlayMessaged(w, 0);
  } else {
    startCloudSync();
  }
}

void Obj_God::startCloudSync() {
  cloud_sync = 1;
  cloud_sync_id = svc::gameServices(world()).cloudSync();
  cloud_message = Scr_Trans_GooglePlayMessaged(world(), 1);
  armDialogTimeout();
}

void Obj_God::onDialogTimeout() {
  engine::World& w = world();
  if (w.roomName() != kFirstRoom) return;
  const std::string first = Scr_Trans_GooglePlayMessaged(w, 4), second = Scr_Trans_GooglePlayMessaged(w, 5);
  const std::string after = engine::numToText(kDialogTimeoutSeconds) + " s";
  if (cloud_sync_id != -1) {
    // A late answer to this synchronisation is ignored from now on; RETRY starts a new one.
    cloud_sync_id = -1;
    dialogListening_ = false;
    w.log().warning("services.sync_timeout", "STATUS DE SYNC= no answer after " + after);
    showDialogFailure(first + kTimedOut + second);
  } else {
    // Still signed out: the sign-in has not answered. The failure stays listening, as after a
    // failed sign-in: a late answer that signs the player in (or the poll seeing it) goes on to
    // the synchronisation under the RETRY and IGNORE buttons.
    w.log().warning("services.signin_timeout", "GOOGLE PLAY: the sign-in has not answered after " + after);
    showDialogFailure(first + kValidationFailed + second);
  }
}

void Obj_God::endDialog() {
  // The start-up dialog never outlives its room.
  cloud_message = "";
  timer[kDialogTimeoutTimer] = -1;
  dialogListening_ = false;
}

void Obj_God::drawDialog() {
  engine::World& w = world();
  // The language picker hides the dialog while it is open. With the services off the game leaves
  // the first room at once and nothing is shown.
  if (svc::platformKind(w) != svc::PlatformKind::Android || w.roomName() != kFirstRoom ||
      w.exists<Obj_LanguagePick>() || !saveFlag(w, Key::Sys_GPCUseServices))
    return;
  engine::gfx::Renderer& g = w.gfx();
  const int font = globals(w).Font_MainMenu;
  g.setColour(engine::gfx::kWhite);
  if (!cloud_message.empty()) {
    g.setHAlign(engine::gfx::HAlign::Centre);
    g.setVAlign(engine::gfx::VAlign::Middle);
    Scr_DrawTextFit(w, 640, 310, 1180, 0, 0, cloud_message, font, 1, 3, 3);
  }
  const engine::View& v = w.view();
  g.setFont(font);
  g.setHAlign(engine::gfx::HAlign::Left);
  g.setVAlign(engine::gfx::VAlign::Top);
  g.drawTextTransformed((v.enabled ? v.x : 0) + 10, (v.enabled ? v.y : 0) + 10,
                        std::string("QUORVEL - ALPHA VERSION ") + std::string(kGameVersion), 2, 2, 0);
}

void Obj_God::onSignInAnswer(const engine::AsyncEvent& e) {
  engine::World& w = world();
  if (e.data.stringOr("event", "") != "signin") return;
  gp_pname = asText(e.data.find("name"));
  gp_pID = asText(e.data.find("id"));
  w.log().info("TEST - GOOGLE PLAY NAME: " + gp_pname);
  w.log().info("TEST - GOOGLE PLAY ID: " + gp_pID);
  if (w.roomName() == kFirstRoom && dialogListening_) {
    if (!svc::gameServices(w).signedIn()) {
      const std::string failed =
          Scr_Trans_GooglePlayMessaged(w, 4) + kValidationFailed + Scr_Trans_GooglePlayMessaged(w, 5);
      // A late answer that says what the time-out already shows leaves the player's choice be.
      if (cloud_message != failed) showDialogFailure(failed);
    } else if (cloud_sync == 0) {
      startCloudSync();
    }
  } else if (w.roomName() == kMenuRoom && session().MenuSection == kSectionGameServices) {
    // The game-services screen shows the sign-in state: build it again.
    rebuildMenuScreen(w);
  }
}

void Obj_God::onCloudAnswer(const engine::AsyncEvent& e) {
  engine::World& w = world();
  auto id = e.data.number("id");
  if (!id) return;
  int& cloudSaveRequest = saveFileState(w).cloudSaveRequest;
  if (cloud_sync_id != -1 && *id == cloud_sync_id) {
    if (w.roomName() != kFirstRoom || !dialogListening_) return;
    const double status = e.data.numberOr("status", -1);
    w.log().info("STATUS DE SYNC= " + engine::numToText(status));
    timer[kDialogTimeoutTimer] = -1;
    auto fail = [&] {
      showDialogFailure(Scr_Trans_GooglePlayMessaged(w, 4) + engine::numToText(status) + " " +
                        Scr_Trans_GooglePlayMessaged(w, 5));
    };
    if (status < 0) {
      fail();
    } else if (status == 0) {
      if (saveFlag(w, Key::Sys_GPCFirstTime)) {
        const std::string text = e.data.stringOr("text", "");
        if (text.empty()) {
          setSave(w, Key::Sys_GPCFirstTime, 0);
          Scr_SaveGame(w);
          w.gotoRoom(kMenuRoom);
        } else {
          cloud_message = Scr_Trans_GooglePlayMessaged(w, 6);
          dialogLook(1);
          addStartupButton(w, dialogButton(0, Scr_Trans_GooglePlayMessaged(w, 11), StartupChoice::CloudRestore,
                                           engine::Value(text)));
          addStartupButton(w, dialogButton(1, Scr_Trans_GooglePlayMessaged(w, 12), StartupChoice::RetryOrIgnore, 1));
        }
      } else {
        w.gotoRoom(kMenuRoom);
      }
    } else if (status == 1 || status == 2) {
      w.gotoRoom(kMenuRoom);
    } else {
      fail();
      w.log().warning("services.sync_failed", e.data.stringOr("error", ""));
    }
    cloud_sync_id = -1;
  } else if (cloudSaveRequest != -1 && *id == cloudSaveRequest) {
    cloudSaveRequest = -1;
  }
}

}  // namespace quorvel
