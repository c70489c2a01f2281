/*
 * Plays scripted keys, mouse, touches, gamepads and typed text into a test world and checks what
 * the input state and the instances see of them. A test queues a change on the ScriptedInput,
 * calls step() to run a frame that picks it up, then reads the world's input state or the strings
 * a Listener has recorded. Edges such as pressed and released last one frame while down lasts as
 * long as the hold, so the number of step() calls between two checks matters. Text dialogs sit in
 * front of the game: while one is open, keys go to it and not to the instances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/services/text_entry.h"
#include "support/test_world.h"

using engine::Instance;
using engine::input::MouseButton;
using engine::input::PadAxis;
using engine::input::PadButton;
using engine::input::ScriptedInput;
using testing_support::RoomBuilder;
using testing_support::TestWorld;
namespace key = engine::input::key;

namespace {

// Notes every key and mouse event and answer it gets.
struct Listener : Instance {
  std::vector<std::string> seen;
  void onKeyPressed(int k) override { seen.push_back("press " + std::to_string(k)); }
  void onKeyReleased(int k) override { seen.push_back("release " + std::to_string(k)); }
  void onMouse(int e) override { seen.push_back("mouse " + std::to_string(e)); }
  void onAsync(const engine::AsyncEvent& e) override {
    seen.push_back(e.type + " " + e.data.toText());
  }
};

// Plugs the scripted source into the world and registers Listener under the name that listener()
// creates. It adds no room, so a test that needs instances adds Room_Test and calls start() before
// listener().
struct InputWorld {
  TestWorld w;
  ScriptedInput in;
  InputWorld() {
    w.setInputSource(&in);
    w.kinds().add<Listener>("oListener");
  }
  // The downcast holds because "oListener" is registered with the type Listener.
  Listener* listener(double x = 0, double y = 0) { return static_cast<Listener*>(w.create("oListener", x, y)); }
};

TEST(Input, KeysArePressedOnceHeldAndReleasedOnceAcrossFrames) {
  InputWorld f;
  auto& s = f.w.input();
  f.in.hold(key::Right);
  f.w.step();
  EXPECT_TRUE(s.keyPressed(key::Right) && s.keyDown(key::Right));
  // Any reads as down while some key is held, and None, further down, while no key is.
  EXPECT_TRUE(s.keyDown(key::Any));
  f.w.step();
  EXPECT_FALSE(s.keyPressed(key::Right));
  EXPECT_TRUE(s.keyDown(key::Right));
  f.in.release(key::Right);
  f.w.step();
  EXPECT_TRUE(s.keyReleased(key::Right));
  EXPECT_FALSE(s.keyDown(key::Right));
  EXPECT_TRUE(s.keyDown(key::None));
  f.w.step();
  EXPECT_FALSE(s.keyReleased(key::Right));
  // A tap between two frames shows both edges in one frame, without being held.
  f.in.tap(key::Enter);
  f.w.step();
  EXPECT_TRUE(s.keyPressed(key::Enter) && s.keyReleased(key::Enter));
  EXPECT_FALSE(s.keyDown(key::Enter));
  // Codes outside the key range, below and above, must answer false.
  EXPECT_FALSE(s.keyDown(-5) || s.keyDown(100000));
}

TEST(Input, KeyEventsReachTheInstancesInTheKeyPhase) {
  InputWorld f;
  RoomBuilder("Room_Test").addTo(f.w);
  f.w.start();
  Listener* l = f.listener();
  // W is 87 and R is 82. The first frame holds W and taps R, giving press 82, press 87 and release
  // 82; the second lets W go, giving release 87.
  f.in.hold(key::W);
  f.in.tap(key::R);
  f.w.step();
  f.in.release(key::W);
  f.w.step();
  // Within a frame every press comes before every release, each in key order.
  EXPECT_EQ(l->seen, (std::vector<std::string>{"press 82", "press 87", "release 82", "release 87"}));
  // A lower-case letter maps to the same code as the upper-case key.
  EXPECT_EQ(key::letter('w'), key::W);
  EXPECT_EQ(key::f(5), key::F5);
  EXPECT_EQ(key::digit(7), '7');
}

TEST(Input, TheMouseIsReportedOnTheInterfaceLayerAndInTheRoom) {
  InputWorld f;
  RoomBuilder("Room_Test").size(2000, 1000).view(300, 100, 640, 360).addTo(f.w);
  f.w.start();
  f.in.moveMouse(640, 360);
  f.in.holdMouse(MouseButton::Left);
  f.w.step();
  // A reference, so the checks after later steps read the new position through it.
  const auto& m = f.w.input().mouse;
  EXPECT_DOUBLE_EQ(m.guiX, 640);
  // The view is 640 wide and starts at x 300. Interface x 640 lands 320 into it, a factor of one
  // half, so the room position is 620.
  EXPECT_DOUBLE_EQ(m.roomX, 300 + 320);
  EXPECT_DOUBLE_EQ(m.roomY, 100 + 180);
  EXPECT_TRUE(f.w.input().mousePressed(MouseButton::Left));
  f.w.step();
  EXPECT_TRUE(f.w.input().mouseDown(MouseButton::Left));
  EXPECT_FALSE(f.w.input().mousePressed(MouseButton::Left));
  // Placing the pointer moves it at once and at the source.
  f.w.input().setMousePosition(10, 20);
  // The step reads the source again. Had only the state been moved, the pointer would jump back to
  // 640, 360 here.
  f.w.step();
  EXPECT_DOUBLE_EQ(m.guiX, 10);
  EXPECT_DOUBLE_EQ(m.roomY, 100 + 10);
}

TEST(Input, MouseEventsFollowThePointerOverAnInstancesBox) {
  InputWorld f;
  RoomBuilder("Room_Test").size(1280, 720).addTo(f.w);
  f.w.start();
  engine::SpriteDef d;
  // At 200, 200 this sprite gives the instance a box over x 200..299 and y 200..239.
  d.name = "sButton";
  d.width = 100;
  d.height = 40;
  const auto spr = f.w.assets().addSprite(d);
  Listener* l = f.listener(200, 200);
  l->sprite_index = spr;
  f.in.moveMouse(50, 50);
  f.w.step();
  // The pointer at 50, 50 is off the box, so no event may have arrived yet.
  EXPECT_TRUE(l->seen.empty());
  f.in.moveMouse(250, 220);
  f.w.step();
  f.in.click(MouseButton::Left);
  f.w.step();
  f.in.moveMouse(299, 239);  // the box's last pixel
  f.in.click(MouseButton::Right);
  f.w.step();
  f.in.moveMouse(300, 220);
  f.in.click(MouseButton::Left);  // released outside: not over the instance
  f.w.step();
  // Moving onto the box gives 0, the left click 2 and 3, the right click on the last pixel 4 and
  // 5. Moving to x 300 gives 1, and the left click made there adds nothing.
  EXPECT_EQ(l->seen, (std::vector<std::string>{"mouse 0", "mouse 2", "mouse 3", "mouse 4", "mouse 5", "mouse 1"}));
}

TEST(Input, OnScreenKeysActAsKeysWhileTouched) {
  InputWorld f;
  auto& s = f.w.input();
  const int up = s.addVirtualKey(1180, 620, 95, 95, key::Up);
  s.addVirtualKey(5, 620, 95, 95, key::Left);
  // The touch at 1200, 650 lies inside the Up key's rectangle, x 1180..1275 and y 620..715, and
  // far from the Left key's.
  f.in.touch(1, 1200, 650);
  f.w.step();
  EXPECT_TRUE(s.keyPressed(key::Up) && s.keyDown(key::Up));
  EXPECT_FALSE(s.keyDown(key::Left));
  EXPECT_TRUE(s.touches[1].pressed);
  f.w.step();
  EXPECT_TRUE(s.keyDown(key::Up) && !s.keyPressed(key::Up));
  f.in.lift(1);
  f.w.step();
  EXPECT_TRUE(s.keyReleased(key::Up));
  // The left mouse button works them as well (a desktop with the phone branch on).
  f.in.moveMouse(50, 700);
  f.in.holdMouse(MouseButton::Left);
  f.w.step();
  EXPECT_TRUE(s.keyDown(key::Left));
  // Deletes by the handle addVirtualKey returned, which leaves the Left key alone in the list.
  s.deleteVirtualKey(up);
  EXPECT_EQ(s.virtualKeys().size(), 1u);
}

TEST(Input, GamepadsConnectPressReportAxesAndVibrate) {
  InputWorld f;
  auto& s = f.w.input();
  f.w.step();
  EXPECT_FALSE(s.padConnected(2));
  f.in.connectPad(2);
  f.in.holdPad(2, PadButton::Face1);
  f.in.setAxis(2, PadAxis::LeftX, -0.6);
  f.w.step();
  EXPECT_TRUE(s.padConnected(2));
  EXPECT_TRUE(s.padPressed(2, PadButton::Face1) && s.padDown(2, PadButton::Face1));
  EXPECT_DOUBLE_EQ(s.padAxis(2, PadAxis::LeftX), -0.6);
  EXPECT_FALSE(s.padDown(0, PadButton::Face1));
  f.in.releasePad(2, PadButton::Face1);
  f.w.step();
  EXPECT_TRUE(s.padReleased(2, PadButton::Face1));
  s.setVibration(2, 0.7, 2);
  EXPECT_DOUBLE_EQ(s.pads[2].motorLeft, 0.7);
  // The strength of 2 asked for is cut to 1, the top of the range; 0.7 passes unchanged.
  EXPECT_DOUBLE_EQ(s.pads[2].motorRight, 1);
  f.in.connectPad(2, false);  // unplugged: nothing of it reads as held
  f.w.step();
  EXPECT_FALSE(s.padConnected(2));
  // The script never reset the axis from -0.6, so the 0 comes from the pad being disconnected.
  EXPECT_DOUBLE_EQ(s.padAxis(2, PadAxis::LeftX), 0);
  s.setVibration(9, 1, 1);  // no such pad: ignored
}

TEST(TextEntry, AnswersTheTypedValueAsAnAsyncEventAndHidesTheKeys) {
  InputWorld f;
  RoomBuilder("Room_Test").addTo(f.w);
  f.w.start();
  Listener* l = f.listener();
  // "12" is the text the dialog starts with, and typing appends to it. The id returned comes back
  // in the answer, which lets the caller match the two.
  const int id = engine::input::TextEntry::open(f.w, "XPos?", "12");
  auto& te = engine::input::TextEntry::of(f.w);
  EXPECT_TRUE(te.isOpen());
  f.in.type("3ñ");
  // Typed text and key codes arrive separately. The tapped 3 must not add a second 3, so the text
  // is "123ñ" and not "1233ñ".
  f.in.tap(key::digit(3));
  f.w.step();
  EXPECT_EQ(te.text(), "123ñ");
  f.in.tap(key::Backspace);  // takes off the whole two-byte letter
  f.w.step();
  EXPECT_EQ(te.text(), "123");
  // Enter is held, not tapped, so it is still down after the dialog closes; its later release must
  // not reach the game either.
  f.in.hold(key::Enter);
  f.w.step();
  EXPECT_FALSE(te.isOpen());
  f.w.step();  // the answer comes at the next frame's async phase
  f.in.release(key::Enter);
  f.w.step();
  ASSERT_EQ(l->seen.size(), 1u) << "the game saw a key meant for the dialog";
  // The expected text is built with the same ValueMap::toText, so the check does not depend on how
  // a map is written out.
  EXPECT_EQ(l->seen[0], "dialog " + engine::ValueMap([&] {
                          engine::ValueMap m;
                          m.set("id", id);
                          m.set("status", 1);
                          m.set("result", "123");
                          return m;
                        }()).toText());
  // Keys reach the game again once the dialog is gone and its Enter let go.
  f.in.tap(key::R);
  f.w.step();
  EXPECT_EQ(l->seen.back(), "release 82");
}

TEST(TextEntry, EscapeCancelsAndQueuedDialogsAnswerInTurn) {
  InputWorld f;
  RoomBuilder("Room_Test").addTo(f.w);
  f.w.start();
  Listener* l = f.listener();
  const int x = engine::input::TextEntry::open(f.w, "XPos?", "");
  const int y = engine::input::TextEntry::open(f.w, "YPos?", "");
  auto& te = engine::input::TextEntry::of(f.w);
  EXPECT_EQ(te.prompt(), "XPos?");
  f.in.type("40");
  // Text and Escape come in one frame. The typed 40 is dropped: the answer has status 0 and an
  // empty result.
  f.in.tap(key::Escape);
  f.w.step();
  EXPECT_EQ(te.prompt(), "YPos?");
  // Here text and Enter share a frame, and the result "7" shows that the text is taken in before
  // Enter closes the dialog.
  f.in.type("7");
  f.in.tap(key::Enter);
  f.w.step();
  f.w.step();
  ASSERT_EQ(l->seen.size(), 2u);
  EXPECT_NE(l->seen[0].find("\"id\":" + std::to_string(x)), std::string::npos);
  EXPECT_NE(l->seen[0].find("\"status\":0"), std::string::npos);
  EXPECT_NE(l->seen[0].find("\"result\":\"\""), std::string::npos);
  EXPECT_NE(l->seen[1].find("\"id\":" + std::to_string(y)), std::string::npos);
  EXPECT_NE(l->seen[1].find("\"result\":\"7\""), std::string::npos);
}

}  // namespace
