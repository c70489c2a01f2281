// Rooms: entering and leaving them (persistence included) and the room changes asked for during a
// frame. The definitions, the order and the creation code are the RoomCatalog's.
#include "engine/core/world.h"

#include <algorithm>

namespace engine {

// Only records the request; applyRoomChange carries it out later, so the caller goes on running in
// the current room. The name is checked now, so a bad one is refused while the current room is
// still intact.
bool World::gotoRoom(std::string_view name) {
  if (!lookupRoom(name)) {
    log_.error("room.missing", "ENGINE: no room named '" + std::string(name) + "'; staying in '" + roomName_ + "'");
    return false;
  }
  // A pending game restart or game end outranks a room change. The request is dropped but still
  // answered with true, because the room does exist. Between goto and restart of a room, the later
  // request wins.
  if (pending_ == Pending::GameRestart || pending_ == Pending::GameEnd) return true;
  pending_ = Pending::Goto;
  pendingRoom_ = std::string(name);
  return true;
}

bool World::gotoNextRoom() {
  std::string next = nextRoomName(roomName_);
  if (next.empty()) {
    log_.warning("room.no_next", "ENGINE: '" + roomName_ + "' is the last room; no next room");
    return false;
  }
  return gotoRoom(next);
}

void World::restartRoom() {
  if (pending_ == Pending::GameRestart || pending_ == Pending::GameEnd) return;
  pending_ = Pending::Restart;
}
// Replaces a pending goto or room restart, but never a pending game end.
void World::restartGame() {
  if (pending_ != Pending::GameEnd) pending_ = Pending::GameRestart;
}
void World::endGame() { pending_ = Pending::GameEnd; }

// Enters the first room at once instead of through pending_. applyRoomChange also calls this for a
// game restart, after it has emptied the world.
void World::start() {
  started_ = true;
  if (roomOrder().empty()) {
    log_.error("room.order_empty", "ENGINE: the room order is empty");
    return;
  }
  enterRoom(roomOrder().front(), true);
}

// Derives every lookup and work list from owned_, which alone owns the live instances; the lists
// hold raw pointers. It must run after instances are moved into or out of owned_ in bulk.
void World::rebuildLists() {
  for (auto& l : byKind_) l.clear();
  byId_.clear();
  // Carried and unstashed instances are merely appended to each other, so the order is restored by
  // id: 3, 40 followed by 10, 12 becomes 3, 10, 12, 40.
  std::sort(owned_.begin(), owned_.end(), [](const auto& a, const auto& b) { return a->id() < b->id(); });
  for (auto& p : owned_) {
    kindList(p->kind_).push_back(p.get());
    byId_[p->id_] = p.get();
  }
  drawOrder_.clear();
  pendingDraw_.clear();
  for (auto& p : owned_)
    if (!p->destroyed_) drawOrder_.push_back(p.get());
  timerList_.clear();
  timerLate_.clear();
  motionList_.clear();
  animList_.clear();
  movedList_.clear();
  timerListSorted_ = animListSorted_ = true;
  for (auto& p : owned_) {
    Instance& i = *p;
    // The flags mirror membership of the lists emptied above, so they are cleared before the
    // instance is entered again.
    i.internal.onTimerList = i.internal.onMotionList = i.internal.onAnimList = i.internal.onMovedList = false;
    // Arriving in a room must not look like a movement from the position held before it.
    i.xprevious = i.x;
    i.yprevious = i.y;
    if (i.timer.anyArmed()) {
      i.internal.onTimerList = true;
      timerList_.push_back(&i);
    }
    if (i.hspeed_ != 0 || i.vspeed_ != 0 || i.gravity != 0 || i.friction != 0) {
      i.internal.onMotionList = true;
      motionList_.push_back(&i);
    }
    noteSprite(i);
  }
  if (spatial_) {
    spatial_->reset();
    for (auto& p : owned_)
      if (p->active()) spatial_->added(*p);
  }
}

void World::leaveRoom() {
  // Room end for everyone, then the room's own instances go: kept whole when the room is
  // persistent, otherwise removed without their destroy event.
  for (std::size_t n = 0; n < owned_.size(); ++n) {
    // Reached by index, with the size read again each turn, so the loop stays valid if a handler
    // makes owned_ grow.
    Instance& i = *owned_[n];
    if (i.active() && i.handles(Instance::kEvRoomEnd)) i.onRoomEnd();
  }
  freeDestroyed();
  std::vector<std::unique_ptr<Instance>> keep, stay;
  // A persistent instance travels on even when the room it leaves is persistent too; only the
  // others can be stashed.
  for (auto& p : owned_) (p->persistent ? keep : stay).push_back(std::move(p));
  owned_ = std::move(keep);
  if (roomPersistent_ && !roomName_.empty()) {
    stash_[roomName_] = KeptRoom{std::move(stay), view_};
  } else {
    stay.clear();
  }
  // Until this runs, the lists still point at instances that were stashed or freed above.
  rebuildLists();
}

// Expects the previous room to be left already: owned_ holds just the persistent instances that
// came along. With fresh set, a stashed state of the room is discarded instead of restored.
void World::enterRoom(const std::string& name, bool fresh) {
  const RoomDef* def = lookupRoom(name);
  if (!def) {
    log_.error("room.missing", "ENGINE: no room named '" + name + "'");
    return;
  }
  RoomDef room = *def;  // the creation code may add rooms; keep our own copy
  roomName_ = room.name;
  // The hook sees the new room name, but still the old size, speed and view, and none of the new
  // room's instances.
  if (roomEntryHook_) roomEntryHook_(*this, room.name);
  // These settings come from the definition on every entry, even into a stashed room; only its
  // instances and view are restored.
  roomWidth_ = room.width;
  roomHeight_ = room.height;
  roomSpeed = room.speed;
  roomBackground = room.background;
  roomBackdrop = Backdrop{};
  roomPersistent_ = room.persistent;
  view_ = View{};
  view_.enabled = room.view.enabled;
  view_.x = room.view.x;
  view_.y = room.view.y;
  view_.w = room.view.w;
  view_.h = room.view.h;
  view_.portX = room.view.portX;
  view_.portY = room.view.portY;
  view_.portW = room.view.portW;
  view_.portH = room.view.portH;
  view_.angle = room.view.angle;
  view_.follow = room.view.follow.empty() ? kNoKind : kinds_.find(room.view.follow);
  view_.hborder = room.view.hborder;
  view_.vborder = room.view.vborder;
  view_.hspeedMax = room.view.hspeedMax;
  view_.vspeedMax = room.view.vspeedMax;

  auto st = stash_.find(room.name);
  if (!fresh && st != stash_.end()) {
    for (auto& p : st->second.instances) owned_.push_back(std::move(p));
    view_ = st->second.view;  // the view comes back where it was left
    stash_.erase(st);
    rebuildLists();
  } else {
    if (st != stash_.end()) stash_.erase(st);
    // The pointers to placed instances refer to the local copy of the room, so they hold even if a
    // create event changes the catalog.
    std::vector<std::pair<Instance*, const PlacedInstance*>> placed;
    for (const PlacedInstance& pi : room.instances) {
      KindId k = kinds_.find(pi.kind);
      KindInfo* info = kinds_.infoMut(k);
      if (!info || !info->factory) {
        log_.error("room.unknown_kind", "ENGINE: room " + room.name + ": " + pi.label + ": unknown kind '" + pi.kind + "'");
        continue;
      }
      Placement at;
      at.x = pi.x;
      at.y = pi.y;
      at.depth = pi.depth;
      at.xscale = pi.xscale;
      at.yscale = pi.yscale;
      at.angle = pi.angle;
      at.frame = pi.frame;
      Instance* raw = makeInstance(*info, at);
      placed.emplace_back(raw, &pi);
    }
    // Parameter blocks after every create event, so they override what create set.
    for (auto& [inst, pi] : placed) {
      // A create event, its own or a later instance's, may already have destroyed it.
      if (!inst->alive()) continue;
      for (const auto& [field, value] : pi->params) {
        const FieldSpec* f = kinds_.findField(inst->kind(), field);
        if (!f) {
          log_.error("room.unknown_field", "ENGINE: room " + room.name + ": " + pi->label + " (" + pi->kind + "): unknown field '" + field + "'");
          continue;
        }
        if ((f->type == FieldSpec::Type::String) != value.isString()) {
          log_.error("room.field_type", "ENGINE: room " + room.name + ": " + pi->label + " (" + pi->kind + "): field '" + field +
                     "' has the wrong type");
          continue;
        }
        f->set(*inst, value);
      }
    }
    // Runs once the parameters are set, and is skipped when a stashed room comes back.
    if (const RoomCatalog::CreationCode* code = rooms_.creationCode(room.name)) (*code)(*this);
  }
  // Room start reaches carried, restored and newly placed instances alike.
  for (std::size_t n = 0; n < owned_.size(); ++n) {
    Instance& i = *owned_[n];
    if (i.active() && i.handles(Instance::kEvRoomStart)) i.onRoomStart();
  }
  viewPhase();
}

void World::dropAllInstances() {
  owned_.clear();
  stash_.clear();
  rebuildLists();
}

// The request is cleared before it is acted on, so a change asked for by a room start handler
// stays pending for the next call.
void World::applyRoomChange() {
  Pending p = pending_;
  pending_ = Pending::None;
  switch (p) {
    case Pending::None:
      return;
    case Pending::Goto:
      leaveRoom();
      enterRoom(pendingRoom_, false);
      return;
    case Pending::Restart: {
      std::string name = roomName_;
      leaveRoom();
      // leaveRoom has just stashed the room if it is persistent; a restart must not bring that
      // state back.
      stash_.erase(name);
      enterRoom(name, true);
      return;
    }
    case Pending::GameRestart:
      for (std::size_t n = 0; n < owned_.size(); ++n) {
        Instance& i = *owned_[n];
        if (i.active() && i.handles(Instance::kEvRoomEnd)) i.onRoomEnd();
      }
      // Persistent instances and stashed rooms go too, so the game starts again from nothing.
      dropAllInstances();
      async_.clear();
      roomName_.clear();
      start();
      return;
    case Pending::GameEnd:
      for (std::size_t n = 0; n < owned_.size(); ++n) {
        Instance& i = *owned_[n];
        // Tests alive() where the room events test active(), and asks no handles() first.
        // Instances in stashed rooms are not told.
        if (i.alive()) i.onGameEnd();
      }
      running_ = false;
      return;
  }
}

}  // namespace engine
