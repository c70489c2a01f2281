#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/index.h"
#include "engine/core/mathutil.h"

namespace engine {

World::World() : renderer_(std::make_unique<gfx::NullRenderer>()), audio_(std::make_unique<audio::NullAudio>()) {
  // Every world has collision: masks, queries and contacts go through the grid index.
  spatial_ = std::make_unique<collision::Index>(*this);
  renderer_->attach(assets_, log_);
  audio_->attach(assets_, log_);
}

World::~World() {
  // Instances release what they own in their destructors; no events run at teardown.
  owned_.clear();
  stash_.clear();
}

void World::setRenderer(std::unique_ptr<gfx::Renderer> r) {
  std::unique_ptr<gfx::Renderer> next = r ? std::move(r) : std::make_unique<gfx::NullRenderer>();
  // Fonts, draw state and sprite pixels carry over to the new renderer.
  next->attach(assets_, log_, renderer_.get());
  renderer_ = std::move(next);
}
void World::setAudio(std::unique_ptr<audio::Audio> a) {
  audio_ = a ? std::move(a) : std::make_unique<audio::NullAudio>();
  audio_->attach(assets_, log_);
}

void World::addOverlay(Overlay* o) {
  if (o && std::find(overlays_.begin(), overlays_.end(), o) == overlays_.end()) overlays_.push_back(o);
}
void World::removeOverlay(Overlay* o) { std::erase(overlays_, o); }

void World::setSpatial(std::unique_ptr<SpatialSystem> s) {
  spatial_ = std::move(s);
  if (!spatial_) return;
  spatial_->reset();
  for (auto& p : owned_)
    if (p->active()) spatial_->added(*p);
}

BBox World::bbox(const Instance& i) {
  if (spatial_) return spatial_->bbox(i);
  // Without a collision module: the sprite's box at the position, unscaled and unrotated.
  BBox b;
  const SpriteDef* d = assets_.spriteDef(i.mask_index != kNoSprite ? i.mask_index.get() : i.sprite_index.get());
  if (!d || d->mask == MaskShape::None) return b;
  PixelBox pb = d->maskBox(static_cast<int>(i.image_index));
  if (pb.empty()) return b;
  b.none = false;
  b.left = static_cast<int>(std::floor(i.x + pb.left - d->xorig + 0.5));
  b.top = static_cast<int>(std::floor(i.y + pb.top - d->yorig + 0.5));
  b.right = b.left + (pb.right - pb.left);
  b.bottom = b.top + (pb.bottom - pb.top);
  return b;
}

void World::fieldChanged(Instance& i, FieldRole r) {
  if (i.destroyed_) return;
  switch (r) {
    case FieldRole::Motion:
      if (!i.internal.onMotionList) {
        i.internal.onMotionList = true;
        motionList_.push_back(&i);
      }
      return;
    case FieldRole::Position:
      if (!i.internal.onMovedList) {
        i.internal.onMovedList = true;
        movedList_.push_back(&i);
      }
      break;
    case FieldRole::Sprite:
      noteSprite(i);
      break;
    case FieldRole::Mask:
      break;
  }
  if (spatial_ && i.active() && !i.internal.geomDirty) {
    i.internal.geomDirty = true;
    spatial_->changed(i);
  }
}

void World::noteSprite(Instance& i) {
  if (i.internal.onAnimList) return;
  const SpriteDef* d = assets_.spriteDef(i.sprite_index);
  if (!d || (d->frames <= 1 && !i.handles(Instance::kEvAnimationEnd))) return;
  i.internal.onAnimList = true;
  animList_.push_back(&i);
  animListSorted_ = false;
}

void World::timerArmed(Instance& i) {
  if (i.destroyed_ || i.internal.onTimerList) return;
  i.internal.onTimerList = true;
  if (inTimerPhase_) {
    // The timer phase walks in creation order: one armed ahead of the walk joins it at its
    // place, as it would in a walk over every instance; one behind it (or made during the
    // phase) waits for the next frame.
    InstanceId cur = timerWalk_ < timerList_.size() ? timerList_[timerWalk_]->id() : 0;
    if (i.id() > cur && i.id() < timerPhaseNextId_) {
      auto first = timerList_.begin() + static_cast<std::ptrdiff_t>(timerWalk_ + 1);
      auto last = timerList_.begin() + static_cast<std::ptrdiff_t>(timerWalkEnd_);
      auto pos = std::lower_bound(first, last, &i, [](Instance* a, Instance* b) { return a->id() < b->id(); });
      timerList_.insert(pos, &i);
      ++timerWalkEnd_;
    } else {
      timerLate_.push_back(&i);
    }
    return;
  }
  timerList_.push_back(&i);
  timerListSorted_ = false;
}

// ---------------------------------------------------------------- instances

std::vector<Instance*>& World::kindList(KindId k) {
  if (static_cast<std::size_t>(k) >= byKind_.size()) byKind_.resize(static_cast<std::size_t>(k) + 1);
  return byKind_[static_cast<std::size_t>(k)];
}

void World::register_(std::unique_ptr<Instance> inst) {
  Instance* raw = inst.get();
  byId_[raw->id_] = raw;
  kindList(raw->kind_).push_back(raw);
  owned_.push_back(std::move(inst));
  pendingDraw_.push_back(raw);
  if (spatial_) spatial_->added(*raw);
  // What a constructor set before the world knew the instance.
  noteSprite(*raw);
  if (raw->timer.anyArmed()) timerArmed(*raw);
  if ((raw->hspeed_ != 0 || raw->vspeed_ != 0 || raw->gravity != 0 || raw->friction != 0) &&
      !raw->internal.onMotionList) {
    raw->internal.onMotionList = true;
    motionList_.push_back(raw);
  }
}

Instance* World::create(KindId k, double x, double y) {
  KindInfo* info = kinds_.infoMut(k);
  if (!info) {
    log_.debug("ENGINE: create of an unknown kind");
    return nullptr;
  }
  if (!info->factory) {
    log_.debug("ENGINE: kind " + info->name + " cannot be created (no factory)");
    return nullptr;
  }
  std::unique_ptr<Instance> inst = info->factory();
  Instance* raw = inst.get();
  raw->world_ = this;
  raw->kind_ = k;
  raw->info_ = info;
  raw->id_ = nextId_++;
  raw->x = x;
  raw->y = y;
  raw->xprevious = raw->xstart = x;
  raw->yprevious = raw->ystart = y;
  // A kind's default sprite is the one named like the kind with an "s"/"Spr_" prefix only when
  // the kind sets it; the engine leaves sprite_index unset.
  raw->internal.activatedInPhase = inFrame_ ? phaseSerial_ : 0;
  register_(std::move(inst));
  raw->onCreate();
  return raw;
}

Instance* World::create(std::string_view kindName, double x, double y) {
  KindId k = kinds_.find(kindName);
  if (k == kNoKind) {
    log_.debug("ENGINE: create of unknown kind '" + std::string(kindName) + "'");
    return nullptr;
  }
  return create(k, x, y);
}

void World::destroy(Instance* i) {
  if (!i || i->destroyed_ || i->world_ != this) return;
  // Marked first so a destroy event that queries the world no longer finds itself.
  i->destroyed_ = true;
  anyDestroyed_ = true;
  byId_.erase(i->id_);
  if (spatial_ && i->active_) spatial_->removed(*i);
  i->onDestroy();
}

Instance* World::find(InstanceId id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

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
  if (n < 0) return nullptr;
  auto v = all(k);
  return static_cast<std::size_t>(n) < v.size() ? v[static_cast<std::size_t>(n)] : nullptr;
}

Instance* World::nearest(KindId k, double x, double y) const {
  Instance* best = nullptr;
  double bd = 0;
  for (Instance* i : all(k)) {
    double d = pointDistance(x, y, i->x, i->y);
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
  if (i.destroyed_ || i.active_) return;
  i.active_ = true;
  i.internal.activatedInPhase = inFrame_ ? phaseSerial_ : 0;
  if (spatial_) spatial_->added(i);
}

void World::deactivate(Instance& i) {
  if (i.destroyed_ || !i.active_) return;
  i.active_ = false;
  if (spatial_) spatial_->removed(i);
}

void World::activateAll() {
  for (std::size_t n = 0; n < owned_.size(); ++n) activate(*owned_[n]);
}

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

// ---------------------------------------------------------------- rooms

void World::addRoom(RoomDef def) {
  std::string name = def.name;
  rooms_[name] = std::move(def);
}

const RoomDef* World::roomDef(std::string_view name) const {
  auto it = rooms_.find(name);
  return it == rooms_.end() ? nullptr : &it->second;
}

const RoomDef* World::lookupRoom(std::string_view name) {
  if (const RoomDef* d = roomDef(name)) return d;
  if (provider_) return provider_(*this, name);
  return nullptr;
}

void World::setRoomCreationCode(std::string room, std::function<void(World&)> code) {
  creationCode_[std::move(room)] = std::move(code);
}

int World::roomIndex(std::string_view name) const {
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (order_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string World::nextRoomName(std::string_view name) const {
  int i = roomIndex(name);
  if (i < 0 || static_cast<std::size_t>(i) + 1 >= order_.size()) return "";
  return order_[static_cast<std::size_t>(i) + 1];
}

bool World::gotoRoom(std::string_view name) {
  if (!lookupRoom(name)) {
    log_.debug("ENGINE: no room named '" + std::string(name) + "'; staying in '" + roomName_ + "'");
    return false;
  }
  if (pending_ == Pending::GameRestart || pending_ == Pending::GameEnd) return true;
  pending_ = Pending::Goto;
  pendingRoom_ = std::string(name);
  return true;
}

bool World::gotoNextRoom() {
  std::string next = nextRoomName(roomName_);
  if (next.empty()) {
    log_.debug("ENGINE: '" + roomName_ + "' is the last room; no next room");
    return false;
  }
  return gotoRoom(next);
}

void World::restartRoom() {
  if (pending_ == Pending::GameRestart || pending_ == Pending::GameEnd) return;
  pending_ = Pending::Restart;
}
void World::restartGame() {
  if (pending_ != Pending::GameEnd) pending_ = Pending::GameRestart;
}
void World::endGame() { pending_ = Pending::GameEnd; }

void World::start() {
  started_ = true;
  if (order_.empty()) {
    log_.debug("ENGINE: the room order is empty");
    return;
  }
  enterRoom(order_.front(), true);
}

void World::rebuildLists() {
  for (auto& l : byKind_) l.clear();
  byId_.clear();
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
    i.internal.onTimerList = i.internal.onMotionList = i.internal.onAnimList = i.internal.onMovedList = false;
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
    Instance& i = *owned_[n];
    if (i.active() && i.handles(Instance::kEvRoomEnd)) i.onRoomEnd();
  }
  freeDestroyed();
  std::vector<std::unique_ptr<Instance>> keep, stay;
  for (auto& p : owned_) (p->persistent ? keep : stay).push_back(std::move(p));
  owned_ = std::move(keep);
  if (roomPersistent_ && !roomName_.empty()) {
    stash_[roomName_] = std::move(stay);
  } else {
    stay.clear();
  }
  rebuildLists();
}

void World::enterRoom(const std::string& name, bool fresh) {
  const RoomDef* def = lookupRoom(name);
  if (!def) {
    log_.debug("ENGINE: no room named '" + name + "'");
    return;
  }
  RoomDef room = *def;  // the creation code may add rooms; keep our own copy
  roomName_ = room.name;
  roomWidth_ = room.width;
  roomHeight_ = room.height;
  roomSpeed = room.speed;
  roomBackground = room.background;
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
    for (auto& p : st->second) owned_.push_back(std::move(p));
    stash_.erase(st);
    rebuildLists();
  } else {
    if (st != stash_.end()) stash_.erase(st);
    std::vector<std::pair<Instance*, const PlacedInstance*>> placed;
    for (const PlacedInstance& pi : room.instances) {
      KindId k = kinds_.find(pi.kind);
      KindInfo* info = kinds_.infoMut(k);
      if (!info || !info->factory) {
        log_.debug("ENGINE: room " + room.name + ": " + pi.label + ": unknown kind '" + pi.kind + "'");
        continue;
      }
      // Placement attributes are set before the create event, as the placement itself is.
      std::unique_ptr<Instance> inst = info->factory();
      Instance* raw = inst.get();
      raw->world_ = this;
      raw->kind_ = k;
      raw->info_ = info;
      raw->id_ = nextId_++;
      raw->x = pi.x;
      raw->y = pi.y;
      raw->xprevious = raw->xstart = pi.x;
      raw->yprevious = raw->ystart = pi.y;
      if (pi.depth) raw->depth = *pi.depth;
      if (pi.xscale) raw->image_xscale = *pi.xscale;
      if (pi.yscale) raw->image_yscale = *pi.yscale;
      if (pi.angle) raw->image_angle = *pi.angle;
      if (pi.frame) raw->image_index = *pi.frame;
      register_(std::move(inst));
      raw->onCreate();
      placed.emplace_back(raw, &pi);
    }
    // Parameter blocks after every create event, so they override what create set.
    for (auto& [inst, pi] : placed) {
      if (!inst->alive()) continue;
      for (const auto& [field, value] : pi->params) {
        const FieldSpec* f = kinds_.findField(inst->kind(), field);
        if (!f) {
          log_.debug("ENGINE: room " + room.name + ": " + pi->label + " (" + pi->kind + "): unknown field '" + field + "'");
          continue;
        }
        if ((f->type == FieldSpec::Type::String) != value.isString()) {
          log_.debug("ENGINE: room " + room.name + ": " + pi->label + " (" + pi->kind + "): field '" + field +
                     "' has the wrong type");
          continue;
        }
        f->set(*inst, value);
      }
    }
    auto code = creationCode_.find(room.name);
    if (code != creationCode_.end()) code->second(*this);
  }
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
      stash_.erase(name);
      enterRoom(name, true);
      return;
    }
    case Pending::GameRestart:
      for (std::size_t n = 0; n < owned_.size(); ++n) {
        Instance& i = *owned_[n];
        if (i.active() && i.handles(Instance::kEvRoomEnd)) i.onRoomEnd();
      }
      dropAllInstances();
      async_.clear();
      roomName_.clear();
      start();
      return;
    case Pending::GameEnd:
      for (std::size_t n = 0; n < owned_.size(); ++n) {
        Instance& i = *owned_[n];
        if (i.alive()) i.onGameEnd();
      }
      running_ = false;
      return;
  }
}

// ---------------------------------------------------------------- the frame

namespace {

// Visits, in creation order, the instances of the kinds that `wanted` accepts, so a phase does not
// touch the thousands of instances of kinds that have nothing to do in it. Each list's length is
// taken at the start: instances made during the walk join from the next one. The per-kind lists
// are in creation order, and a few of them are merged by id; when many kinds are wanted the
// instance list is walked instead.
template <class Wanted, class F>
void walkKinds(const std::vector<std::vector<Instance*>>& byKind, const std::vector<std::unique_ptr<Instance>>& owned,
               const KindRegistry& kinds, Wanted&& wanted, F&& f) {
  constexpr std::size_t kMaxMerged = 8;
  struct Cursor {
    std::size_t kind, at, end;
  };
  Cursor cursors[kMaxMerged];
  std::size_t m = 0;
  bool linear = false;
  for (std::size_t k = 0; k < byKind.size() && !linear; ++k) {
    if (byKind[k].empty() || !wanted(*kinds.info(static_cast<KindId>(k)))) continue;
    if (m == kMaxMerged) {
      linear = true;
      break;
    }
    cursors[m++] = Cursor{k, 0, byKind[k].size()};
  }
  if (linear) {
    const std::size_t n = owned.size();
    for (std::size_t k = 0; k < n; ++k) f(owned[k].get());
    return;
  }
  // The lists may grow (and move) while f runs: they are read by index.
  for (;;) {
    Cursor* best = nullptr;
    InstanceId bestId = 0;
    for (std::size_t c = 0; c < m; ++c) {
      Cursor& cur = cursors[c];
      if (cur.at == cur.end) continue;
      InstanceId id = byKind[cur.kind][cur.at]->id();
      if (!best || id < bestId) best = &cur, bestId = id;
    }
    if (!best) return;
    f(byKind[best->kind][best->at++]);
  }
}

}  // namespace

template <class F>
void World::phase(std::uint32_t bit, F&& f) {
  ++phaseSerial_;
  walkKinds(byKind_, owned_, kinds_, [bit](const KindInfo& k) { return !(k.noHandler & bit); }, [&](Instance* i) {
    if (!i->active_ || i->destroyed_ || (i->info_->noHandler & bit)) return;
    if (i->internal.activatedInPhase == phaseSerial_) return;  // activated during this phase
    f(*i);
  });
}

void World::timerPhase() {
  ++phaseSerial_;
  auto byId = [](Instance* a, Instance* b) { return a->id() < b->id(); };
  if (!timerListSorted_) {
    std::sort(timerList_.begin(), timerList_.end(), byId);
    timerListSorted_ = true;
  }
  inTimerPhase_ = true;
  timerPhaseNextId_ = nextId_;
  timerWalkEnd_ = timerList_.size();
  for (timerWalk_ = 0; timerWalk_ < timerWalkEnd_; ++timerWalk_) {
    Instance* i = timerList_[timerWalk_];
    if (!i->active_ || i->destroyed_ || i->internal.activatedInPhase == phaseSerial_) continue;
    for (std::size_t t = 0; t < static_cast<std::size_t>(kTimerCount); ++t) {
      double& v = i->timer.raw(t);
      if (v > 0) {
        v -= 1;
        if (v <= 0) {
          v = -1;
          i->onTimer(static_cast<int>(t));
          if (!i->active()) break;
        }
      } else if (v == 0) {
        v = -1;  // set to exactly 0: switched off without firing
      }
    }
  }
  inTimerPhase_ = false;
  std::erase_if(timerList_, [](Instance* i) {
    if (!i->destroyed_ && i->timer.anyArmed()) return false;
    i->internal.onTimerList = false;
    return true;
  });
  if (!timerLate_.empty()) {
    for (Instance* i : timerLate_)
      if (!i->destroyed_) timerList_.push_back(i);
    timerLate_.clear();
    timerListSorted_ = false;
  }
}

void World::keyPhase() {
  if (input_.pressed.none() && input_.released.none()) return;
  std::vector<int> pressed, released;
  for (int key = 0; key < input::kKeyCount; ++key) {
    if (input_.pressed[static_cast<std::size_t>(key)]) pressed.push_back(key);
    if (input_.released[static_cast<std::size_t>(key)]) released.push_back(key);
  }
  const std::uint32_t bits = Instance::kEvKeyPressed | Instance::kEvKeyReleased;
  ++phaseSerial_;
  auto wanted = [bits](const KindInfo& k) { return (k.noHandler & bits) != bits; };
  walkKinds(byKind_, owned_, kinds_, wanted, [&](Instance* i) {
    if (!i->active() || i->internal.activatedInPhase == phaseSerial_) return;
    for (int key : pressed) {
      if (!i->active() || !i->handles(Instance::kEvKeyPressed)) break;
      i->onKeyPressed(key);
    }
    for (int key : released) {
      if (!i->active() || !i->handles(Instance::kEvKeyReleased)) break;
      i->onKeyReleased(key);
    }
  });
}

void World::mousePhase() {
  // Mouse events over instances: enter and leave as the pointer (in room coordinates) crosses an
  // instance's bounding box, and the buttons pressed or released over it.
  const input::Mouse& m = input_.mouse;
  const auto& b = m.buttons;
  const bool anyButton = b.pressed.any() || b.released.any();
  ++phaseSerial_;
  auto wanted = [](const KindInfo& k) { return !(k.noHandler & Instance::kEvMouse); };
  walkKinds(byKind_, owned_, kinds_, wanted, [&](Instance* i) {
    if (!i->active() || !i->handles(Instance::kEvMouse) || i->internal.activatedInPhase == phaseSerial_) return;
    const BBox box = bbox(*i);
    const bool over = !box.none && m.roomX >= box.left && m.roomX < box.right + 1 && m.roomY >= box.top &&
                      m.roomY < box.bottom + 1;
    if (over != i->internal.mouseOver) {
      i->internal.mouseOver = over;
      i->onMouse(over ? input::kMouseEnter : input::kMouseLeave);
      if (!i->active()) return;
    }
    if (!over || !anyButton) return;
    for (int btn = 0; btn < input::kMouseButtonCount && i->active(); ++btn) {
      if (b.isPressed(btn)) i->onMouse(input::kMouseLeftPressed + 2 * btn);
      if (i->active() && b.isReleased(btn)) i->onMouse(input::kMouseLeftReleased + 2 * btn);
    }
  });
}

void World::motionPhase() {
  ++phaseSerial_;
  const std::size_t n = motionList_.size();
  for (std::size_t k = 0; k < n; ++k) {
    Instance* i = motionList_[k];
    if (!i->active() || i->internal.activatedInPhase == phaseSerial_) continue;
    if (i->friction == 0 && i->gravity == 0 && i->hspeed_ == 0 && i->vspeed_ == 0) continue;
    if (i->friction != 0 && i->speed_ != 0) {
      double s = i->speed_;
      double ns = s > 0 ? std::max(0.0, s - i->friction) : std::min(0.0, s + i->friction);
      i->setSpeed(ns);
    }
    if (i->gravity != 0) i->motionAdd(i->gravity_direction, i->gravity);
    if (i->hspeed_ != 0) i->x += i->hspeed_;
    if (i->vspeed_ != 0) i->y += i->vspeed_;
  }
  std::erase_if(motionList_, [](Instance* i) {
    if (!i->destroyed_ && (i->friction != 0 || i->gravity != 0 || i->hspeed_ != 0 || i->vspeed_ != 0)) return false;
    i->internal.onMotionList = false;
    return true;
  });
}

void World::contactPhase() {
  if (!spatial_) return;
  ++phaseSerial_;
  std::vector<Instance*> hits;
  auto hasContacts = [](const KindInfo& k) { return !k.allContacts.empty(); };
  walkKinds(byKind_, owned_, kinds_, hasContacts, [&](Instance* i) {
    if (!i->active() || i->info_->allContacts.empty() || i->internal.activatedInPhase == phaseSerial_) return;
    for (KindId other : i->info_->allContacts) {
      hits.clear();
      spatial_->overlapping(*i, other, hits);
      for (Instance* o : hits) {
        if (!i->active()) break;
        if (o == i || !o->active() || o->internal.activatedInPhase == phaseSerial_) continue;
        i->onContact(other, *o);
      }
      if (!i->active()) break;
    }
  });
}

void World::outsidePhase() {
  const std::uint32_t bits = Instance::kEvOutsideRoom | Instance::kEvOutsideView;
  ++phaseSerial_;
  auto wanted = [bits](const KindInfo& k) { return (k.noHandler & bits) != bits; };
  walkKinds(byKind_, owned_, kinds_, wanted, [&](Instance* i) {
    if (!i->active() || (i->info_->noHandler & bits) == bits || i->internal.activatedInPhase == phaseSerial_) return;
    BBox b = bbox(*i);
    double l = b.none ? i->x.get() : b.left, r = b.none ? i->x.get() : b.right;
    double t = b.none ? i->y.get() : b.top, btm = b.none ? i->y.get() : b.bottom;
    if (i->handles(Instance::kEvOutsideRoom)) {
      bool out = r < 0 || l >= roomWidth_ || btm < 0 || t >= roomHeight_;
      if (out && !i->internal.outsideRoom) {
        i->internal.outsideRoom = true;
        i->onOutsideRoom();
      } else if (!out) {
        i->internal.outsideRoom = false;
      }
    }
    if (i->active() && i->handles(Instance::kEvOutsideView) && view_.enabled) {
      bool out = r < view_.x || l >= view_.x + view_.w || btm < view_.y || t >= view_.y + view_.h;
      if (out && !i->internal.outsideView) {
        i->internal.outsideView = true;
        i->onOutsideView();
      } else if (!out) {
        i->internal.outsideView = false;
      }
    }
  });
}

void World::animationPhase() {
  ++phaseSerial_;
  if (!animListSorted_) {
    std::sort(animList_.begin(), animList_.end(), [](Instance* a, Instance* b) { return a->id() < b->id(); });
    animListSorted_ = true;
  }
  bool drop = false;
  const std::size_t n = animList_.size();
  for (std::size_t k = 0; k < n; ++k) {
    Instance* i = animList_[k];
    if (i->destroyed_) continue;
    const SpriteDef* d = assets_.spriteDef(i->sprite_index);
    const bool wantsEnd = i->handles(Instance::kEvAnimationEnd);
    if (!d || (d->frames <= 1 && !wantsEnd)) {
      i->internal.onAnimList = false;  // nothing to animate any more
      drop = true;
      continue;
    }
    if (!i->active() || i->image_speed == 0 || i->internal.activatedInPhase == phaseSerial_) continue;
    const double frames = d->frames;
    double f = i->image_index + i->image_speed;
    bool ended = false;
    if (f >= frames) {
      f = std::fmod(f, frames);
      ended = true;
    } else if (f < 0) {
      f = std::fmod(f, frames) + frames;
      if (f >= frames) f = 0;
      ended = true;
    }
    i->image_index = f;
    if (ended && wantsEnd) i->onAnimationEnd();
  }
  if (drop) std::erase_if(animList_, [](Instance* i) { return !i->internal.onAnimList && !i->destroyed_; });
}

void World::viewPhase() {
  if (!view_.enabled || view_.follow == kNoKind) return;
  Instance* f = first(view_.follow);
  if (!f) return;
  double vx = view_.x, vy = view_.y;
  double fx = f->x, fy = f->y;
  // Keep the followed instance at least the border away from each edge of the view.
  if (fx - view_.hborder < vx) vx = fx - view_.hborder;
  if (fx + view_.hborder > vx + view_.w) vx = fx + view_.hborder - view_.w;
  if (fy - view_.vborder < vy) vy = fy - view_.vborder;
  if (fy + view_.vborder > vy + view_.h) vy = fy + view_.vborder - view_.h;
  if (view_.hspeedMax >= 0) vx = view_.x + clampd(vx - view_.x, -view_.hspeedMax, view_.hspeedMax);
  if (view_.vspeedMax >= 0) vy = view_.y + clampd(vy - view_.y, -view_.vspeedMax, view_.vspeedMax);
  vx = clampd(vx, 0, std::max(0.0, roomWidth_ - view_.w));
  vy = clampd(vy, 0, std::max(0.0, roomHeight_ - view_.h));
  view_.x = vx;
  view_.y = vy;
}

void World::drawPhase() {
  // The draw list stays sorted across frames (higher depth first, then creation order); new
  // instances are merged in, so a steady room costs one pass to check the order.
  auto before = [](const Instance* a, const Instance* b) {
    if (a->depth != b->depth) return a->depth > b->depth;
    return a->id() < b->id();
  };
  // `sorted`: the list is known to be in order (else it is checked).
  auto mergePending = [&](bool sorted) {
    if (pendingDraw_.empty()) return;
    std::erase_if(pendingDraw_, [](Instance* i) { return i->destroyed_; });
    std::stable_sort(pendingDraw_.begin(), pendingDraw_.end(), before);
    std::size_t mid = drawOrder_.size();
    drawOrder_.insert(drawOrder_.end(), pendingDraw_.begin(), pendingDraw_.end());
    // A depth changed while drawing in room space leaves the list out of order: the interface layer
    // keeps the order the frame began with and draws the new ones after it; the next frame sorts.
    if (sorted || std::is_sorted(drawOrder_.begin(), drawOrder_.begin() + static_cast<std::ptrdiff_t>(mid), before))
      std::inplace_merge(drawOrder_.begin(), drawOrder_.begin() + static_cast<std::ptrdiff_t>(mid), drawOrder_.end(),
                         before);
    pendingDraw_.clear();
  };
  if (!std::is_sorted(drawOrder_.begin(), drawOrder_.end(), before))
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(), before);
  mergePending(true);

  renderer_->beginFrame(roomBackground);
  renderer_->beginRoomPass(view_, roomWidth_, roomHeight_);
  ++phaseSerial_;
  // Instances made while drawing in room space join from the interface layer, those made while
  // drawing there from the next frame; destroyed ones are skipped.
  std::size_t n = drawOrder_.size();
  for (std::size_t k = 0; k < n; ++k) {
    Instance* i = drawOrder_[k];
    if (i->active() && i->visible && i->internal.activatedInPhase != phaseSerial_) i->onDraw();
  }
  renderer_->beginGuiPass();
  mergePending(false);
  n = drawOrder_.size();
  ++phaseSerial_;
  // Most rooms hold thousands of instances and a handful that draw on the interface layer: when
  // no kind in the room may handle it, the pass has nothing to visit.
  bool anyGui = false;
  for (std::size_t k = 0; k < byKind_.size() && !anyGui; ++k)
    anyGui = !byKind_[k].empty() && !(kinds_.info(static_cast<KindId>(k))->noHandler & Instance::kEvDrawGui);
  for (std::size_t k = 0; anyGui && k < n; ++k) {
    Instance* i = drawOrder_[k];
    if (i->active() && i->visible && i->handles(Instance::kEvDrawGui) && i->internal.activatedInPhase != phaseSerial_)
      i->onDrawGui();
  }
  for (Overlay* o : std::vector<Overlay*>(overlays_)) o->draw(*this);
  renderer_->endFrame();
}

void World::freeDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  std::erase_if(drawOrder_, [](Instance* i) { return i->destroyed_; });
  std::erase_if(pendingDraw_, [](Instance* i) { return i->destroyed_; });
  auto dead = [](Instance* i) { return i->destroyed_; };
  std::erase_if(timerList_, dead);
  std::erase_if(timerLate_, dead);
  std::erase_if(motionList_, dead);
  std::erase_if(animList_, dead);
  std::erase_if(movedList_, dead);
  for (auto& l : byKind_) std::erase_if(l, [](Instance* i) { return i->destroyed_; });
  std::erase_if(owned_, [](const std::unique_ptr<Instance>& p) { return p->destroyed_; });
}

void World::step() {
  if (!running_) return;
  if (!started_) start();
  inFrame_ = true;
  ++frames_;
  if (inputSource_) inputSource_->poll(input_);
  input_.mapToRoom(view_);
  for (Overlay* o : std::vector<Overlay*>(overlays_)) o->input(*this);

  // Answers from outside arrive before the begin step.
  if (!async_.empty()) {
    std::vector<AsyncEvent> events;
    events.swap(async_);
    for (const AsyncEvent& e : events) phase(Instance::kEvAsync, [&](Instance& i) { i.onAsync(e); });
  }

  // The position at the start of the frame: only instances whose position was written since the
  // last frame start can differ from it.
  for (Instance* i : movedList_) {
    i->xprevious = i->x;
    i->yprevious = i->y;
    i->internal.onMovedList = false;
  }
  movedList_.clear();
  phase(Instance::kEvBeginStep, [](Instance& i) { i.onBeginStep(); });
  timerPhase();
  keyPhase();
  mousePhase();
  phase(Instance::kEvStep, [](Instance& i) { i.onStep(); });
  motionPhase();
  contactPhase();
  outsidePhase();
  phase(Instance::kEvEndStep, [](Instance& i) { i.onEndStep(); });
  animationPhase();
  viewPhase();
  drawPhase();
  audio_->update();
  inFrame_ = false;
  freeDestroyed();
  applyRoomChange();
}

}  // namespace engine
