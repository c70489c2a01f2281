#include "support/require.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/test_world.h"

namespace {

struct Marker : engine::Instance {};
struct Unregistered : engine::Instance {};

// A missing instance fails the test with a message naming what was missing and where, instead
// of a null pointer the test would crash on.
TEST(RequireFirst, NamesTheMissingKindAndTheRoom) {
  testing_support::TestWorld w;
  w.kinds().add<Marker>("Marker");
  testing_support::RoomBuilder("Room_Empty").addTo(w);
  w.start();
  auto message = [&](auto ask) {
    try {
      ask();
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("nothing thrown");
  };
  EXPECT_EQ(message([&] { testing_support::requireFirst<Marker>(w); }), "no active Marker in room Room_Empty");
  EXPECT_EQ(message([&] { testing_support::requireFirst<Unregistered>(w); }),
            "no active instance of a kind never registered in room Room_Empty");
  auto* m = w.create<Marker>(1, 2);
  EXPECT_EQ(testing_support::requireFirst<Marker>(w), m);
  w.deactivate(*m);
  EXPECT_THROW(testing_support::requireFirst<Marker>(w), std::runtime_error) << "only active instances count";
}

}  // namespace
