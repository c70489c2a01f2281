#pragma once
// The world: rooms, instances, the kind registry, assets, globals, the generators, the log and the
// backends, and the frame that runs them. Nothing here is global, so several worlds can live in
// one process (a LAN host and its clients in one test).
//
// World is the one façade; its work is split by job: world.cpp (construction and the backends),
// world_registry.cpp (instances and queries), world_rooms.cpp (entering and leaving rooms) and
// world_frame.cpp (the frame's phases and the draw order). The rooms it knows are a RoomCatalog.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/assets.h"
#include "engine/base/log.h"
#include "engine/base/rng.h"
#include "engine/base/value.h"
#include "engine/core/instance.h"
#include "engine/core/kinds.h"
#include "engine/core/room.h"
#include "engine/core/room_catalog.h"

namespace engine {

// The backends are the modules' own business: the world owns them and drives them through these
// types, whose headers it leaves to the callers that use them.
namespace gfx {
class Renderer;
}
namespace audio {
class Audio;
}
namespace input {
struct InputState;
class InputSource;
}

// An answer from outside the frame loop (network, services, dialogs), delivered to every active
// instance's onAsync before the begin step of the next frame. The services answer in `data`; a
// network receive carries its bytes as they came, with the connection they came on.
struct AsyncEvent {
  AsyncEvent() = default;
  AsyncEvent(std::string type, ValueMap data) : type(std::move(type)), data(std::move(data)) {}

  std::string type;  // "network", "social", "ads", "dialog", ...
  ValueMap data;
  int connection = -1;              // the connection a receive came on; -1 for none
  std::vector<std::uint8_t> bytes;  // a receive's bytes, unchanged; empty for the other answers
};

// Whole-pixel box with inclusive edges (right = left + width - 1).
struct BBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool none = true;  // no mask: the instance is found by nothing
};

// What the collision module keeps current: the world tells it every change of membership or of
// geometry, and asks it for overlaps in the contact phase.
class SpatialSystem {
 public:
  virtual ~SpatialSystem() = default;
  virtual void added(Instance&) {}    // created or activated
  virtual void removed(Instance&) {}  // destroyed, deactivated or taken out of the room
  virtual void changed(Instance&) {}  // a mask-moving field was written
  virtual void reset() {}             // every instance left (room change); added() follows for each
  // Active instances of kind k (with descendants) whose masks meet a's, in creation order.
  virtual void overlapping(Instance& a, KindId k, std::vector<Instance*>& out) = 0;
  virtual BBox bbox(const Instance& a) = 0;
};

// An engine module that works over the instances (the text-entry dialog): it sees each frame's
// input right after the poll, before any instance (and may take it for itself), and draws on
// top of the interface layer.
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void input(World&) {}
  virtual void draw(World&) {}
};

// Something outside the frame loop with answers to give (the network's sockets): polled once a
// frame, on the frame's own thread, right before the answers are delivered, so what it posts
// then reaches the instances in that same frame.
class AsyncSource {
 public:
  virtual ~AsyncSource() = default;
  virtual void poll(World&) = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  KindRegistry& kinds() { return kinds_; }
  const KindRegistry& kinds() const { return kinds_; }
  Assets& assets() { return assets_; }
  const Assets& assets() const { return assets_; }
  // Two generators, seeded apart. The play stream serves whatever changes play (hazards,
  // enemies, random picks among instances); the effects stream serves what only shows or fills
  // (particles, dust, scarf scatter, lightning drawing, save filler). A particle setting or a
  // save therefore never shifts what the play stream draws next.
  Rng& playRng() { return playRng_; }
  Rng& effectsRng() { return effectsRng_; }
  const Rng& playRng() const { return playRng_; }
  const Rng& effectsRng() const { return effectsRng_; }
  Log& log() { return log_; }
  ValueMap& globals() { return globals_; }
  // Per-world state of a module or of the game, made on first use and kept for the world's life
  // (game restart keeps it, as globals survive a restart).
  template <class T>
  T& ext() {
    auto it = ext_.find(std::type_index(typeid(T)));
    if (it == ext_.end()) it = ext_.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
    return *static_cast<T*>(it->second.get());
  }

  // --- backends (the null ones until set) ---
  gfx::Renderer& gfx() { return *renderer_; }
  void setRenderer(std::unique_ptr<gfx::Renderer> r);
  audio::Audio& audio() { return *audio_; }
  void setAudio(std::unique_ptr<audio::Audio> a);
  input::InputState& input() { return *input_; }
  // Polled at the start of every frame; nullptr keeps the state as tests set it.
  void setInputSource(input::InputSource* s) { inputSource_ = s; }
  void addOverlay(Overlay* o);
  void removeOverlay(Overlay* o);
  // Sources polled in the order added; each at most once.
  void addAsyncSource(AsyncSource* s);
  void removeAsyncSource(AsyncSource* s);
  // The collision module: whoever builds the world installs one (the grid index, through
  // engine::collision::installIndex). Without one, boxes are the sprite's unscaled box and the
  // contact phase has nothing to do.
  void setSpatial(std::unique_ptr<SpatialSystem> s);
  SpatialSystem* spatial() { return spatial_.get(); }
  BBox bbox(const Instance& i);

  // --- instances ---
  // Creates an instance and runs its create event before returning. nullptr (and a log line)
  // for an unknown kind or one that cannot be created.
  Instance* create(KindId k, double x, double y);
  Instance* create(std::string_view kindName, double x, double y);
  template <class T>
  T* create(double x, double y) {
    return static_cast<T*>(create(kinds_.id<T>(), x, y));
  }
  // Runs the destroy event at once and removes the instance from every query; freed at frame end.
  void destroy(Instance* i);
  void destroy(InstanceId id) { destroy(find(id)); }
  // A live instance by id, active or not; nullptr once destroyed or gone with its room.
  Instance* find(InstanceId id) const;
  template <class T>
  T* get(InstanceId id) const {
    Instance* i = find(id);
    return i && i->isA(kinds_.id<T>()) ? static_cast<T*>(i) : nullptr;
  }

  // --- queries over active instances, kinds including their descendants ---
  bool exists(KindId k) const { return first(k) != nullptr; }
  int count(KindId k) const;
  Instance* first(KindId k) const;
  Instance* nth(KindId k, int n) const;
  std::vector<Instance*> all(KindId k) const;  // creation order
  // Runs f on every active instance of k in creation order; instances made by f are not visited.
  template <class F>
  void with(KindId k, F&& f) {
    for (Instance* i : all(k))
      if (i->active()) f(*i);
  }
  Instance* nearest(KindId k, double x, double y) const;
  Instance* furthest(KindId k, double x, double y) const;
  Instance* randomInstance(KindId k);  // drawn from the play stream

  template <class T> bool exists() const { return exists(kinds_.id<T>()); }
  template <class T> int count() const { return count(kinds_.id<T>()); }
  template <class T> T* first() const { return static_cast<T*>(first(kinds_.id<T>())); }
  template <class T> T* nth(int n) const { return static_cast<T*>(nth(kinds_.id<T>(), n)); }
  template <class T, class F>
  void with(F&& f) {
    with(kinds_.id<T>(), [&](Instance& i) { f(static_cast<T&>(i)); });
  }
  template <class T> T* nearest(double x, double y) const { return static_cast<T*>(nearest(kinds_.id<T>(), x, y)); }

  // Every live instance in the room (active or not), creation order.
  std::vector<Instance*> instances() const;

  // --- activation ---
  void activate(Instance& i);
  void deactivate(Instance& i);
  void activateAll();
  void deactivateAll(Instance* except = nullptr);
  void activateKind(KindId k);
  void deactivateKind(KindId k, Instance* except = nullptr);
  // inside = true: those whose box meets the region; false: those wholly outside it.
  // An instance without a mask counts as its point (x, y).
  void activateRegion(double left, double top, double w, double h, bool inside);
  void deactivateRegion(double left, double top, double w, double h, bool inside, Instance* except = nullptr);

  // --- rooms ---
  void addRoom(RoomDef def) { rooms_.add(std::move(def)); }
  const RoomDef* roomDef(std::string_view name) const { return rooms_.find(name); }
  void setRoomOrder(std::vector<std::string> order) { rooms_.setOrder(std::move(order)); }
  const std::vector<std::string>& roomOrder() const { return rooms_.order(); }
  // Code run when a room is entered, after the parameter blocks.
  void setRoomCreationCode(std::string room, std::function<void(World&)> code) {
    rooms_.setCreationCode(std::move(room), std::move(code));
  }
  // Code run each time any room is entered (a restart too), before its instances are made: what
  // must hold from a room's first frame, such as a fixed seed of the play stream. One at a time;
  // an empty function removes it.
  void setRoomEntryHook(std::function<void(World&, const std::string& room)> hook) { roomEntryHook_ = std::move(hook); }
  // Code run once at the very end of every frame, after the room change asked for during it: the
  // one point where the world stands whole between two frames (what a LAN host samples to send).
  // One at a time; an empty function removes it.
  void setFrameEndHook(std::function<void(World&)> hook) { frameEndHook_ = std::move(hook); }
  // A room that is not defined yet can be loaded on demand (the map loader installs this).
  void setRoomProvider(std::function<const RoomDef*(World&, std::string_view)> p) { rooms_.setProvider(std::move(p)); }
  // Has the provider load a room now, ahead of a change to it, so the frame that enters it does
  // not read and parse its file; false when there is no such room. Nothing else changes.
  bool preloadRoom(std::string_view name) { return rooms_.lookup(*this, name) != nullptr; }
  // Asks for a room change at the end of this frame. A missing room is an error in the log and
  // no change (false).
  bool gotoRoom(std::string_view name);
  bool gotoNextRoom();
  void restartRoom();
  // Whether the current room is kept whole, view included, when it is left: the room's own
  // setting on entry, changeable while it runs. A change holds for this visit only; the next
  // entry starts from the room's setting again.
  bool roomPersistent() const { return roomPersistent_; }
  void setRoomPersistent(bool keep) { roomPersistent_ = keep; }
  void restartGame();
  void endGame();
  // Enters the first room of the order now (start-up); also what step() does when no room runs.
  void start();
  const std::string& roomName() const { return roomName_; }
  int roomWidth() const { return roomWidth_; }
  int roomHeight() const { return roomHeight_; }
  double roomSpeed = 30;
  int roomBackground = 0;
  // What the room shows behind its instances; reset (off) on every room entry.
  Backdrop roomBackdrop;
  bool running() const { return running_; }
  View& view() { return view_; }
  // Name of the room after `name` in the order ("" when last or absent).
  std::string nextRoomName(std::string_view name) const { return rooms_.next(name); }
  int roomIndex(std::string_view name) const { return rooms_.index(name); }

  // --- the frame ---
  void step();
  std::uint64_t frameCount() const { return frames_; }
  void postAsync(AsyncEvent e) { async_.push_back(std::move(e)); }
  bool inFrame() const { return inFrame_; }

  // The engine's bookkeeping hooks for tracked fields and timers.
  void fieldChanged(Instance& i, FieldRole r);
  void timerArmed(Instance& i);

 private:
  template <class F>
  void phase(std::uint32_t bit, F&& f);
  // Where and how a new instance starts: its position and what a room placement sets before the
  // create event (unset: the kind's own defaults).
  struct Placement {
    double x = 0, y = 0;
    std::optional<double> depth, xscale, yscale, angle, frame;
  };
  // The one place an instance is made: identity, start, registration, then its create event.
  Instance* makeInstance(KindInfo& info, const Placement& at);
  void register_(std::unique_ptr<Instance> inst);
  void removeFromLists(Instance& i);
  void applyRoomChange();
  void enterRoom(const std::string& name, bool fresh);
  void leaveRoom();
  void dropAllInstances();
  void rebuildLists();
  void noteSprite(Instance& i);
  void freeDestroyed();
  void timerPhase();
  void keyPhase();
  void mousePhase();
  void motionPhase();
  void contactPhase();
  void outsidePhase();
  void animationPhase();
  void viewPhase();
  void drawPhase();
  const RoomDef* lookupRoom(std::string_view name) { return rooms_.lookup(*this, name); }
  std::vector<Instance*>& kindList(KindId k);
  bool inRegion(Instance& i, double l, double t, double w, double h);

  KindRegistry kinds_;
  Assets assets_;
  Rng playRng_{0x5eed};
  Rng effectsRng_{0xeffec7};
  Log log_;
  ValueMap globals_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> ext_;

  std::unique_ptr<gfx::Renderer> renderer_;
  std::unique_ptr<audio::Audio> audio_;
  std::unique_ptr<input::InputState> input_;
  input::InputSource* inputSource_ = nullptr;
  std::vector<Overlay*> overlays_;
  std::vector<AsyncSource*> asyncSources_;
  std::unique_ptr<SpatialSystem> spatial_;

  std::vector<std::unique_ptr<Instance>> owned_;           // creation order
  std::vector<std::vector<Instance*>> byKind_;             // exact kind -> creation order
  std::unordered_map<InstanceId, Instance*> byId_;
  struct KeptRoom {
    std::vector<std::unique_ptr<Instance>> instances;
    View view;
  };
  std::map<std::string, KeptRoom, std::less<>> stash_;  // left persistent rooms
  std::vector<Instance*> drawOrder_;
  std::vector<Instance*> pendingDraw_;  // created since the last draw
  // Instances that may have work in a phase, so idle ones cost nothing there.
  std::vector<Instance*> timerList_;   // a timer may be armed; creation order
  std::vector<Instance*> timerLate_;   // armed during the timer phase behind its walk
  std::vector<Instance*> motionList_;  // a speed, gravity or friction may be set
  std::vector<Instance*> animList_;    // a sprite with frames to advance or an animation-end handler
  std::vector<Instance*> movedList_;   // position written since the last frame start
  bool timerListSorted_ = true, animListSorted_ = true;
  bool inTimerPhase_ = false;
  std::size_t timerWalk_ = 0, timerWalkEnd_ = 0;
  InstanceId timerPhaseNextId_ = 0;
  InstanceId nextId_ = 100000;
  std::uint64_t phaseSerial_ = 1;
  std::uint64_t frames_ = 0;
  bool inFrame_ = false;
  bool anyDestroyed_ = false;

  RoomCatalog rooms_;
  std::function<void(World&, const std::string&)> roomEntryHook_;
  std::function<void(World&)> frameEndHook_;
  std::string roomName_;
  int roomWidth_ = 1280, roomHeight_ = 720;
  bool roomPersistent_ = false;
  View view_;
  enum class Pending { None, Goto, Restart, GameRestart, GameEnd } pending_ = Pending::None;
  std::string pendingRoom_;
  bool running_ = true;
  bool started_ = false;
  std::vector<AsyncEvent> async_;
};

}  // namespace engine
