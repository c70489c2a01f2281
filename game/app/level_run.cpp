/*
 * Plays level rooms one frame at a time inside a World this object owns. The constructor loads the
 * game and parks that world in an empty boot room; enter() moves on to a level and resets the
 * counters, after which step() feeds keys and runs frames. The clock and deaths are copied out of
 * the controller while the level lasts, and freeze once the room has changed.
 */
#include "game/app/level_run.h"

#include "engine/core/room.h"
#include "game/app/game.h"
#include "game/app/room_start.h"
#include "game/core/globals.h"
#include "game/platformer/controller.h"
#include "game/platformer/door.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace {
constexpr const char* kBootRoom = "Room_LevelRunBoot";
}

LevelRun::LevelRun(const std::string& contentDir, const std::string& saveDir)
    : world_(std::make_unique<engine::World>()) {
  engine::World& w = *world_;
  w.log().setEcho(false);
  registerGame(w);
  loadGameContent(w, contentDir);
  globals(w).saveDir = saveDir;
  OnItsOwn how;
  how.reason = "a level played headless";
  how.freshSeeds = false;
  how.rateQuestion = false;
  startOnItsOwn(w, how);
  engine::RoomDef boot;
  boot.name = kBootRoom;
  w.addRoom(boot);
  auto order = w.roomOrder();
  // Placed ahead of the loaded rooms, so the run begins here and not in Room_LangPick.
  order.insert(order.begin(), kBootRoom);
  w.setRoomOrder(order);
  w.setInputSource(&input_);
  w.start();
  w.setRoomEntryHook([](engine::World& world, const std::string& room) {
    if (isLevelRoom(room)) world.playRng().seed(levelSeed(room));
  });
}

LevelRun::~LevelRun() { world_->setRoomEntryHook({}); }

bool LevelRun::enter(const std::string& room) {
  engine::World& w = *world_;
  if (!isLevelRoom(room)) {
    w.log().error("levelrun.not_a_level", "LEVELRUN: " + room + " is not a level room");
    return false;
  }
  if (!w.gotoRoom(room)) return false;
  input_.set(0);
  w.step();  // the boot room's last frame; the level room starts at its end
  if (w.roomName() != room) return false;
  room_ = room;
  nextRoom_.clear();
  left_ = false;
  frames_ = 0;
  exitsAtEntry_ = lastLevelExit(w).count;
  note();
  return true;
}

void LevelRun::step(LevelKeys keys) {
  engine::World& w = *world_;
  input_.set(keys);
  // Copied before the frame too: if that frame leaves the room without a recorded exit, these are
  // the values that stay.
  if (!left_) note();
  w.step();
  ++frames_;
  if (!left_ && w.roomName() != room_) {
    left_ = true;
    nextRoom_ = w.roomName();
    // Through the door: the clock and deaths of the frame it was reached, as the exit recorded
    // them (the controller is gone with the room).
    const LevelExit& exit = lastLevelExit(w);
    // With 3 exits counted at entry, a door makes it 4 and its record is taken; a count still at 3
    // keeps the copy made before the frame.
    if (exit.count != exitsAtEntry_ && exit.room == room_) {
      time_ = exit.clock;
      deaths_ = exit.deaths;
    }
  } else if (!left_) {
    note();
  }
}

void LevelRun::note() {
  if (auto* c = world_->first<Obj_Controller>()) {
    time_ = c->clockValue();
    deaths_ = c->Deaths;
  }
}

std::optional<LevelRun::Position> LevelRun::robot() {
  oPlayer* p = world_->first<oPlayer>();
  if (!p) return std::nullopt;
  return Position{p->x, p->y};
}

bool LevelRun::dying() {
  engine::World& w = *world_;
  // Checked first, because a next room without a robot would otherwise read as a death.
  if (left_) return false;
  const engine::KindId marker = w.kinds().find("Obj_PlayerDie");
  return !w.first<oPlayer>() || (marker != engine::kNoKind && w.count(marker) > 0);
}

}  // namespace quorvel
