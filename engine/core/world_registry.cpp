// The instance registry: making and destroying instances, finding them, queries over kinds, and
// activation.
#include "engine/core/world.h"

#include <algorithm>

#include "engine/base/mathutil.h"

namespace engine {

// Grows the table on first use of a kind. A later call may resize the table and move the lists, so
// use the returned reference at once and do not keep it.
std::vector<Instance*>& World::kindList(KindId k) {
  if (static_cast<std::size_t>(k) >= byKind_.size()) byKind_.resize(static_cast<std::size_t>(k) + 1);
  return byKind_[static_cast<std::size_t>(k)];
}

// Takes ownership and enters the instance in the lists the phases work from. The id, kind and info
// must already be set, since they are read here. Appending keeps owned_ and each kind's list in id
// order, which walkKinds and first() rely on.
void World::register_(std::unique_ptr<Instance> inst) {
  Instance* raw = inst.get();
  byId_[raw->id_] = raw;
  kindList(raw->kind_).push_back(raw);
  owned_.push_back(std::move(inst));
  pendingDraw_.push_back(raw);
  if (spatial_) spatial_->added(*raw);
  // What a constructor set before the world knew the instance.
  noteSprite(*raw);
  // timerArmed also handles an instance made in the middle of the timer phase, so the list is not
  // pushed to directly here.
  if (raw->timer.anyArmed()) timerArmed(*raw);
  if ((raw->hspeed_ != 0 || raw->vspeed_ != 0 || raw->gravity != 0 || raw->friction != 0) &&
      !raw->internal.onMotionList) {
    raw->internal.onMotionList = true;
    motionList_.push_back(raw);
  }
}

// Builds an instance in a fixed order: construct, give it its identity, apply the placement,
// register, then run the create event.
Instance* World::makeInstance(KindInfo& info, const Placement& at) {
  std::unique_ptr<Instance> inst = info.factory();
  Instance* raw = inst.get();
  raw->world_ = this;
  raw->kind_ = info.id;
  raw->info_ = &info;
  raw->id_ = nextId_++;
  raw->x = at.x;
  raw->y = at.y;
  // Start and previous position both equal the placement, so a new instance does not appear to
  // have moved.
  raw->xprevious = raw->xstart = at.x;
  raw->yprevious = raw->ystart = at.y;
  // Placement attributes are set before the create event, as the placement itself is.
  if (at.depth) raw->depth = *at.depth;
  if (at.xscale) raw->image_xscale = *at.xscale;
  if (at.yscale) raw->image_yscale = *at.yscale;
  if (at.angle) raw->image_angle = *at.angle;
  if (at.frame) raw->image_index = *at.frame;
  // A kind's default sprite is the one named like the kind with an "s"/"Spr_" prefix only when
  // the kind sets it; the engine leaves sprite_index unset.
  // One made during a phase joins from the next phase (room entry runs between frames).
  raw->internal.activatedInPhase = inFrame_ ? phaseSerial_ : 0;
  register_(std::move(inst));
  // Runs last, so the create event can already find its own instance by id or kind. It may also
  // destroy it: the object stays allocated until freeDestroyed, so the returned pointer is valid
  // but callers that go on using it should check alive(), as enterRoom does.
  raw->onCreate();
  return raw;
}

// Returns null, after logging an error, for an unknown kind or one without a factory.
Instance* World::create(KindId k, double x, double y) {
  KindInfo* info = kinds_.infoMut(k);
  if (!info) {
    log_.error("instance.unknown_kind", "ENGINE: create of an unknown kind");
    return nullptr;
  }
  if (!info->factory) {
    log_.error("instance.no_factory", "ENGINE: kind " + info->name + " cannot be created (no factory)");
    return nullptr;
  }
  Placement at;
  at.x = x;
  at.y = y;
  return makeInstance(*info, at);
}

Instance* World::create(std::string_view kindName, double x, double y) {
  KindId k = kinds_.find(kindName);
  if (k == kNoKind) {
    log_.error("instance.unknown_kind", "ENGINE: create of unknown kind '" + std::string(kindName) + "'");
    return nullptr;
  }
  return create(k, x, y);
}

// Ignores null, a second destroy and instances of another world. The object is only marked here;
// freeDestroyed releases it later, so lists being walked by a phase keep valid pointers.
void World::destroy(Instance* i) {
  if (!i || i->destroyed_ || i->world_ != this) return;
  // Marked first so a destroy event that queries the world no longer finds itself.
  i->destroyed_ = true;
  anyDestroyed_ = true;
  byId_.erase(i->id_);
  // A deactivated instance already left the spatial index in deactivate, so only an active one is
  // removed.
  if (spatial_ && i->active_) spatial_->removed(*i);
  i->onDestroy();
}

Instance* World::find(InstanceId id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// Returns a copy of the active instances in creation order, so the caller may create or destroy
// while going through it.
std::vector<Instance*> World::all(KindId k) const {
  std::vector<Instance*> out;
  const KindInfo* info = kinds_.info(k);
  if (!info) return out;
  int lists = 0;
  for (KindId d : info->descendants) {
    if (static_cast<std::size_t>(d) >= byKind_.size()) continue;
    bool any = false;
    for (Instance* i : byKind_[static_cast<std::size_t>(d)])
      if (i->active()) {
        out.push_back(i);
        any = true;
      }
    lists += any;
  }
  // One list is already in id order; several joined end to end are not. Ids 3, 8 from one kind and
  // 5 from another arrive as 3, 8, 5 and must become 3, 5, 8.
  if (lists > 1) std::sort(out.begin(), out.end(), [](Instance* a, Instance* b) { return a->id() < b->id(); });
  return out;
}

int World::count(KindId k) const {
  const KindInfo* info = kinds_.info(k);
  if (!info) return 0;
  int n = 0;
  for (KindId d : info->descendants) {
    if (static_cast<std::size_t>(d) >= byKind_.size()) continue;
    for (Instance* i : byKind_[static_cast<std::size_t>(d)]) n += i->active();
  }
  return n;
}

// Each kind's list is in id order, so its first active entry is its oldest and the search of that
// list can stop there. The lowest id among those wins, without building the list that all() would.
Instance* World::first(KindId k) const {
  const KindInfo* info = kinds_.info(k);
  if (!info) return nullptr;
  Instance* best = nullptr;
  for (KindId d : info->descendants) {
    if (static_cast<std::size_t>(d) >= byKind_.size()) continue;
    for (Instance* i : byKind_[static_cast<std::size_t>(d)])
      if (i->active()) {
        if (!best || i->id() < best->id()) best = i;
        break;
      }
  }
  return best;
}

Instance* World::nth(KindId k, int n) const {
  // Counts from 0 in creation order; a negative or too large n gives null.
  if (n < 0) return nullptr;
  auto v = all(k);
  return static_cast<std::size_t>(n) < v.size() ? v[static_cast<std::size_t>(n)] : nullptr;
}

Instance* World::nearest(KindId k, double x, double y) const {
  Instance* best = nullptr;
  double bd = 0;
  for (Instance* i : all(k)) {
    double d = pointDistance(x, y, i->x, i->y);
    // The first candidate is taken whatever its distance, because bd starts at 0 and nothing could
    // be below it. The strict comparison leaves a tie to the older instance.
    if (!best || d < bd) best = i, bd = d;
  }
  return best;
}

Instance* World::furthest(KindId k, double x, double y) const {
  Instance* best = nullptr;
  double bd = 0;
  for (Instance* i : all(k)) {
    double d = pointDistance(x, y, i->x, i->y);
    if (!best || d > bd) best = i, bd = d;
  }
  return best;
}

Instance* World::randomInstance(KindId k) {
  auto v = all(k);
  // Returns before drawing a number, so an empty result leaves the play generator's state, which
  // stateHash covers, unchanged.
  if (v.empty()) return nullptr;
  return v[static_cast<std::size_t>(playRng_.irandom(static_cast<long long>(v.size()) - 1))];
}

std::vector<Instance*> World::instances() const {
  std::vector<Instance*> out;
  for (auto& p : owned_)
    if (p->alive()) out.push_back(p.get());
  return out;
}

// ---------------------------------------------------------------- activation

void World::activate(Instance& i) {
  // The early return also keeps an active instance from being added to the spatial index twice.
  if (i.destroyed_ || i.active_) return;
  i.active_ = true;
  // Phases skip an instance stamped with their own serial: one activated while phaseSerial_ is 7
  // sits out phase 7 and takes part from phase 8.
  i.internal.activatedInPhase = inFrame_ ? phaseSerial_ : 0;
  if (spatial_) spatial_->added(i);
}

// Leaves the instance in the kind, timer, motion and draw lists, where the phases pass over it.
// Its armed timers therefore hold their counts until it is activated again.
void World::deactivate(Instance& i) {
  if (i.destroyed_ || !i.active_) return;
  i.active_ = false;
  if (spatial_) spatial_->removed(i);
}

void World::activateAll() {
  for (std::size_t n = 0; n < owned_.size(); ++n) activate(*owned_[n]);
}

// A null `except` matches no instance, so everything is deactivated.
void World::deactivateAll(Instance* except) {
  for (std::size_t n = 0; n < owned_.size(); ++n)
    if (owned_[n].get() != except) deactivate(*owned_[n]);
}

void World::activateKind(KindId k) {
  const KindInfo* info = kinds_.info(k);
  if (!info) return;
  for (KindId d : info->descendants) {
    if (static_cast<std::size_t>(d) >= byKind_.size()) continue;
    for (Instance* i : byKind_[static_cast<std::size_t>(d)]) activate(*i);
  }
}

void World::deactivateKind(KindId k, Instance* except) {
  const KindInfo* info = kinds_.info(k);
  if (!info) return;
  for (KindId d : info->descendants) {
    if (static_cast<std::size_t>(d) >= byKind_.size()) continue;
    for (Instance* i : byKind_[static_cast<std::size_t>(d)])
      if (i != except) deactivate(*i);
  }
}

// Tests for overlap, with touching edges counted: for l = 0 and w = 100, a box whose left is 100
// is in and one at 101 is out. Without a bounding box the position alone decides.
bool World::inRegion(Instance& i, double l, double t, double w, double h) {
  BBox b = bbox(i);
  double r = l + w, btm = t + h;
  if (b.none) return i.x >= l && i.x <= r && i.y >= t && i.y <= btm;
  return b.right >= l && b.left <= r && b.bottom >= t && b.top <= btm;
}

void World::activateRegion(double l, double t, double w, double h, bool inside) {
  for (std::size_t n = 0; n < owned_.size(); ++n) {
    Instance& i = *owned_[n];
    if (i.destroyed_ || i.active_) continue;
    // With `inside` false this picks the instances that do not touch the region at all; one
    // straddling its edge counts as inside.
    if (inRegion(i, l, t, w, h) == inside) activate(i);
  }
}

void World::deactivateRegion(double l, double t, double w, double h, bool inside, Instance* except) {
  for (std::size_t n = 0; n < owned_.size(); ++n) {
    Instance& i = *owned_[n];
    if (&i == except || !i.active()) continue;
    if (inRegion(i, l, t, w, h) == inside) deactivate(i);
  }
}

}  // namespace engine
