// A save must survive being killed at any instant: a child process saves in a loop (its writer
// thread writing one text after another) and is killed at random moments; every time, the file
// left behind loads, either the old one or a newer one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/core/globals.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "save_fixture.h"

using testing_support::SaveWorld;
using testing_support::TestWorld;

namespace {

// In the child: save forever, each save a little different from the last (and of another length).
[[noreturn]] void saveForever(const std::string& dir, int round) {
  alarm(20);  // never outlive a parent that failed to kill us
  TestWorld w;
  quorvel::globals(w).saveDir = dir;
  if (quorvel::Scr_LoadGame(w) != quorvel::LoadResult::Loaded) _exit(3);
  auto& m = quorvel::saveGame(w);
  for (long i = 0;; ++i) {
    m.set("Data_TotalJumps", static_cast<double>(round * 1000000 + i));
    m.set("Config_LANMultiplayer_ProfileName", std::string(static_cast<std::size_t>(i % 97), 'x'));
    quorvel::Scr_SaveGame(w);
  }
}

}  // namespace

TEST(SaveCrashSafety, KilledWhileSavingLeavesALoadableFile) {
  SaveWorld w;
  quorvel::saveGame(w).set("Config_LANMultiplayer_ProfileName", "");
  quorvel::Scr_Saving_ResetAll(w);
  ASSERT_TRUE(quorvel::waitForSaveWrites(w)) << "the first file is there before a child reads it";
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> waitMicros(0, 15000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int rounds = 0;
  double lastJumps = 0;
  for (int round = 1; round <= 40 && std::chrono::steady_clock::now() < deadline; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) saveForever(w.dir.path(), round);
    std::this_thread::sleep_for(std::chrono::microseconds(waitMicros(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

    TestWorld check;
    quorvel::globals(check).saveDir = w.dir.path();
    ASSERT_EQ(quorvel::Scr_LoadGame(check), quorvel::LoadResult::Loaded) << "round " << round;
    const auto& m = quorvel::saveGame(check);
    ASSERT_EQ(m.size(), 1231u) << "round " << round;
    // Either the file from before this round or one the child finished: never older, never torn.
    const double jumps = m.numberOr("Data_TotalJumps", -1);
    ASSERT_GE(jumps, lastJumps) << "round " << round;
    lastJumps = jumps;
    ++rounds;
  }
  EXPECT_GE(rounds, 10);
}
