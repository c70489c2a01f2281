#include <cstdio>

#include "game/core/game.h"

int main() {
  engine::World world;
  quorvel::registerGame(world);
  std::puts("Quorvel");
  return 0;
}
