#include "game/platformer/door.h"

#include "engine/audio/audio.h"
#include "engine/gfx/renderer.h"
#include "game/core/god.h"
#include "game/core/records.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/session.h"
#include "game/platformer/controller.h"

namespace quorvel {

namespace {
// The main menu's challenge selector (its screen number in the session's MenuSection).
constexpr int kChallengeSelectorSection = 4;

void backToChallengeSelector(engine::World& w) {
  if (GameSession* game = session(w)) {
    game->MenuSection = kChallengeSelectorSection;
    game->InLevel = 0;
  }
  w.audio().stopAll();
  w.gotoRoom(kMenuRoom);
}
}  // namespace

void Obj_Door::onCreate() {
  sprite_index = world().assets().sprite("Spr_Door");
  image_speed = kImageSpeed;
}

void Obj_Door::onContact(engine::KindId, engine::Instance&) { exitLevel(); }

void Obj_Door::exitLevel() {
  // The room changes at the end of the frame; a second touch before then saves nothing again.
  if (exited_) return;
  exited_ = true;
  engine::World& w = world();
  const std::string room = w.roomName();
  const std::string key = levelKeyOfRoom(room);
  w.gfx().flushTextures();

  GameSession* game = session(w);
  const std::string mode = game ? game->OnePlayer_GameMode : std::string("Story");
  if (auto* controller = w.first<Obj_Controller>()) {
    LevelExit& exit = w.ext<LevelExit>();
    exit.room = room;
    exit.clock = controller->clockValue();
    exit.deaths = controller->Deaths;
    ++exit.count;
    Scr_HighScore_Time(w, key, mode, controller->clockValue());
    if (mode != "Hardcore") Scr_HighScore_Deaths(w, key, mode, controller->Deaths);
    Scr_MedalEvalutionSystem(w, key, mode);
  } else {
    w.log().warning("level.no_controller", "LEVEL: exit of " + room + " without a level controller: no time or deaths recorded");
  }
  setSave(w, levelRecord(mode, LevelField::Completed, key), 1.0);

  const bool rateOn = saveNumber(w, Key::Sys_RateQuestion) != 0;
  if (rateOn) {
    // The controller may be inactive (an exit in the frame a pause was resumed): wake it first.
    for (engine::Instance* i : w.instances()) {
      if (!i->isA(w.kinds().id<Obj_God>())) continue;
      w.activate(*i);
      static_cast<Obj_God*>(i)->StoreRateTime();
      break;
    }
  }
  Scr_SaveGame(w);

  if (rateOn && saveNumber(w, Key::Sys_RateQuestionTime) <= 0) {
    if (game) game->CurrentLevel = key;
    if (w.gotoRoom(kRateQuestionRoom)) return;
    // Without the prompt's room the level goes on as if the prompt were not due.
    if (game) game->CurrentLevel = parseLevelRoomName(room) ? engine::Value(parseLevelRoomName(room)->level) : engine::Value(key);
  }
  if (room == kLastLevelRoom) {
    backToChallengeSelector(w);
    return;
  }
  const std::string next = w.nextRoomName(room);
  if (parseLevelRoomName(next) && w.gotoRoom(next)) return;
  // The last level room there is (or the next one does not load): back to the challenge
  // selector, as after the last level.
  w.log().info("level.last_room", "LEVEL: no level room after " + room + "; back to the challenge selector");
  backToChallengeSelector(w);
}

const LevelExit& lastLevelExit(engine::World& w) { return w.ext<LevelExit>(); }

void Obj_DoorEnter::onCreate() {
  sprite_index = world().assets().sprite("Spr_DoorEnter");
  image_speed = Obj_Door::kImageSpeed;
}

}  // namespace quorvel
