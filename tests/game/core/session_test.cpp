// The session lives beside the game-wide controller: open from its creation until it is gone,
// started afresh by each controller, and seen through the controller's field table by rooms,
// the kinds list and the state hash.
#include "game/core/session.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/app/game.h"
#include "game/core/core_hooks.h"
#include "game/core/god.h"
#include "game/core/globals.h"
#include "support/require.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using quorvel::GameSession;
using quorvel::Obj_God;
using testing_support::RoomBuilder;
using testing_support::requireFirst;

namespace {

struct SessionWorld : testing_support::TestWorld {
  SessionWorld() {
    quorvel::registerGame(*this);
    quorvel::globals(*this).saveDir = dir.path();
    RoomBuilder("Room_A").addTo(*this);
    start();
  }
  testing_support::TempDir dir;
};

TEST(Session, OpenFromTheControllersCreationUntilItIsGone) {
  SessionWorld w;
  EXPECT_EQ(quorvel::session(w), nullptr) << "no session before the controller";
  Obj_God* god = w.create<Obj_God>(0, 0);
  GameSession* s = quorvel::session(w);
  ASSERT_NE(s, nullptr);
  s->MenuSection = 3;
  s->CurrentChapter = 6;
  s->OnePlayer_GameMode = "Mirror";
  EXPECT_EQ(&god->session(), s);

  w.restartGame();  // the controller goes without its destroy event
  w.step();
  EXPECT_FALSE(w.exists<Obj_God>());
  EXPECT_EQ(quorvel::session(w), nullptr);

  w.create<Obj_God>(0, 0);
  s = quorvel::session(w);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->MenuSection, 0) << "a new controller starts the session afresh";
  EXPECT_EQ(s->CurrentChapter, 1);
  EXPECT_EQ(s->OnePlayer_GameMode, "Story");

  w.destroy(requireFirst<Obj_God>(w));
  EXPECT_EQ(quorvel::session(w), nullptr) << "a destroyed controller closes it at once";
}

TEST(Session, AnOlderControllerGoingDoesNotCloseANewerSession) {
  SessionWorld w;
  Obj_God* first = w.create<Obj_God>(0, 0);
  w.destroy(first);  // freed at the end of the frame, after the next controller exists
  w.create<Obj_God>(0, 0);
  w.step();
  EXPECT_NE(quorvel::session(w), nullptr);
}

// The documented field names stay on the controller's field table, as views of the session.
TEST(Session, TheControllersFieldTableReadsAndWritesTheSession) {
  SessionWorld w;
  Obj_God* god = w.create<Obj_God>(0, 0);
  const engine::KindId kind = god->kind();
  struct Case {
    const char* field;
    engine::Value written;
    std::function<engine::Value(const GameSession&)> read;
  } cases[] = {
      {"OnePlayer_GameMode", engine::Value("Hardcore"), [](const GameSession& s) { return engine::Value(s.OnePlayer_GameMode); }},
      {"MenuSection", engine::Value(4.0), [](const GameSession& s) { return engine::Value(double(s.MenuSection)); }},
      {"CurrentChapter", engine::Value(7.0), [](const GameSession& s) { return engine::Value(double(s.CurrentChapter)); }},
      {"InLevel", engine::Value(1.0), [](const GameSession& s) { return engine::Value(double(s.InLevel)); }},
      {"ActivatePause", engine::Value(1.0), [](const GameSession& s) { return engine::Value(double(s.ActivatePause)); }},
  };
  for (const Case& c : cases) {
    const engine::FieldSpec* f = w.kinds().findField(kind, c.field);
    ASSERT_NE(f, nullptr) << c.field;
    f->set(*god, c.written);
    EXPECT_EQ(c.read(*quorvel::session(w)), c.written) << c.field;
    EXPECT_EQ(f->get(*god), c.written) << c.field;
  }
}

// Without the layers above, the core's hooks do nothing and answer false.
TEST(Session, EmptyHooksDoNothing) {
  testing_support::TestWorld w;
  EXPECT_FALSE(quorvel::levelRunning(w));
  EXPECT_FALSE(quorvel::pauseMenuOpen(w));
  quorvel::createWidget(w);
  quorvel::resetWidget(w, quorvel::StartupLook::Picker);
  quorvel::addStartupButton(w, {});
  quorvel::clearWidget(w);
  quorvel::rebuildPauseButtons(w);
  quorvel::rebuildMenuScreen(w);
  EXPECT_EQ(w.log().countSeverity(engine::Severity::Error), 0u);
}

}  // namespace
