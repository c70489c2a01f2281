// The texts that rooms, pick-ups and the death marker use for the gravity side, the guns and the
// kinds of death, and the enums the code uses for them.
#include <gtest/gtest.h>

#include <string>

#include "game/platformer/death.h"
#include "game/platformer/guns.h"
#include "game/platformer/movement.h"

namespace {

using quorvel::GravitySide;
using quorvel::GunKind;

TEST(PlatformerNames, GravitySidesByTheirTexts) {
  for (GravitySide s : {GravitySide::Down, GravitySide::Up, GravitySide::Right, GravitySide::Left})
    EXPECT_EQ(quorvel::gravitySideFromName(quorvel::gravitySideName(s)), s);
  EXPECT_EQ(quorvel::gravitySideName(GravitySide::Up), "Up");
  for (const char* text : {"up", "", "Down "}) EXPECT_FALSE(quorvel::gravitySideFromName(text).has_value()) << text;
}

TEST(PlatformerNames, GunsByTheirTextsAndAnyOtherTextIsNoGun) {
  const std::pair<const char*, GunKind> cases[] = {
      {"none", GunKind::None},         {"machinegun", GunKind::Machinegun}, {"shotgun", GunKind::Shotgun},
      {"lasergun", GunKind::Lasergun}, {"laser", GunKind::None},            {"Shotgun", GunKind::None},
      {"", GunKind::None},
  };
  for (const auto& [text, gun] : cases) EXPECT_EQ(quorvel::gunFromName(text), gun) << text;
  for (GunKind g : {GunKind::None, GunKind::Machinegun, GunKind::Shotgun, GunKind::Lasergun})
    EXPECT_EQ(quorvel::gunFromName(quorvel::gunName(g)), g);
}

TEST(PlatformerNames, TheMarkerNamesEachDeathBySound) {
  EXPECT_EQ(quorvel::deathTypeName(quorvel::DeathKind::Crush), "CrushSound");
  EXPECT_EQ(quorvel::deathTypeName(quorvel::DeathKind::Burn), "BurnSound");
  EXPECT_EQ(quorvel::deathTypeName(quorvel::DeathKind::Fall), "FallSound");
}

}  // namespace
