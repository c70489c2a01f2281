// Makes the level recordings: for each level room, searches with the real game (headless) for
// keys that take the robot from the room's start to its door without a death, as fast as it
// finds, verifies them by a fresh replay and writes <out>/<Room>.rec.
// Usage: record_levels [--jobs N] [--force] [--content DIR] [--out DIR] (--all | ROOM...)
//   --all    every Room_C*_Lvl* of the room order that has no recording yet (--force: redo them)
//   --jobs N rooms searched at once, each in its own process (default: the number of cores)
// Exits 0 when every room asked for has a verified recording, 1 otherwise, 2 for bad options.
//
// The search: the robot's x is the progress, the door the goal, a death a failure. A fork of the
// process is the snapshot of the level as it stands: each round forks a set of children, each
// plays one candidate (a few key runs over a horizon of 1.5 s and more) and reports through a
// pipe how far right it ended, whether it died, and whether and when it reached the door. The
// parent plays the first part of the best candidate and goes on. When no progress comes for some
// rounds, it backs off: the last runs are dropped, the prefix is replayed in a fresh run and the
// search goes on with a longer horizon and other draws. Everything is bounded: a room that gets
// nowhere is reported with where the robot got stuck.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/rooms/rooms.h"
#include "game/app/level_replay.h"
#include "game/app/level_run.h"
#include "game/core/records.h"
#include "game/platformer/controller.h"
#include "game/platformer/player.h"

namespace {

using quorvel::LevelKeys;
using quorvel::LevelRun;

constexpr int kCandidates = 20;        // children per round
constexpr int kBaseHorizon = 45;       // frames a candidate looks ahead at first (1.5 s)
constexpr int kMaxHorizon = 150;       // frames, after backing off several times
constexpr int kStallRounds = 8;        // rounds without 8 px of progress before backing off
constexpr double kProgressStep = 8;    // px
constexpr int kMaxRounds = 3000;
constexpr long kMinLevelFrames = 1800; // the frame bound of a level is 4 times its gold time, at least this

struct Options {
  int jobs = 0;
  bool all = false, force = false;
  std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
  std::string out;
  std::vector<std::string> rooms;
  double fromX = 0;  // px; a try-out from there instead of the start (no proof: written to <out>/from)
};

// What a child reports of its candidate.
struct Outcome {
  double endX = -1e9, endY = 0;  // where the robot is after the candidate (alive)
  int doorFrame = -1;            // frames of the candidate after which the room was left, -1 none
  int died = 0;
  int played = 0;                // frames the child ran
};

// A candidate: runs of keys over a horizon.
std::vector<LevelKeys> makeCandidate(std::mt19937_64& rng, int horizon, int index) {
  using quorvel::kKeyJump;
  using quorvel::kKeyLeft;
  using quorvel::kKeyRight;
  std::vector<LevelKeys> out;
  // The first few are plain: right held, right with a long jump, a long jump then a short one.
  if (index == 0) return std::vector<LevelKeys>(static_cast<std::size_t>(horizon), kKeyRight);
  if (index == 1) {
    out.assign(static_cast<std::size_t>(horizon), kKeyRight);
    for (int i = 0; i < std::min(horizon, 14); ++i) out[static_cast<std::size_t>(i)] |= kKeyJump;
    return out;
  }
  struct Choice {
    LevelKeys keys;
    int weight;
  };
  static const Choice choices[] = {
      {kKeyRight, 30}, {kKeyRight | kKeyJump, 30}, {0, 6}, {kKeyLeft, 5}, {kKeyLeft | kKeyJump, 5}, {kKeyJump, 6},
  };
  int total = 0;
  for (const Choice& c : choices) total += c.weight;
  while (static_cast<int>(out.size()) < horizon) {
    int pick = static_cast<int>(rng() % static_cast<unsigned>(total));
    LevelKeys keys = 0;
    for (const Choice& c : choices) {
      if (pick < c.weight) {
        keys = c.keys;
        break;
      }
      pick -= c.weight;
    }
    const int lengths[] = {1, 2, 3, 4, 6, 8, 10, 12, 15, 20};
    const int len = lengths[rng() % std::size(lengths)];
    // A jump needs its key let go before it is pressed again: a jump run after a jump run has
    // one frame without it between them.
    if ((keys & kKeyJump) && !out.empty() && (out.back() & kKeyJump)) out.push_back(out.back() & ~kKeyJump);
    for (int i = 0; i < len && static_cast<int>(out.size()) < horizon; ++i) out.push_back(keys);
  }
  out.resize(static_cast<std::size_t>(horizon));
  return out;
}

// Plays a candidate on the run (a child's copy of the level).
Outcome play(LevelRun& run, const std::vector<LevelKeys>& keys) {
  Outcome o;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    run.step(keys[i]);
    ++o.played;
    if (run.left()) {
      o.doorFrame = static_cast<int>(i + 1);
      return o;
    }
    if (run.dying()) {
      o.died = 1;
      return o;
    }
  }
  if (auto p = run.robot()) {
    o.endX = p->x;
    o.endY = p->y;
  } else {
    o.died = 1;
  }
  return o;
}

// Forks one child per candidate and collects what each reports; a child that fails to report
// counts as a death.
std::vector<Outcome> tryAll(LevelRun& run, const std::vector<std::vector<LevelKeys>>& candidates) {
  struct Child {
    pid_t pid = -1;
    int fd = -1;
  };
  std::vector<Child> children(candidates.size());
  std::vector<Outcome> outcomes(candidates.size());
  std::fflush(stdout);
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    int fds[2];
    if (pipe(fds) != 0) continue;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const Outcome o = play(run, candidates[c]);
      const ssize_t n = write(fds[1], &o, sizeof o);
      _exit(n == static_cast<ssize_t>(sizeof o) ? 0 : 1);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      continue;
    }
    children[c] = {pid, fds[0]};
  }
  for (std::size_t c = 0; c < children.size(); ++c) {
    if (children[c].pid < 0) {
      outcomes[c].died = 1;
      continue;
    }
    Outcome o;
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&o);
    while (got < sizeof o) {
      const ssize_t n = read(children[c].fd, bytes + got, sizeof o - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    close(children[c].fd);
    int status = 0;
    waitpid(children[c].pid, &status, 0);
    if (got == sizeof o) outcomes[c] = o;
    else outcomes[c].died = 1;
  }
  return outcomes;
}

// A fresh run of the room with the frames played; nullptr when the room does not load.
std::unique_ptr<LevelRun> replayed(const Options& opt, const std::string& room, const std::vector<LevelKeys>& frames,
                                   const std::string& saveDir) {
  auto run = std::make_unique<LevelRun>(opt.content, saveDir);
  if (!run->enter(room)) return nullptr;
  if (opt.fromX > 0)
    if (auto* robot = run->world().first<quorvel::oPlayer>()) {
      robot->x = robot->xprevious = opt.fromX;
    }
  for (LevelKeys k : frames) run->step(k);
  return run;
}

// How one search goes: its draws, how far it looks ahead at first, and how much height counts
// beside x (climbs up a shaft or a wall make no progress in x).
struct SearchStyle {
  std::uint64_t salt = 0;
  int horizon = kBaseHorizon;
  double heightWeight = 0.3;  // score per px risen, against 1 per px to the right
};

struct SearchResult {
  bool done = false;
  long searched = 0;  // frames run by every child together
  std::vector<LevelKeys> frames;
  double bestX = 0, bestY = 0;  // where the robot got furthest
  std::vector<LevelKeys> bestFrames;  // keys that take the robot there alive
};

// One search from the room's start.
SearchResult search(const Options& opt, const std::string& room, const std::string& saveDir, long maxFrames,
                    const SearchStyle& style) {
  SearchResult res;
  std::unique_ptr<LevelRun> run = replayed(opt, room, {}, saveDir);
  if (!run) return res;
  std::vector<LevelKeys>& committed = res.frames;
  std::mt19937_64 rng(quorvel::levelSeed(room) ^ (style.salt * 0x9e3779b97f4a7c15ull));
  int horizon = style.horizon, backoffs = 0, stall = 0;
  auto score = [&](double x, double y) { return x - style.heightWeight * y; };
  res.bestX = run->robot() ? run->robot()->x : 0;
  res.bestY = run->robot() ? run->robot()->y : 0;
  double bestScore = score(res.bestX, res.bestY);
  for (int round = 0; round < kMaxRounds && static_cast<long>(committed.size()) < maxFrames; ++round) {
    std::vector<std::vector<LevelKeys>> candidates;
    for (int c = 0; c < kCandidates; ++c) candidates.push_back(makeCandidate(rng, horizon, c));
    const std::vector<Outcome> outcomes = tryAll(*run, candidates);
    for (const Outcome& o : outcomes) res.searched += o.played;
    // The door soonest, else the best score alive.
    int best = -1;
    auto at = [&](int c) -> const Outcome& { return outcomes[static_cast<std::size_t>(c)]; };
    for (int c = 0; c < kCandidates; ++c) {
      const Outcome& o = at(c);
      if (o.doorFrame >= 0) {
        if (best < 0 || at(best).doorFrame < 0 || o.doorFrame < at(best).doorFrame) best = c;
      } else if (!o.died && (best < 0 || (at(best).doorFrame < 0 &&
                                          score(o.endX, o.endY) > score(at(best).endX, at(best).endY)))) {
        best = c;
      }
    }
    if (best >= 0 && at(best).doorFrame >= 0) {
      const auto& keys = candidates[static_cast<std::size_t>(best)];
      committed.insert(committed.end(), keys.begin(), keys.begin() + at(best).doorFrame);
      res.done = true;
      return res;
    }
    bool progressed = false;
    if (best >= 0) {
      const Outcome& o = at(best);
      if (score(o.endX, o.endY) > bestScore + kProgressStep) {
        bestScore = score(o.endX, o.endY);
        res.bestX = o.endX;
        res.bestY = o.endY;
        const auto& way = candidates[static_cast<std::size_t>(best)];
        res.bestFrames = committed;
        res.bestFrames.insert(res.bestFrames.end(), way.begin(), way.end());
        progressed = true;
      }
      // Commit the first third: the rest of the candidate is a way on that is known to live.
      const auto& keys = candidates[static_cast<std::size_t>(best)];
      const int n = std::max(1, horizon / 3);
      for (int i = 0; i < n; ++i) {
        committed.push_back(keys[static_cast<std::size_t>(i)]);
        run->step(keys[static_cast<std::size_t>(i)]);
      }
    }
    stall = progressed ? 0 : stall + 1;
    if (progressed && horizon > style.horizon) horizon = std::max(style.horizon, horizon - 15);
    if (best < 0 || stall >= kStallRounds) {
      // Back off: drop more of the prefix each time, look further ahead.
      ++backoffs;
      const std::size_t drop = std::min(committed.size(), static_cast<std::size_t>(15 * std::min(backoffs, 12)));
      committed.resize(committed.size() - drop);
      horizon = std::min(kMaxHorizon, horizon + 15);
      stall = 0;
      run = replayed(opt, room, committed, saveDir);
      if (!run) return res;
    }
  }
  return res;
}

// Searches in several styles, verifies the quickest way found and writes the room's recording;
// prints its line. True when written.
bool recordRoom(const Options& opt, const std::string& room) {
  const std::string saveDir = (std::filesystem::temp_directory_path() / ("record_levels_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(saveDir);
  double gold = 0;
  {
    std::unique_ptr<LevelRun> probe = replayed(opt, room, {}, saveDir);
    if (!probe) {
      std::printf("%s: FAILED: the room does not load\n", room.c_str());
      std::filesystem::remove_all(saveDir);
      return false;
    }
    gold = quorvel::Scr_GetGoldTimes(probe->world(), quorvel::levelKeyOfRoom(room));
  }
  // A level without a gold time of its own (1 s, "no such level") is searched as a middling one.
  const double aim = gold > 1 ? gold : 60;
  const long maxFrames = std::max(kMinLevelFrames, static_cast<long>(aim * 4 * 30));
  const SearchStyle styles[] = {
      {1, kBaseHorizon, 0.3}, {2, kBaseHorizon, 1.0}, {3, 60, 0.3}, {4, kBaseHorizon, 0.0},
      {5, 60, 2.0},           {6, 75, 0.6},           {7, 30, 0.3}, {8, 90, 1.0},
  };
  SearchResult found, stuck;
  long searched = 0;
  const auto started = std::chrono::steady_clock::now();
  // The styles in turn, keeping the quickest way; a way under the gold time is good enough to
  // stop at, and once one is found only two more styles try to beat it.
  int triesLeft = static_cast<int>(std::size(styles));
  for (const SearchStyle& style : styles) {
    if (triesLeft-- <= 0) break;
    SearchResult r = search(opt, room, saveDir, maxFrames, style);
    searched += r.searched;
    const bool first = r.done && !found.done;
    if (r.done && (!found.done || r.frames.size() < found.frames.size())) found = std::move(r);
    else if (!r.done && r.bestX > stuck.bestX) stuck = std::move(r);
    if (found.done && static_cast<double>(found.frames.size()) <= aim * 30) break;
    if (first) triesLeft = std::min(triesLeft, 2);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char speed[96];
  std::snprintf(speed, sizeof speed, "searched %ld frames in %.1f s", searched, seconds);
  const bool done = found.done;
  const std::vector<LevelKeys>& committed = found.frames;
  const double bestX = stuck.bestX, bestY = stuck.bestY;
  if (!done) {
    // The furthest way goes to <out>/stuck, to be watched in the game with --replay.
    const std::string stuckDir = (std::filesystem::path(opt.out) / "stuck").string();
    std::filesystem::create_directories(stuckDir);
    const std::vector<std::string> comments = {"room " + room, "the furthest way found, not a way to the door"};
    engine::Log log;
    const bool kept = quorvel::writeRecording(quorvel::recordingPath(stuckDir, room),
                                              quorvel::Recording::fromFrames(stuck.bestFrames), comments, log);
    std::printf("%s: FAILED: no way to the door found; the robot got stuck at x %.0f, y %.0f%s; %s\n", room.c_str(),
                bestX, bestY, kept ? " (the way there is in stuck/)" : "", speed);
    std::filesystem::remove_all(saveDir);
    return false;
  }
  // Verified by a fresh replay from the start before anything is written.
  std::unique_ptr<LevelRun> check = replayed(opt, room, committed, saveDir);
  std::filesystem::remove_all(saveDir);
  if (!check || !check->left()) {
    std::printf("%s: FAILED: the found keys did not reach the door when replayed\n", room.c_str());
    return false;
  }
  char line[160];
  std::snprintf(line, sizeof line, "level time %.2f s (gold %.2f s), %d deaths", check->levelTime(), gold,
                check->deaths());
  const quorvel::Recording rec = quorvel::Recording::fromFrames(committed);
  const std::vector<std::string> comments = {
      "room " + room, "frames " + std::to_string(committed.size()), line,
      "made by record_levels; played from the room's start, the play stream seeded from the room's name"};
  std::filesystem::create_directories(opt.out);
  if (!quorvel::writeRecording(quorvel::recordingPath(opt.out, room), rec, comments, check->world().log())) {
    std::printf("%s: FAILED: the recording could not be written to %s\n", room.c_str(), opt.out.c_str());
    return false;
  }
  std::printf("%s: %zu frames, %s, next %s; %s\n", room.c_str(), committed.size(), line, check->nextRoom().c_str(),
              speed);
  return true;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--all") {
      o.all = true;
    } else if (a == "--force") {
      o.force = true;
    } else if (a == "--from" && i + 1 < argc) {
      o.fromX = std::atof(argv[++i]);
    } else if ((a == "--jobs" || a == "--content" || a == "--out") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--jobs") {
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end || n < 1 || n > 256) {
          std::fprintf(stderr, "record_levels: --jobs needs a whole number from 1 to 256\n");
          return false;
        }
        o.jobs = static_cast<int>(n);
      } else if (a == "--content") {
        o.content = v;
      } else {
        o.out = v;
      }
    } else if (!a.empty() && a[0] != '-' && quorvel::isLevelRoom(a) && engine::rooms::isValidRoomName(a)) {
      o.rooms.push_back(a);
    } else {
      std::fprintf(stderr, "record_levels: \"%s\" is neither an option nor a level room name (Room_C<n>_Lvl<m>)\n",
                   a.c_str());
      return false;
    }
  }
  if (o.out.empty()) o.out = o.content + "/levels/recordings";
  if (o.fromX > 0) o.out += "/from";
  if (o.jobs <= 0) o.jobs = std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
  if (!o.all && o.rooms.empty()) {
    std::fprintf(stderr,
                 "usage: record_levels [--jobs N] [--force] [--content DIR] [--out DIR] (--all | ROOM...)\n");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) return 2;
  if (opt.all) {
    engine::Log log;
    const engine::rooms::RoomOrder order = engine::rooms::loadRoomOrder(opt.content + "/rooms/order.txt", log);
    for (const std::string& r : order.names)
      if (quorvel::isLevelRoom(r) && (opt.force || !engine::files::exists(quorvel::recordingPath(opt.out, r))))
        opt.rooms.push_back(r);
  }
  int failed = 0, running = 0;
  std::size_t next = 0;
  // One worker process per room, at most --jobs at once.
  while (next < opt.rooms.size() || running > 0) {
    while (running < opt.jobs && next < opt.rooms.size()) {
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid == 0) {
        const bool ok = recordRoom(opt, opt.rooms[next]);
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
      }
      if (pid < 0) {
        std::printf("%s: FAILED: no worker process\n", opt.rooms[next].c_str());
        ++failed;
      } else {
        ++running;
      }
      ++next;
    }
    int status = 0;
    if (running > 0 && wait(&status) > 0) {
      --running;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
  }
  std::printf("record_levels: %zu room%s, %d failed\n", opt.rooms.size(), opt.rooms.size() == 1 ? "" : "s", failed);
  return failed == 0 ? 0 : 1;
}
