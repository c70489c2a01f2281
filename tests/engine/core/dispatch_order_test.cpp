// The frame walks only the kinds that may handle a phase, yet in creation order across kinds, with
// instances made during a phase joining from the next one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/test_world.h"

using engine::Instance;
using testing_support::RoomBuilder;
using testing_support::TestWorld;

namespace {

std::vector<std::string>* gSteps = nullptr;

template <int N>
struct Stepper : Instance {
  void onStep() override {
    gSteps->push_back(std::to_string(N) + ":" + std::to_string(static_cast<int>(x)));
  }
};
struct Quiet : Instance {};
// Makes a Stepper<7> (a kind with no instance yet) and a Stepper<0> in its step.
struct Maker : Instance {
  bool made = false;
  void onStep() override {
    if (made) return;
    made = true;
    world().create<Stepper<7>>(99, 0);
    world().create<Stepper<0>>(98, 0);
  }
};

template <int... N>
void addSteppers(TestWorld& w, std::integer_sequence<int, N...>) {
  (w.kinds().add<Stepper<N>>("Stepper" + std::to_string(N)), ...);
}

class DispatchOrder : public ::testing::TestWithParam<int> {};

TEST_P(DispatchOrder, CreationOrderAcrossKinds) {
  const int kindsUsed = GetParam();  // few kinds are merged, many walk the whole list
  std::vector<std::string> steps;
  gSteps = &steps;
  TestWorld w;
  addSteppers(w, std::make_integer_sequence<int, 12>{});
  w.kinds().add<Quiet>("Quiet");
  w.kinds().add<Maker>("Maker");
  RoomBuilder room("Room_A");
  std::vector<std::string> expected;
  for (int i = 0; i < 24; ++i) {
    int k = (i * 5) % kindsUsed;
    if (k == 7) k = 8;  // Stepper7 starts with no instance
    room.place("Stepper" + std::to_string(k), i, 0);
    room.place("Quiet", 500 + i, 0);
    expected.push_back(std::to_string(k) + ":" + std::to_string(i));
  }
  room.place("Maker", 0, 0);
  room.addTo(w);
  w.start();
  w.step();
  EXPECT_EQ(steps, expected) << "the instances made during the step wait for the next one";
  steps.clear();
  w.step();
  expected.push_back("7:99");
  expected.push_back("0:98");
  EXPECT_EQ(steps, expected);
  gSteps = nullptr;
}

INSTANTIATE_TEST_SUITE_P(FewAndManyKinds, DispatchOrder, ::testing::Values(3, 12));

}  // namespace
