// The world's state digest: what it covers, what it leaves out, and that taking it changes nothing.
#include "engine/core/world_hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

using testing_support::RoomBuilder;
using testing_support::TestWorld;

// Hits can be set by a room while Heat is state only. Both are registered through this base's
// member pointers, so the inherited cases below can check that a HashProbe's digest also takes in
// fields declared on its ancestor.
struct HashBase : engine::Instance {
  double Hits = 0;
  double Heat = 0;  // running state, no room's to set
};

// Walks right a pixel a frame with a timer running, so a few frames make a non-trivial state.
struct HashProbe : HashBase {
  std::string Mode = "Move";
  double Speed = 2;
  enum class Pose { Stand, Run } pose = Pose::Stand;
  // 30 outlasts the three frames that populate runs: the timer stands at 27 when the digest is
  // taken and has not fired.
  void onCreate() override { timer[0] = 30; }
  void onStep() override { x += 1; }
};

// A small room of two probes and a marker, a few frames in.
class HashWorld : public TestWorld {
 public:
  // Only registers sprites, kinds, fields and rooms. Starting is left to populate, so a test can
  // also start the world itself and reach the same state by another route.
  HashWorld() {
    for (const char* name : {"sProbe", "sOther"}) {
      engine::SpriteDef s;
      s.name = name;
      s.frames = 4;
      s.width = s.height = 8;
      assets().addSprite(s);
    }
    kinds().add<HashBase>("HashBase");
    kinds().field("Hits", &HashBase::Hits);
    kinds().add<HashProbe, HashBase>("HashProbe");
    kinds().field("Mode", &HashProbe::Mode);
    kinds().field("Speed", &HashProbe::Speed);
    kinds().stateField("Heat", &HashBase::Heat);
    kinds().stateField("pose", &HashProbe::pose);
    RoomBuilder("Room_Hash").size(320, 240).view(0, 0, 320, 240).addTo(*this);
    RoomBuilder("Room_Other").size(320, 240).addTo(*this);
  }
  // Three frames take the probes from x 10 and 50 to 13 and 53. They also bring the four-frame
  // sprite of the first probe to frame 3, so the case that writes image_index 2 is a real change.
  // Room_Hash is the room entered, being the first one added.
  void populate() {
    start();
    a = create<HashProbe>(10, 20);
    a->sprite_index = assets().sprite("sProbe");
    b = create<HashProbe>(50, 60);
    create<HashBase>(100, 100);
    // Stored as a number, so the case that writes the string "3" changes nothing but the type.
    globals().set("Level", 3);
    stepN(3);
  }
  HashProbe* a = nullptr;
  HashProbe* b = nullptr;
};

// Every case gets a fresh world built by the same populate, so changes never add up and each one
// is measured against the same base digest.
TEST(WorldHash, AnyOneDifferenceChangesTheDigest) {
  struct Case {
    const char* what;
    std::function<void(HashWorld&)> change;
  } cases[] = {
      {"x by the last bit", [](HashWorld& w) { w.a->x = std::nextafter(w.a->x.get(), 1e9); }},
      {"y", [](HashWorld& w) { w.a->y += 1; }},
      {"start position", [](HashWorld& w) { w.a->xstart += 1; }},
      {"speed", [](HashWorld& w) { w.a->setSpeed(1); }},
      {"direction alone", [](HashWorld& w) { w.a->setDirection(90); }},
      {"gravity", [](HashWorld& w) { w.a->gravity = 0.5; }},
      {"friction", [](HashWorld& w) { w.a->friction = 0.5; }},
      {"sprite", [](HashWorld& w) { w.a->sprite_index = w.assets().sprite("sOther"); }},
      {"mask", [](HashWorld& w) { w.a->mask_index = w.assets().sprite("sOther"); }},
      {"frame", [](HashWorld& w) { w.a->image_index = 2; }},
      {"frame speed", [](HashWorld& w) { w.a->image_speed = 0.5; }},
      {"horizontal scale", [](HashWorld& w) { w.a->image_xscale = -1; }},
      {"vertical scale", [](HashWorld& w) { w.a->image_yscale = 2; }},
      {"angle", [](HashWorld& w) { w.a->image_angle = 45; }},
      {"alpha", [](HashWorld& w) { w.a->image_alpha = 0.5; }},
      {"blend", [](HashWorld& w) { w.a->image_blend = 255; }},
      {"depth", [](HashWorld& w) { w.a->depth = -5; }},
      {"visibility", [](HashWorld& w) { w.a->visible = false; }},
      {"persistence", [](HashWorld& w) { w.a->persistent = true; }},
      {"activation", [](HashWorld& w) { w.deactivate(*w.a); }},
      {"a timer", [](HashWorld& w) { w.b->timer[5] = 4; }},
      {"a string field of its kind", [](HashWorld& w) { w.a->Mode = "Circle"; }},
      {"a number field of its kind", [](HashWorld& w) { w.b->Speed = 3; }},
      {"an inherited field", [](HashWorld& w) { w.b->Hits = 1; }},
      {"an inherited state field", [](HashWorld& w) { w.b->Heat = 1; }},
      {"an enum state field", [](HashWorld& w) { w.a->pose = HashProbe::Pose::Run; }},
      {"one more instance", [](HashWorld& w) { w.create<HashBase>(0, 0); }},
      {"one instance fewer", [](HashWorld& w) { w.destroy(w.b); }},
      {"one draw from the play stream", [](HashWorld& w) { w.playRng().random(1); }},
      {"one draw from the effects stream", [](HashWorld& w) { w.effectsRng().random(1); }},
      {"a global", [](HashWorld& w) { w.globals().set("Level", 4); }},
      {"a global's type", [](HashWorld& w) { w.globals().set("Level", "3"); }},
      {"the room speed", [](HashWorld& w) { w.roomSpeed = 60; }},
      {"the view", [](HashWorld& w) { w.view().x += 1; }},
      {"the room", [](HashWorld& w) {
         // gotoRoom only files a request, which the end of the next frame carries out, so the case
         // needs a step to arrive in the other room.
         w.gotoRoom("Room_Other");
         w.step();
       }},
  };
  HashWorld base;
  base.populate();
  const std::uint64_t baseHash = engine::stateHash(base);
  for (const Case& c : cases) {
    HashWorld w;
    w.populate();
    // Equal digests before the change tie the later difference to the change itself. They also
    // show that two worlds built alike hash alike. A failure here ends the whole test, not just
    // this case.
    ASSERT_EQ(engine::stateHash(w), baseHash) << "before: " << c.what;
    c.change(w);
    EXPECT_NE(engine::stateHash(w), baseHash) << c.what;
  }
}

TEST(WorldHash, TheGamesTextsCountInOrder) {
  HashWorld w;
  w.populate();
  const std::uint64_t plain = engine::stateHash(w);
  // An empty list must hash the same as leaving the argument out.
  EXPECT_EQ(engine::stateHash(w, {}), plain);
  EXPECT_NE(engine::stateHash(w, {"a"}), plain);
  // Both lists join to "abc", so the digest has to take in where each text ends and not only the
  // characters.
  EXPECT_NE(engine::stateHash(w, {"ab", "c"}), engine::stateHash(w, {"a", "bc"}));
  EXPECT_NE(engine::stateHash(w, {"a", "b"}), engine::stateHash(w, {"b", "a"}));
}

// Ids and the frame count are bookkeeping: two runs that differ only there hash alike.
TEST(WorldHash, IdsAndFrameCountAreLeftOut) {
  HashWorld plain;
  plain.populate();
  HashWorld shifted;
  // populate would call start itself, so its remaining steps are repeated by hand below, with the
  // same creation order and values. Three frames follow the creation in both worlds, while the two
  // extra steps before it make the frame counts 5 and 3.
  shifted.start();
  shifted.destroy(shifted.create<HashBase>(0, 0));  // takes an id
  shifted.step();                                   // and a frame
  shifted.gotoRoom("Room_Hash");
  shifted.step();
  shifted.a = shifted.create<HashProbe>(10, 20);
  shifted.a->sprite_index = shifted.assets().sprite("sProbe");
  shifted.b = shifted.create<HashProbe>(50, 60);
  shifted.create<HashBase>(100, 100);
  shifted.globals().set("Level", 3);
  shifted.stepN(3);
  // These two checks prove that ids and frame counts really differ; without them the equal digests
  // would say nothing about leaving them out.
  ASSERT_NE(shifted.a->id(), plain.a->id());
  ASSERT_NE(shifted.frameCount(), plain.frameCount());
  EXPECT_EQ(engine::stateHash(shifted), engine::stateHash(plain));
}

TEST(WorldHash, TakingItChangesNothing) {
  // The second world is a twin that is never hashed until the last line, so any side effect of
  // hashing shows up as a difference between the two.
  HashWorld looked, untouched;
  looked.populate();
  untouched.populate();
  const std::uint64_t first = engine::stateHash(looked);
  EXPECT_EQ(engine::stateHash(looked), first);
  // Had hashing drawn from a stream, the next numbers would differ. Each draw is made in both
  // worlds, so the streams stay level for the final comparison.
  EXPECT_EQ(looked.playRng().random(1), untouched.playRng().random(1));
  EXPECT_EQ(looked.effectsRng().random(1), untouched.effectsRng().random(1));
  looked.step();
  untouched.step();
  EXPECT_EQ(engine::stateHash(looked), engine::stateHash(untouched));
}

}  // namespace

namespace {

// A kind's running state is declared apart from its room fields: no parameter block can set it,
// and whatever reads a body's state sees the ancestors' part first, each in declaration order.
TEST(WorldHash, StateFieldsAreNoRoomsToSetAndComeAncestorsFirst) {
  HashWorld w;
  const engine::KindId probe = w.kinds().id<HashProbe>();
  EXPECT_EQ(w.kinds().findField(probe, "Heat"), nullptr);
  EXPECT_EQ(w.kinds().findField(probe, "pose"), nullptr);
  std::vector<std::string> names;
  for (const auto& [name, spec] : w.kinds().stateFields(probe)) names.emplace_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Heat", "pose"}));
  // The base lists Heat alone: a descendant's pose does not show up in its ancestor's state.
  EXPECT_EQ(w.kinds().stateFields(w.kinds().id<HashBase>()).size(), 1u);
}

}  // namespace
