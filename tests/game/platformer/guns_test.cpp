// The guns: the pick-ups that give and take them, the bullets and the laser beam.
#include <gtest/gtest.h>

#include <string>

#include "game/core/save_keys.h"
#include "game/hazards/hazards.h"
#include "game/platformer/blocks.h"
#include "game/platformer/devices.h"
#include "game/platformer/guns.h"
#include "death_fixture.h"

namespace {

// Whether an instance is still there, by its id (a destroyed one is freed at the end of its frame).
bool there(engine::World& w, engine::InstanceId id) { return w.find(id) != nullptr; }

using death_test_fixture::LevelWorld;
using quorvel::GunKind;
using quorvel::GunShot;
using quorvel::Obj_GunBullet;
using quorvel::Obj_GunBulletLaser;
using quorvel::Obj_GunGive;
using quorvel::oPlayer;

// The robot standing on the floor at x 500, with a pick-up of `gun` over it.
struct PickupScene {
  LevelWorld w{{.respawn = false}};
  oPlayer* p = nullptr;
  Obj_GunGive* give = nullptr;
  // The robot and the pick-up share one position, so the single step taken here already makes the
  // pick-up act: a test that builds this scene starts with the gun taken and the pick-up hidden.
  // Gun is set after create, so the pick-up has to read the name in its step and not while it is
  // being created.
  explicit PickupScene(const std::string& gun) {
    p = w.robot(500, death_test_fixture::kStandY);
    give = w.create<Obj_GunGive>(500, death_test_fixture::kStandY);
    give->Gun = gun;
    w.step();
  }
};

// The rounds are set to the gun's full count, not added to: 3 of a machine gun's 12 become 12, and
// 12 stay 12. Changing guns carries nothing over, so 9 machine gun rounds become the shotgun's 4.
TEST(GunPickup, RefillsToTheGunsRoundsNeverAdding) {
  struct Case {
    const char* gun;
    GunKind had;
    double hadBullets;
    GunKind gets;
    double bullets;
    const char* sprite;
  } cases[] = {
      {"machinegun", GunKind::Machinegun, 3, GunKind::Machinegun, 12, "Spr_GiveGun_Machinegun"},
      {"machinegun", GunKind::Machinegun, 12, GunKind::Machinegun, 12, "Spr_GiveGun_Machinegun"},
      {"shotgun", GunKind::Shotgun, 3, GunKind::Shotgun, 4, "Spr_GiveGun_Shotgun"},
      {"lasergun", GunKind::Lasergun, 1, GunKind::Lasergun, 2, "Spr_GiveGun_Laser"},
      {"shotgun", GunKind::Machinegun, 9, GunKind::Shotgun, 4, "Spr_GiveGun_Shotgun"},
      {"lasergun", GunKind::None, 0, GunKind::Lasergun, 2, "Spr_GiveGun_Laser"},
  };
  for (const Case& c : cases) {
    LevelWorld w({.respawn = false});
    oPlayer* p = w.robot(300, death_test_fixture::kStandY);
    p->Gun = c.had;
    p->Bullets = c.hadBullets;
    p->CanShoot = false;
    p->timer[oPlayer::kGunRateTimer] = 3;  // a machine gun between shots
    auto* give = w.create<Obj_GunGive>(500, death_test_fixture::kStandY);
    give->Gun = c.gun;
    // The robot still stands at x 300, clear of the pick-up at 500, so these steps let the pick-up
    // choose its sprite without being taken. Only the move to x 500 below brings the two together.
    w.stepN(2);
    EXPECT_EQ(w.assets().spriteName(give->sprite_index), c.sprite) << c.gun;
    p->x = 500;
    w.step();
    EXPECT_EQ(p->Gun, c.gets) << c.gun;
    EXPECT_EQ(p->Bullets, c.bullets) << c.gun;
    EXPECT_TRUE(p->CanShoot) << c.gun;
    EXPECT_EQ(p->timer[oPlayer::kGunRateTimer], -1) << c.gun;
  }
}

// The step inside PickupScene is the first take, and the count of 60 frames runs from there: steps
// 1 to 59 find the pick-up hidden, and step 60 shows it and takes it in the same frame. That is
// why CanPick is false again right after step 60 although the wait is over.
TEST(GunPickup, HiddenForSixtyFramesThenTakenAgainByTheRobotStillOnIt) {
  PickupScene s("machinegun");
  auto& w = s.w;
  EXPECT_EQ(s.p->Bullets, 12);
  // Lowered below 12 so that a second take can be seen. If a hidden pick-up still gave rounds, the
  // count would jump back to 12 inside the loop.
  s.p->Bullets = 5;  // spent while standing on it
  for (int f = 1; f < 60; ++f) {
    w.step();
    ASSERT_FALSE(s.give->CanPick) << f;
    ASSERT_EQ(s.give->image_alpha, 0) << f;
    ASSERT_EQ(s.p->Bullets, 5) << f;
  }
  w.step();  // 60 frames after: shown, and taken again at once
  EXPECT_EQ(s.p->Bullets, 12);
  EXPECT_FALSE(s.give->CanPick);
  EXPECT_EQ(s.give->image_alpha, 0);
  // Away from it, it shows again 60 frames later and stays.
  s.p->x = 900;
  w.stepN(60);
  EXPECT_TRUE(s.give->CanPick);
  EXPECT_EQ(s.give->image_alpha, 1);
  w.stepN(5);
  EXPECT_TRUE(s.give->CanPick);
}

// An unknown name does not leave the robot as it was: it ends with GunKind::None and 0 rounds, and
// the log entry is the sign that tells this apart from a gun taker.
TEST(GunPickup, AGunThatIsNoGunIsReportedAndTakesTheGunAway) {
  PickupScene s("bazooka");
  s.w.step();
  EXPECT_TRUE(s.w.log().has("gun.pickup_without_gun"));
  EXPECT_EQ(s.p->Gun, GunKind::None);
  EXPECT_EQ(s.p->Bullets, 0);
}

TEST(GunTaker, TakesTheGunAndItsRounds) {
  LevelWorld w({.respawn = false});
  oPlayer* p = w.robot(500, death_test_fixture::kStandY);
  p->Gun = GunKind::Shotgun;
  p->Bullets = 3;
  w.create<quorvel::Obj_GunTaker>(490, 300);
  w.step();
  EXPECT_EQ(p->Gun, GunKind::None);
  EXPECT_EQ(p->Bullets, 0);
}

// Builds a shot that flies down the screen: directions run counterclockwise in degrees and y grows
// downward, so 270 is down and 90 is up. The kind keeps its default, which yields an
// Obj_GunBullet. A reduction of 0 keeps the speed constant, for tests where something else must
// end the bullet.
GunShot bulletDown(double x, double y, double speed, double reduction, double minSpeed) {
  GunShot s;
  s.x = x;
  s.y = y;
  s.direction = 270;
  s.speed = speed;
  s.SpeedReduction = reduction;
  s.MinSpeed = minSpeed;
  return s;
}

// A bullet ends in the step that brings its speed down to MinSpeed: 12 - 0.5 * 18 = 3 for the
// machine gun, 27 - 4 * 6 = 3 for the shotgun. It fades below twice that speed, with alpha = speed
// / (2 * MinSpeed). The machine gun is at exactly 6 in step 12, still opaque, and at 5.5 / 6 in
// step 13. The shotgun goes from 7 in step 5 straight to its end, so it never fades.
TEST(GunBullet, EndsAtItsEndSpeedFadingOnTheWay) {
  struct Case {
    const char* gun;
    double speed, reduction, minSpeed;
    int lastStep;        // the step in which it ends
    int firstFadeStep;   // the first step drawn below full opacity (0: never)
  } cases[] = {{"machine gun", 12, 0.5, 3, 18, 13}, {"shotgun", 27, 4, 3, 6, 0}};
  for (const Case& c : cases) {
    LevelWorld w({.respawn = false});
    w.robot(100, death_test_fixture::kStandY);
    // Well above the floor: nothing stops it but its speed.
    auto* b = static_cast<Obj_GunBullet*>(quorvel::Scr_GunShoot(w, bulletDown(1000, 20, c.speed, c.reduction, c.minSpeed)));
    for (int step = 1; step < c.lastStep; ++step) {
      w.step();
      ASSERT_TRUE(b->alive()) << c.gun << " step " << step;
      const double expected = c.speed - c.reduction * step;
      EXPECT_DOUBLE_EQ(b->speed(), expected);
      if (c.firstFadeStep && step >= c.firstFadeStep) {
        EXPECT_DOUBLE_EQ(b->image_alpha, expected / (2 * c.minSpeed)) << c.gun << " step " << step;
      } else {
        EXPECT_EQ(b->image_alpha, 1) << c.gun << " step " << step;
      }
    }
    // Counted just before the last step, so the difference is the dust of the bullet's end alone.
    // The bullet is looked up by kind afterwards because its pointer must not be used once the
    // frame that destroys it is over.
    const int dustBefore = w.count("oParticle");
    w.step();
    EXPECT_EQ(w.count("Obj_GunBullet"), 0) << c.gun;
    EXPECT_EQ(w.count("oParticle") - dustBefore, 4) << c.gun;
  }
}

TEST(GunBullet, EndsAtASolidAndBreaksADestructibleBlockWithIt) {
  struct Case {
    const char* solid;
    bool solidBreaks;
  } cases[] = {{"oBlock", false}, {"Obj_BlockDestruible", true}, {"oBlockTransparent", false}};
  for (const Case& c : cases) {
    LevelWorld w({.respawn = false});
    w.robot(100, death_test_fixture::kStandY);
    // Keeps the id and not the pointer, since a block that breaks is freed at the end of its
    // frame. The bullet starts at y 100 and covers 12 px a step: 148 after four steps, 172 after
    // six, with the target placed at 160. Step five, which lands exactly on 160, is left
    // unchecked.
    const engine::InstanceId target = w.create(c.solid, 992, 160)->id();
    quorvel::Scr_GunShoot(w, bulletDown(1000, 100, 12, 0, 0));
    w.stepN(4);  // 48 px: not there yet
    EXPECT_EQ(w.count("Obj_GunBullet"), 1) << c.solid;
    w.stepN(2);  // 72 px: into the target's top
    EXPECT_EQ(w.count("Obj_GunBullet"), 0) << c.solid;
    EXPECT_EQ(there(w, target), !c.solidBreaks) << c.solid;
  }
}

TEST(GunBullet, EndsOutsideTheRoomAndWithTheParticleSettingOffLeavesNoDust) {
  LevelWorld w({.respawn = false});
  w.save().set("Sys_Particles", 0);
  w.robot(100, death_test_fixture::kStandY);
  // With no reduction the speed stays at 12, so only leaving the room can end this bullet. From y
  // 40 going up it is at 4 after three steps, still inside, and at -32 after six.
  GunShot up = bulletDown(1000, 40, 12, 0, 0);
  up.direction = 90;
  auto* b = quorvel::Scr_GunShoot(w, up);
  w.stepN(3);
  EXPECT_TRUE(b->alive());
  w.stepN(3);
  EXPECT_EQ(w.count("Obj_GunBullet"), 0);
  EXPECT_EQ(w.count("oParticle"), 0);
}

// The beam's length by what lies toward the gravity side.
TEST(GunBeam, EndsAtAStopperAtTheRoomsEdgeOrAfter399Pixels) {
  struct Case {
    const char* what;
    bool up;
    double y;
    const char* stopper;  // a kind with its box's near row `gap` px away, or nullptr
    double gap;
    int roomH;
    double pointY;
  } cases[] = {
      {"open room, down", false, 500, nullptr, 0, 4000, 399},
      {"open room, up", true, 3000, nullptr, 0, 4000, -399},
      {"room edge below", false, 500, nullptr, 0, 600, 111},
      {"room edge above", true, 100, nullptr, 0, 4000, -111},
      {"block below", false, 500, "oBlock", 50, 4000, 50},
      {"spikes below", false, 500, "Obj_Pinchos", 0, 4000, 0},
      {"slope above", true, 500, "oSlopeL", 20, 4000, -20},
      {"transparent block lets it through", false, 500, "oBlockTransparent", 50, 4000, 399},
      {"one-way platform below", false, 500, "Obj_PlataformaAtravesable", 120, 4000, 120},
  };
  // PointY is the signed distance from the beam's start to its end, negative upward. At a room
  // edge the beam runs 11 px past it: 500 + 111 = 611 in a room 600 high, and 100 - 111 = -11 at
  // the top. Which way it goes comes from the robot's Gravedad, as the shot is given no direction.
  for (const Case& c : cases) {
    LevelWorld w({.respawn = false, .width = 2000, .height = c.roomH});
    // The floor of the fixture would stop it: the room's blocks go.
    w.with<quorvel::oBlock>([&](quorvel::oBlock& b) { w.destroy(&b); });
    oPlayer* p = w.robot(100, 100);
    if (c.up) p->Gravedad = quorvel::GravitySide::Up;
    if (c.stopper) {
      engine::Instance* s = w.create(c.stopper, 1000, 0);
      // Measured while the stopper stands at y 0, because kinds differ in where their box lies
      // relative to their position. The shift then puts the near edge exactly at the gap: for the
      // block below, the top of its box lands on 500 + 50 = 550.
      const engine::BBox box = w.bbox(*s);
      // Its near edge `gap` px from the beam's start.
      if (c.up) s->y = s->y + (c.y - c.gap) - box.bottom;
      else s->y = s->y + (c.y + c.gap) - box.top;
      s->x = s->x - 16;
    }
    GunShot beam;
    beam.kind = GunShot::Kind::Beam;
    beam.x = 1000;
    beam.y = c.y;
    auto* l = static_cast<Obj_GunBulletLaser*>(quorvel::Scr_GunShoot(w, beam));
    // The length is read without a step in between, so it has to be worked out while the shot is
    // being made, and the stoppers must be in place before Scr_GunShoot runs.
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->PointY, c.pointY) << c.what;
  }
}

TEST(GunBeam, LivesThirteenFramesFadingOverTheLastTen) {
  LevelWorld w({.respawn = false});
  w.robot(100, death_test_fixture::kStandY);
  GunShot beam;
  beam.kind = GunShot::Kind::Beam;
  beam.x = 1000;
  beam.y = 100;
  const engine::InstanceId l = quorvel::Scr_GunShoot(w, beam)->id();
  // Entry f - 1 is the alpha drawn in frame f: three opaque frames, then a tenth less each frame
  // down to 0.1 in frame 12. The tenth cut would reach 0 in frame 13, and there the beam is gone.
  const double alphas[] = {1, 1, 1, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
  for (int f = 1; f <= 12; ++f) {
    w.step();
    ASSERT_TRUE(there(w, l)) << f;
    const auto rects = w.recorder->find("rect");
    ASSERT_EQ(rects.size(), 1u) << f;
    EXPECT_EQ(rects[0]->colour, 255);
    EXPECT_NEAR(rects[0]->alpha, alphas[f - 1], 1e-9) << f;
  }
  w.step();
  EXPECT_FALSE(there(w, l));
  EXPECT_EQ(w.count("Obj_GunBulletLaser"), 0);
  // The recorder holds the draw calls of the latest frame, so one more step is needed to look at a
  // frame drawn wholly without the beam.
  w.step();
  EXPECT_TRUE(w.recorder->find("rect").empty());
}

TEST(GunBeam, BreaksBlocksAndBurnsGreenEyesThatComeIntoItDuringItsLife) {
  // The setting governs only the blood: the two burnt eyes leave 30 drops between them at 3 and
  // none at 0. Kills and sounds are the same in both runs, 4 + 2 = 6 and two plays, and the broken
  // block adds to neither.
  for (double particles : {3.0, 0.0}) {
    LevelWorld w({.respawn = false, .height = 4000});
    w.save().set("Sys_Particles", particles);
    w.save().set("Data_EnemiesKilled", 4);
    w.with<quorvel::oBlock>([&](quorvel::oBlock& b) { w.destroy(&b); });
    w.robot(100, 100);
    const engine::InstanceId block = w.create("Obj_BlockDestruible", 990, 200)->id();
    const engine::InstanceId eye = w.zone("Obj_OjoVerde", 990, 300)->id();
    engine::Instance* late = w.zone("Obj_OjoVerde", 1200, 350);  // off the beam when fired
    const engine::InstanceId lateId = late->id();
    const engine::InstanceId beside = w.zone("Obj_OjoVerde", 1006, 150)->id();  // 1 px right of the beam
    GunShot beam;
    beam.kind = GunShot::Kind::Beam;
    beam.x = 1000;
    beam.y = 100;
    auto* l = static_cast<Obj_GunBulletLaser*>(quorvel::Scr_GunShoot(w, beam));
    EXPECT_EQ(l->PointY, 399);  // breakable blocks never stop it
    w.step();
    EXPECT_FALSE(there(w, block));
    EXPECT_FALSE(there(w, eye));
    EXPECT_TRUE(there(w, lateId));
    EXPECT_TRUE(there(w, beside));
    late->x = 990;  // comes into the beam during its life
    w.step();
    EXPECT_FALSE(there(w, lateId));
    EXPECT_EQ(quorvel::saveNumber(w, "Data_EnemiesKilled"), 6);
    EXPECT_EQ(w.sounds->count("S_SpikeDeath"), 2);
    EXPECT_EQ(w.count("oBlood"), particles > 0 ? 30 : 0);
    // Two steps have passed, so twelve more make 14, one beyond the beam's 13 frames. The eye
    // beside it has then survived the beam's whole life.
    w.stepN(12);
    EXPECT_EQ(w.count("Obj_GunBulletLaser"), 0);
    EXPECT_TRUE(there(w, beside));
  }
}

}  // namespace
