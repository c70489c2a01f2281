#pragma once
// The base of every object kind: built-in fields and the event hooks the frame calls.
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/base/assets.h"
#include "engine/base/ids.h"
#include "engine/base/value.h"

namespace engine {

class World;
class Instance;
struct KindInfo;
struct AsyncEvent;

inline constexpr int kTimerCount = 12;

// How far from the room's origin an instance may stand, px, on either axis. Room loading refuses
// a placement beyond it; a write of x or y beyond it holds the instance at the bound (and says so
// in the log, once per instance). Inside it every collision shape is computed exactly.
inline constexpr double kWorldLimit = 100'000'000;

// What a tracked field's write tells the world.
enum class FieldRole { Position, Sprite, Mask, Motion };

// A field whose writes the world must know of: position and mask fields keep the spatial index
// current, motion fields put the instance on the motion list, without anyone calling an update
// by hand. Reads are plain values.
template <class T, FieldRole R = FieldRole::Mask>
class Tracked {
 public:
  Tracked(Instance* owner, T v) : v_(v), owner_(owner) {}
  Tracked(const Tracked&) = delete;
  operator T() const { return v_; }
  T get() const { return v_; }
  Tracked& operator=(T v);
  Tracked& operator=(const Tracked& o) { return *this = o.v_; }
  Tracked& operator+=(T d) { return *this = v_ + d; }
  Tracked& operator-=(T d) { return *this = v_ - d; }
  Tracked& operator*=(T d) { return *this = v_ * d; }
  Tracked& operator/=(T d) { return *this = v_ / d; }
  Tracked& operator++() { return *this = v_ + 1; }
  Tracked& operator--() { return *this = v_ - 1; }

 private:
  T v_;
  Instance* owner_;
};

// The twelve timers: read and written like an array of doubles; a write that arms a timer
// (0 or more) puts the instance on the world's timer list, so the timer phase visits only
// instances with a timer running.
class Timers {
 public:
  class Ref {
   public:
    Ref(double& v, Instance* o) : v_(v), owner_(o) {}
    operator double() const { return v_; }
    Ref& operator=(double v);
    Ref& operator=(const Ref& o) { return *this = double(o); }
    Ref& operator+=(double d) { return *this = v_ + d; }
    Ref& operator-=(double d) { return *this = v_ - d; }

   private:
    double& v_;
    Instance* owner_;
  };
  explicit Timers(Instance* owner) : owner_(owner) { v_.fill(-1); }
  Ref operator[](std::size_t i) { return Ref(v_[i], owner_); }
  double operator[](std::size_t i) const { return v_[i]; }
  void fill(double v);
  bool anyArmed() const {
    for (double t : v_)
      if (t >= 0) return true;
    return false;
  }
  // The engine's own access (the timer phase); game code uses operator[].
  double& raw(std::size_t i) { return v_[i]; }

 private:
  std::array<double, 12> v_;
  Instance* owner_;
};

class Instance {
 public:
  Instance();
  // Events a kind does not override, found at compile time (the frame skips them).
  template <class T>
  static constexpr std::uint32_t notOverridden();
  virtual ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  // --- identity ---
  InstanceId id() const { return id_; }
  KindId kind() const { return kind_; }
  const std::string& kindName() const;
  World& world() const { return *world_; }
  bool isA(KindId k) const;
  bool alive() const { return !destroyed_; }
  bool active() const { return active_ && !destroyed_; }

  // --- built-in fields ---
  Tracked<double, FieldRole::Position> x{this, 0}, y{this, 0};
  double xprevious = 0, yprevious = 0;
  double xstart = 0, ystart = 0;
  double depth = 0;
  Tracked<SpriteId, FieldRole::Sprite> sprite_index{this, kNoSprite};
  Tracked<SpriteId> mask_index{this, kNoSprite};  // kNoSprite: use sprite_index's mask
  Tracked<double> image_index{this, 0};
  double image_speed = 1;
  Tracked<double> image_xscale{this, 1}, image_yscale{this, 1};
  Tracked<double> image_angle{this, 0};
  double image_alpha = 1;
  int image_blend = 0xFFFFFF;  // colour, blue in the high byte
  bool visible = true;
  bool persistent = false;
  Tracked<double, FieldRole::Motion> gravity{this, 0};
  double gravity_direction = 270;
  Tracked<double, FieldRole::Motion> friction{this, 0};
  Timers timer{this};  // -1 when off; see the frame's timer phase

  // Built-in motion: speed/direction and hspeed/vspeed are two views of one motion;
  // setting either side updates the other.
  double speed() const { return speed_; }
  double direction() const { return direction_; }
  double hspeed() const { return hspeed_; }
  double vspeed() const { return vspeed_; }
  void setSpeed(double s);
  void setDirection(double d);
  void setHspeed(double h);
  void setVspeed(double v);
  void motionSet(double dir, double spd);
  void motionAdd(double dir, double spd);

  // Frame count of the current sprite (1 without one).
  int imageNumber() const;
  // Width/height of the current sprite, scaled.
  double spriteWidth() const;
  double spriteHeight() const;

  // Destroys this instance (runs its destroy event at once).
  void destroySelf();
  // The default drawing: the current sprite at the instance's position with its image fields.
  void drawSelf();

  // --- events (never call these base versions from an override: they mark the kind as not
  // handling the event so the frame can skip it) ---
  virtual void onCreate() { noHandler(kEvCreate); }
  virtual void onDestroy() { noHandler(kEvDestroy); }
  virtual void onBeginStep() { noHandler(kEvBeginStep); }
  virtual void onTimer(int /*n*/) { noHandler(kEvTimer); }
  virtual void onKeyPressed(int /*key*/) { noHandler(kEvKeyPressed); }
  virtual void onKeyReleased(int /*key*/) { noHandler(kEvKeyReleased); }
  virtual void onMouse(int /*event*/) { noHandler(kEvMouse); }
  virtual void onStep() { noHandler(kEvStep); }
  virtual void onContact(KindId /*handledKind*/, Instance& /*other*/) {}
  virtual void onEndStep() { noHandler(kEvEndStep); }
  virtual void onOutsideRoom() { noHandler(kEvOutsideRoom); }
  virtual void onOutsideView() { noHandler(kEvOutsideView); }
  virtual void onAnimationEnd() { noHandler(kEvAnimationEnd); }
  virtual void onDraw() { drawSelf(); }
  virtual void onDrawGui() { noHandler(kEvDrawGui); }
  virtual void onRoomStart() { noHandler(kEvRoomStart); }
  virtual void onRoomEnd() { noHandler(kEvRoomEnd); }
  virtual void onGameEnd() { noHandler(kEvGameEnd); }
  virtual void onAsync(const AsyncEvent& /*e*/) { noHandler(kEvAsync); }

  enum EventBit : std::uint32_t {
    kEvNone = 0,
    kEvCreate = 1u << 0, kEvDestroy = 1u << 1, kEvBeginStep = 1u << 2, kEvTimer = 1u << 3,
    kEvKeyPressed = 1u << 4, kEvKeyReleased = 1u << 5, kEvMouse = 1u << 6, kEvStep = 1u << 7,
    kEvEndStep = 1u << 8, kEvOutsideRoom = 1u << 9, kEvOutsideView = 1u << 10,
    kEvAnimationEnd = 1u << 11, kEvDrawGui = 1u << 12, kEvRoomStart = 1u << 13, kEvRoomEnd = 1u << 14,
    kEvGameEnd = 1u << 15, kEvAsync = 1u << 16,
  };

  // Engine bookkeeping (public for the engine's modules; game code does not touch these).
  struct Internal {
    std::uint64_t activatedInPhase = 0;  // phase serial of the last activation
    bool geomDirty = false;              // queued for the spatial index
    bool onTimerList = false, onMotionList = false, onAnimList = false, onMovedList = false;
    bool outsideRoom = false, outsideView = false;  // edge state of the outside events
    bool mouseOver = false;                          // edge state of the mouse enter and leave events
    bool heldAtWorldLimit = false;                   // a write beyond kWorldLimit was logged
    int spatialSlot = -1;                // owned by the spatial index
  } internal;
  bool handles(EventBit e) const;
  void fieldChanged(FieldRole r);
  // A position written beyond kWorldLimit: the bound on its side, logged once per instance.
  double heldInWorld(double v);
  void timerArmed();

 private:
  friend class World;
  void noHandler(EventBit e);

  InstanceId id_ = kNoone;
  KindId kind_ = kNoKind;
  KindInfo* info_ = nullptr;
  World* world_ = nullptr;
  bool active_ = true;
  bool destroyed_ = false;
  double speed_ = 0, direction_ = 0, hspeed_ = 0, vspeed_ = 0;
};

template <class T, FieldRole R>
Tracked<T, R>& Tracked<T, R>::operator=(T v) {
  if constexpr (R == FieldRole::Position) {
    if (v > kWorldLimit || v < -kWorldLimit) v = owner_->heldInWorld(v);
  }
  if (!(v == v_)) {
    v_ = v;
    owner_->fieldChanged(R);
  }
  return *this;
}

inline Timers::Ref& Timers::Ref::operator=(double v) {
  v_ = v;
  if (v >= 0) owner_->timerArmed();
  return *this;
}

template <class T>
constexpr std::uint32_t Instance::notOverridden() {
  using V = void (Instance::*)();
  using VI = void (Instance::*)(int);
  std::uint32_t m = 0;
  if constexpr (std::is_same_v<decltype(&T::onCreate), V>) m |= kEvCreate;
  if constexpr (std::is_same_v<decltype(&T::onDestroy), V>) m |= kEvDestroy;
  if constexpr (std::is_same_v<decltype(&T::onBeginStep), V>) m |= kEvBeginStep;
  if constexpr (std::is_same_v<decltype(&T::onTimer), VI>) m |= kEvTimer;
  if constexpr (std::is_same_v<decltype(&T::onKeyPressed), VI>) m |= kEvKeyPressed;
  if constexpr (std::is_same_v<decltype(&T::onKeyReleased), VI>) m |= kEvKeyReleased;
  if constexpr (std::is_same_v<decltype(&T::onMouse), VI>) m |= kEvMouse;
  if constexpr (std::is_same_v<decltype(&T::onStep), V>) m |= kEvStep;
  if constexpr (std::is_same_v<decltype(&T::onEndStep), V>) m |= kEvEndStep;
  if constexpr (std::is_same_v<decltype(&T::onOutsideRoom), V>) m |= kEvOutsideRoom;
  if constexpr (std::is_same_v<decltype(&T::onOutsideView), V>) m |= kEvOutsideView;
  if constexpr (std::is_same_v<decltype(&T::onAnimationEnd), V>) m |= kEvAnimationEnd;
  if constexpr (std::is_same_v<decltype(&T::onDrawGui), V>) m |= kEvDrawGui;
  if constexpr (std::is_same_v<decltype(&T::onRoomStart), V>) m |= kEvRoomStart;
  if constexpr (std::is_same_v<decltype(&T::onRoomEnd), V>) m |= kEvRoomEnd;
  if constexpr (std::is_same_v<decltype(&T::onGameEnd), V>) m |= kEvGameEnd;
  if constexpr (std::is_same_v<decltype(&T::onAsync), void (Instance::*)(const AsyncEvent&)>) m |= kEvAsync;
  return m;
}

}  // namespace engine
