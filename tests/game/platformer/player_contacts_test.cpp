// The robot's deadly contacts, its debug keys, its pose and its drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/keys.h"
#include "engine/services/text_entry.h"
#include "game/hazards/hazards.h"
#include "game/platformer/devices.h"
#include "game/platformer/particles.h"
#include "player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

namespace key = engine::input::key;
using player_test::PlayerWorld;
using quorvel::oPlayer;

// A robot in mid-air with the given kinds overlapping it (each given the block's box).
struct Touching {
  PlayerWorld w;
  oPlayer* p = nullptr;
  // The particle level is saved before the room and the robot exist, so both start with it.
  // Nothing steps here: the contacts first act in the test's own step. Each zone covers 490..521
  // on both axes, which encloses the robot's box of 492..507, so the overlap does not hang on a
  // single edge pixel.
  explicit Touching(std::vector<const char*> kinds, double particles = 3) {
    w.save().set("Sys_Particles", particles);
    w.enterRoom();
    p = w.robot(500, 500);
    for (const char* k : kinds) {
      // The reality spikes have a shape only in the alternate reality.
      if (std::string(k) == "Obj_Spike_RealityChange") w.create<quorvel::Obj_RealityChange_Controller>(0, 0);
      w.zone(k, 490, 490);
    }
  }
  // Looks the marker up afresh on each call, so it is meant for use after a step that killed the
  // robot; the tests check the marker count before or beside it.
  quorvel::Obj_PlayerDie* marker() { return w.first<quorvel::Obj_PlayerDie>(); }
};

// Runs each kind alone in a fresh world, so the sound name and the particles can come from that
// contact only.
TEST(PlayerContacts, EachDeadlyKindKillsByItsKind) {
  struct Case {
    const char* kind;
    const char* type;
  } cases[] = {
      {"Obj_BulletTurret", "CrushSound"}, {"Obj_Pinchos", "CrushSound"},  {"Obj_PinchosSalir", "CrushSound"},
      {"Obj_Spike_RealityChange", "CrushSound"}, {"Obj_Sierra", "CrushSound"}, {"oBlock", "CrushSound"},
      {"oPushBlock", "CrushSound"},       {"Obj_Arrow", "CrushSound"},    {"Obj_LavaUP", "BurnSound"},
      {"Obj_Flame", "BurnSound"},
  };
  for (const Case& c : cases) {
    Touching t({c.kind});
    t.w.save().set("Data_CurrentChar", 2);  // magenta blood
    // The constructor created its robot before the character was chosen. Replacing it gives a
    // robot that is created with the setting already in place.
    t.w.destroy(t.p);
    t.p = t.w.robot(500, 500);
    // Copied before the step, because the robot is gone afterwards and the marker must stand where
    // it died.
    const double x0 = t.p->x, y0 = t.p->y;
    t.w.step();
    ASSERT_EQ(t.w.robotOrNull(), nullptr) << c.kind;
    ASSERT_EQ(t.w.count("Obj_PlayerDie"), 1) << c.kind;
    EXPECT_EQ(t.marker()->Type, c.type) << c.kind;
    EXPECT_EQ(t.marker()->x, x0);
    EXPECT_EQ(t.marker()->y, y0);
    EXPECT_TRUE(requireFirst<quorvel::oCamera>(t.w)->screenShake);
    if (std::string(c.type) == "CrushSound") {
      EXPECT_EQ(t.w.count("oBlood"), 40) << c.kind;
      t.w.with<quorvel::oBlood>([&](quorvel::oBlood& b) {
        // 16711935 is 255 + 255 * 65536: full red in the low byte, full blue in the third byte, no
        // green.
        EXPECT_EQ(b.col, 16711935) << c.kind;
        EXPECT_EQ(b.depth, 10);
        // The drops have been through the frame of the death already, so their distance from the
        // robot is bounded rather than compared exactly.
        EXPECT_LE(std::abs(b.x - x0), 12);
        EXPECT_LE(std::abs(b.y - y0), 12);
      });
    } else {
      EXPECT_EQ(t.w.count("oBlood"), 0) << c.kind;
      // A burning death throws 22 plain particles and no blood, so the two kinds of death can be
      // told apart by count alone.
      EXPECT_EQ(t.w.count("oParticle"), 22) << c.kind;
    }
  }
}

TEST(PlayerContacts, SeveralDeadlyContactsMakeOneDeath) {
  // The list order is the creation order, and lava comes first in it. The crush sound expected
  // below therefore shows that creation order does not pick the winner.
  Touching t({"Obj_LavaUP", "Obj_Sierra", "Obj_Pinchos", "Obj_Flame", "oBlock"});
  t.w.step();
  EXPECT_EQ(t.w.count("Obj_PlayerDie"), 1);
  EXPECT_EQ(t.marker()->Type, "CrushSound");  // the spikes' handler runs first
  // Exactly one crushing death's worth: a second crush would make 80 drops, and a burn would add
  // particles to the count below.
  EXPECT_EQ(t.w.count("oBlood"), 40);
  EXPECT_EQ(t.w.count("oParticle"), 0);
  // The overlapping kinds are still in the room, but with no robot left they must not add a marker
  // in later frames.
  t.w.stepN(3);
  EXPECT_EQ(t.w.count("Obj_PlayerDie"), 1);
}

TEST(PlayerContacts, AnArrowStuckInAWallIsHarmless) {
  Touching t({"Obj_Arrow"});
  auto* arrow = requireFirst<quorvel::Obj_Arrow>(t.w);
  // Its own shape, which turns about its centre as it flies, kept on the robot.
  arrow->mask_index = engine::kNoSprite;
  // Called before each step, since the arrow has to be put back on the robot, which falls while it
  // is airborne, and must not fly off by itself.
  auto onRobot = [&] {
    arrow->setSpeed(0);
    arrow->x = t.p->x;
    arrow->y = t.p->y;
  };
  arrow->CanDmg = 0;
  // The comma makes both calls the loop's body, placement first, so all three frames begin with
  // the arrow on the robot.
  for (int i = 0; i < 3; ++i) onRobot(), t.w.step();
  EXPECT_NE(t.w.robotOrNull(), nullptr);
  // Same arrow, same placement, only the flag differs, so the flag alone decides between harmless
  // and deadly.
  arrow->CanDmg = 1;
  onRobot();
  t.w.step();
  EXPECT_EQ(t.w.robotOrNull(), nullptr);
}

// One crushing and one burning kind, so both particle branches are covered with the setting at 0.
// The marker must still appear.
TEST(PlayerContacts, WithParticlesOffADeathLeavesOnlyTheMarker) {
  for (const char* kind : {"Obj_Pinchos", "Obj_LavaUP"}) {
    Touching t({kind}, 0);
    t.w.step();
    EXPECT_EQ(t.w.count("Obj_PlayerDie"), 1);
    EXPECT_EQ(t.w.count("oBlood") + t.w.count("oParticle"), 0) << kind;
  }
}

TEST(PlayerContacts, ATeleporterBreaksTheScarfAndNothingElse) {
  for (const char* kind : {"Obj_TeleporterW0", "Obj_TeleporterW1"}) {
    PlayerWorld w;
    w.save().set("Data_CurrentChar", 1);  // the scarf wearer
    w.enterRoom();
    oPlayer* p = w.robot(500, 500);
    ASSERT_TRUE(p->HasScarf);
    w.zone(kind, 490, 490);
    w.step();
    ASSERT_NE(w.robotOrNull(), nullptr);
    // The contact's gap went in, then the end step's update pushed it one column older.
    EXPECT_TRUE(p->trail.isGap(1)) << kind;
    // Column 0 is the newest. It holds a normal entry again, so the break is a single column and
    // the scarf goes on from there.
    EXPECT_FALSE(p->trail.isGap(0));
  }
  // A character without a scarf is unaffected.
  PlayerWorld w;
  w.enterRoom();
  oPlayer* p = w.robot(500, 500);
  w.zone("Obj_TeleporterW0", 490, 490);
  w.step();
  // Empty means that not even a gap was stored: the contact leaves the trail alone when there is
  // no scarf.
  EXPECT_TRUE(p->trail.empty());
}

TEST(PlayerKeys, RSelfDestructsWithRedBlood) {
  PlayerWorld w;
  w.save().set("Data_CurrentChar", 3);  // green blood otherwise
  w.enterRoom();
  w.floor(0, 960, 320);
  w.robot(400, 312);
  // Lets the robot settle on the floor first, so the next step differs only by the key. The
  // floor's top row is 320, hence the standing height of 312.
  w.step();
  w.in.tap(key::R);
  w.step();
  EXPECT_EQ(w.robotOrNull(), nullptr);
  ASSERT_EQ(w.count("Obj_PlayerDie"), 1);
  EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(w)->Type, "CrushSound");
  EXPECT_EQ(w.count("oBlood"), 40);
  // 255 is red alone. The chosen character would bleed green, so this shows that the key's death
  // overrides the character's colour.
  w.with<quorvel::oBlood>([](quorvel::oBlood& b) { EXPECT_EQ(b.col, 255); });
}

// Calls the teleport directly instead of pressing its key, so it runs in every build. The answers
// are typed one prompt at a time, and the position is set only after the second.
TEST(PlayerKeys, TheDebugTeleportMovesTheRobotAndTheRespawnPoint) {
  PlayerWorld w;
  w.enterRoom();
  // A floor with its top row at F holds the robot at F - 8: 308 gives 300 here, and 136 gives 128
  // at the destination. Without the second floor gravity would spoil the exact comparison of y.
  w.floor(0, 960, 308);  // where it stands
  w.floor(0, 960, 136);  // where it goes
  oPlayer* p = w.robot(400, 300);
  w.create<quorvel::Obj_Respawn>(400, 300);
  w.create<quorvel::Obj_CheckPointOff>(600, 300);
  auto* on = w.create<quorvel::Obj_CheckPointOn>(200, 300);
  engine::Instance* far = w.block(1500, 900);
  w.deactivate(*far);
  // One checkpoint is put to sleep, so its removal below depends on everything being woken first.
  w.deactivate(*on);
  p->debugTeleport();
  EXPECT_TRUE(far->active());  // everything woken
  EXPECT_EQ(w.count("Obj_CheckPointOff") + w.count("Obj_CheckPointOn"), 0);
  auto& dialog = engine::input::TextEntry::of(w);
  ASSERT_TRUE(dialog.isOpen());
  EXPECT_EQ(dialog.prompt(), "XPos?");
  EXPECT_EQ(dialog.text(), "");
  w.in.type("640");
  w.in.tap(key::Enter);
  w.step();
  EXPECT_EQ(dialog.prompt(), "YPos?");
  w.step();  // the Enter that answered is hidden from the next frame
  // The spaces are deliberate: an answer padded with blanks still counts as the number 128.
  w.in.type(" 128 ");
  w.in.tap(key::Enter);
  w.stepN(2);
  EXPECT_EQ(p->x, 640);
  EXPECT_EQ(p->y, 128);
  EXPECT_EQ(requireFirst<quorvel::Obj_Respawn>(w)->x, 640);
  EXPECT_EQ(requireFirst<quorvel::Obj_Respawn>(w)->y, 128);
}

TEST(PlayerKeys, TheDebugTeleportIgnoresAnAnswerThatIsNoNumber) {
  // Trailing letters, no text at all, a word that number parsers may accept, and a value too large
  // for a double. The bad answer is x in three pairs and y in the last, so both are checked.
  const std::pair<const char*, const char*> answers[] = {{"12abc", "50"}, {"", "50"}, {"nan", "50"}, {"50", "1e999"}};
  for (const auto& [ax, ay] : answers) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 960, 308);
    oPlayer* p = w.robot(400, 300);
    p->debugTeleport();
    w.in.type(ax);
    w.in.tap(key::Enter);
    // One step takes the answer, the other passes the frame in which that Enter is hidden, so the
    // next text reaches the second prompt.
    w.stepN(2);
    w.in.type(ay);
    w.in.tap(key::Enter);
    w.stepN(2);
    // Both coordinates must stay, even though one answer of the pair is a valid 50: the move is
    // all or nothing.
    EXPECT_EQ(p->x, 400) << ax << " " << ay;
    EXPECT_EQ(p->y, 300) << ax << " " << ay;
    EXPECT_TRUE(w.log().has("teleport.not_a_number")) << ax << " " << ay;
  }
}

TEST(PlayerKeys, TOnlyWorksInADebugBuild) {
  PlayerWorld w;
  w.enterRoom();
  w.robot(400, 300);
  w.create<quorvel::Obj_CheckPointOff>(600, 300);
  w.in.tap(key::T);
  w.step();
#ifdef QUORVEL_DEBUG_BUILD
  EXPECT_TRUE(engine::input::TextEntry::of(w).isOpen());
  EXPECT_EQ(w.count("Obj_CheckPointOff"), 0);
#else
  EXPECT_FALSE(engine::input::TextEntry::of(w).isOpen());
  EXPECT_EQ(w.count("Obj_CheckPointOff"), 1);
#endif
}

// ------------------------------------------------------------------ pose and drawing

TEST(PlayerPose, ByStateSpeedWallAndGround) {
  struct Case {
    const char* what;
    oPlayer::MoveState state;
    double v;
    bool up, wall, solidTwoAhead;
    const char* pose;
  } cases[] = {
      {"standing", oPlayer::IDLE, 0, false, false, false, "sPlayerIdle_T5N"},
      {"running", oPlayer::RUN, 0, false, false, false, "sPlayerRun_T5N"},
      {"rising", oPlayer::JUMP, -5, false, false, false, "sPlayerJumpU_T5N"},
      {"top of the jump, rising", oPlayer::JUMP, -1, false, false, false, "sPlayerJumpM_T5N"},
      {"top of the jump", oPlayer::JUMP, 0, false, false, false, "sPlayerJumpM_T5N"},
      {"top of the jump, falling", oPlayer::JUMP, 1, false, false, false, "sPlayerJumpM_T5N"},
      {"falling", oPlayer::JUMP, 1.5, false, false, false, "sPlayerJumpD_T5N"},
      {"about to land", oPlayer::JUMP, 0.5, false, false, true, "sPlayerJumpD_T5N"},
      {"about to bump the head", oPlayer::JUMP, -0.5, false, false, true, "sPlayerJumpU_T5N"},
      {"still beside a solid", oPlayer::JUMP, 0, false, false, true, "sPlayerJumpM_T5N"},
      {"against a wall, rising", oPlayer::JUMP, -5, false, true, false, "sPlayerSlide_T5N"},
      {"against a wall, at the top", oPlayer::JUMP, 0, false, true, false, "sPlayerSlide_T5N"},
      {"gravity up, falling", oPlayer::JUMP, 3, true, false, false, "sPlayerJumpD_T5N"},
      {"gravity up, about to land", oPlayer::JUMP, 0.5, true, false, true, "sPlayerJumpD_T5N"},
      {"gravity up, top", oPlayer::JUMP, 0.5, true, false, false, "sPlayerJumpM_T5N"},
  };
  // The fields are set by hand and pose() is called without a step, since a step would change the
  // speed and the wall contact first.
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    oPlayer* p = w.robot(500, 500);
    if (c.up) p->Gravedad = quorvel::GravitySide::Up;
    // A solid 2 px beyond the robot on its gravity side (box edge 507 down, 492 up).
    if (c.solidTwoAhead) w.block(484, c.up ? 492 - 2 - 32 + 1 : 509);
    p->state = c.state;
    p->v = c.v;
    p->cLeft = c.wall;
    EXPECT_EQ(w.assets().spriteName(p->pose()), c.pose) << c.what;
  }
}

TEST(PlayerPose, IdleAndRunSetTheirAnimationSpeedsAndJumpKeepsIt) {
  PlayerWorld w;
  w.save().set("Data_CurrentChar", 1);
  w.enterRoom();
  oPlayer* p = w.robot(500, 500);
  p->state = oPlayer::RUN;
  p->pose();
  EXPECT_EQ(p->image_speed, 1.1);
  // Run comes just before, so its 1.1 is what a jump must leave untouched; idle then shows that
  // the value can still change.
  p->state = oPlayer::JUMP;
  p->pose();
  EXPECT_EQ(p->image_speed, 1.1);
  p->state = oPlayer::IDLE;
  p->pose();
  EXPECT_EQ(p->image_speed, 0.25);
}

const engine::gfx::DrawCall* bodyCall(PlayerWorld& w) {
  // Takes the first recorded sprite whose name begins with sPlayer, whatever the pose or
  // character, and gives null when there is none, which callers must check.
  for (const engine::gfx::DrawCall* c : w.recorder->find("sprite"))
    if (c->name.rfind("sPlayer", 0) == 0) return c;
  return nullptr;
}

// On the ground the drawn y shifts by 4 * (1 - yscale): 0.66 gives 500 + 1.36, and 1.33 gives 500
// - 1.32. In the air it stays at 500. Facing sets the sign of the x scale, and gravity up negates
// the y scale but not the shift.
TEST(PlayerDrawing, SquashOffsetFacingAndTheUpsideDownFlip) {
  struct Case {
    const char* what;
    bool onGround, up;
    int facing;
    double xscale, yscale;
    double drawnY, drawnXScale, drawnYScale;
  } cases[] = {
      {"squashed landing", true, false, 1, 1.33, 0.66, 501.36, 1.33, 0.66},
      {"stretched take-off", true, false, -1, 0.66, 1.33, 498.68, -0.66, 1.33},
      {"in the air", false, false, 1, 0.66, 1.33, 500, 0.66, 1.33},
      {"gravity up, squashed", true, true, 1, 1.33, 0.66, 501.36, 1.33, -0.66},
      {"gravity up, in the air", false, true, -1, 1, 1, 500, -1, -1},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    oPlayer* p = w.robot(500, 500);
    if (c.up) p->Gravedad = quorvel::GravitySide::Up;
    p->onGround = c.onGround;
    p->facing = c.facing;
    p->xscale = c.xscale;
    p->yscale = c.yscale;
    // Drops what was recorded earlier, so the body found below comes from this one draw call.
    w.recorder->clear();
    p->onDraw();
    const engine::gfx::DrawCall* body = bodyCall(w);
    ASSERT_NE(body, nullptr) << c.what;
    EXPECT_NEAR(body->x, 500, 1e-9) << c.what;
    EXPECT_NEAR(body->y, c.drawnY, 1e-9) << c.what;
    ASSERT_GE(body->args.size(), 3u);
    EXPECT_NEAR(body->args[1], c.drawnXScale, 1e-9) << c.what;
    EXPECT_NEAR(body->args[2], c.drawnYScale, 1e-9) << c.what;
    EXPECT_EQ(body->colour, engine::gfx::kWhite);
  }
}

TEST(PlayerDrawing, TheScarfIsDrawnBehindTheBody) {
  PlayerWorld w;
  w.save().set("Data_CurrentChar", 1);
  w.enterRoom();
  w.floor(0, 960, 320);
  w.robot(400, 312);
  w.in.hold(key::Right);
  w.stepN(10);
  const auto& calls = w.recorder->calls();
  // -1 stands for not found. The two assertions after the loop reject it, as a missing line would
  // otherwise pass the order check.
  int firstLine = -1, body = -1;
  for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
    if (calls[static_cast<std::size_t>(i)].op == "line" && firstLine < 0) firstLine = i;
    if (calls[static_cast<std::size_t>(i)].name == "sPlayerRun_Harlo") body = i;
  }
  ASSERT_GE(firstLine, 0);
  ASSERT_GE(body, 0);
  EXPECT_LT(firstLine, body);
}

}  // namespace
