// The frame: its phases in order, the per-phase work lists that keep idle instances free, and the
// draw order.
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "engine/input/input.h"

namespace engine {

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
  if (input_->pressed.none() && input_->released.none()) return;
  std::vector<int> pressed, released;
  for (int key = 0; key < input::kKeyCount; ++key) {
    if (input_->pressed[static_cast<std::size_t>(key)]) pressed.push_back(key);
    if (input_->released[static_cast<std::size_t>(key)]) released.push_back(key);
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
  const input::Mouse& m = input_->mouse;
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
  renderer_->setBackdrop(roomBackdrop);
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
  if (inputSource_) inputSource_->poll(*input_);
  input_->mapToRoom(view_);
  for (Overlay* o : std::vector<Overlay*>(overlays_)) o->input(*this);

  // Answers from outside arrive before the begin step.
  for (AsyncSource* s : std::vector<AsyncSource*>(asyncSources_)) s->poll(*this);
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
  if (frameEndHook_) frameEndHook_(*this);
}

}  // namespace engine
