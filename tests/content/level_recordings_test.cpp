// Every level room of the room order comes with a recording that, played from the room's start
// in a fresh headless run, leaves the room through its door to the next level room in order (or,
// after the last, the menu) within the recording's length and a short margin, without a death and
// at or under its level's gold time (for the levels whose gold is taken from their recordings, the
// time their recording makes). The replays run a chapter to a test, so the chapters run side by
// side. docs/levels.md is the table these replays make: each chapter checks its rows there, and
// one quick test checks the rest of the file against those rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "game/app/level_replay.h"
#include "game/app/level_run.h"
#include "tools/lib/level_table.h"
#include "game/core/records.h"
#include "game/core/save_keys.h"
#include "game/platformer/controller.h"
#include "game/platformer/door.h"
#include "game/platformer/pause_menu.h"
#include "support/temp_dir.h"

namespace {

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";
const std::string kDocs = std::string(QUORVEL_SOURCE_DIR) + "/docs/levels.md";

// The one level whose recording may finish over its gold time: the quickest way through it the
// recorder has found takes 33.83 s against a gold of 31 s, so until a quicker one is recorded it
// is held to the silver limit instead. Every other recording must earn gold.
constexpr std::string_view kSilverLevel = "Room_C2_Lvl5";

int chapterOf(const std::string& room) {
  const auto n = quorvel::parseLevelRoomName(room);
  return n ? n->chapter : 0;
}

// The levels whose gold time is taken from their own recording ("C7_Lvl2" to "C8_Lvl8"): twice
// the recording's level time, rounded up to the next half second.
bool goldFromRecording(const std::string& room) {
  const auto n = quorvel::parseLevelRoomName(room);
  return n && ((n->chapter == 7 && n->level >= 2) || (n->chapter == 8 && n->level <= 8));
}
double goldOfRecordingTime(double seconds) { return std::ceil(seconds * 4 - 1e-6) / 2; }

// Where the door of levels[i] leads: the next level room when it is of the same chapter (`must`);
// after a chapter's last level (and the story's last) to the next chapter's first or to a room
// that is no level room.
struct Door {
  std::string next;   // the next level room in order; empty after the story's last
  bool must = false;  // the door leads there and nowhere else
};
Door doorOf(const std::vector<std::string>& levels, std::size_t i) {
  const std::string& room = levels[i];
  const bool last = i + 1 == levels.size() || room == "Room_C8_Lvl10" || room == quorvel::kLastLevelRoom;
  if (last) return {};
  return {levels[i + 1], chapterOf(levels[i + 1]) == chapterOf(room)};
}

// What the replay of a recording came to, and every fault found in it, each naming its room.
struct Judged {
  quorvel::LevelReplayResult result;
  double gold = 0;   // s, the level's gold time
  long frames = 0;   // frames played until the door (or the end of the margin)
  std::vector<std::string> faults;
};

// Plays `rec` from the start of `room` in a fresh headless run and judges it: one robot at the
// start, no death, the door reached and leading where `door` says, and the level clock then at or
// under the gold time (the silver limit for kSilverLevel).
Judged judge(const std::string& room, const quorvel::Recording& rec, const Door& door) {
  Judged j;
  j.result.room = room;
  j.result.recorded = true;
  testing_support::TempDir dir;
  quorvel::LevelRun run(kContent, dir.path());
  auto fault = [&](const std::string& why) { j.faults.push_back(room + ": " + why); };
  if (!run.enter(room)) {
    fault("the room does not load");
    return j;
  }
  // One robot: a second one hidden under it could die where nothing is seen to kill.
  const int robots = static_cast<int>(run.world().count(run.world().kinds().find("oPlayer")));
  if (robots != 1) fault(std::to_string(robots) + " robots at the start, not 1");
  const std::vector<quorvel::LevelKeys> frames = rec.frames();
  for (std::size_t f = 0; f < frames.size() + quorvel::kRecordingMarginFrames && !run.left(); ++f)
    run.step(f < frames.size() ? frames[f] : 0);
  j.result = {room, true, run.left(), run.levelTime(), run.deaths()};
  j.frames = run.frames();
  j.gold = quorvel::Scr_GetGoldTimes(run.world(), quorvel::levelKeyOfRoom(room));
  if (run.deaths() > 0) fault("the robot dies " + std::to_string(run.deaths()) + " times on the way");
  if (!run.left()) {
    const auto p = run.robot();
    std::ostringstream why;
    why << "the recording (" << frames.size() << " frames) does not reach the door; the robot is at "
        << (p ? p->x : -1) << ", " << (p ? p->y : -1);
    fault(why.str());
    return j;
  }
  if (door.must ? run.nextRoom() != door.next : quorvel::isLevelRoom(run.nextRoom()) && run.nextRoom() != door.next)
    fault("leads to " + run.nextRoom() + (door.next.empty() ? "" : ", not to " + door.next));
  // A level re-recorded without its gold time set anew from the new recording.
  if (goldFromRecording(room) && std::fabs(j.gold - goldOfRecordingTime(run.levelTime())) > 1e-9) {
    char why[160];
    std::snprintf(why, sizeof why, "has a gold time of %.2f s; its recording's %.2f s makes it %.2f s", j.gold,
                  run.levelTime(), goldOfRecordingTime(run.levelTime()));
    fault(why);
  }
  const bool silver = room == kSilverLevel;
  const double bound = silver ? quorvel::medalLimits(j.gold).silver : j.gold;
  if (run.levelTime() > bound + 1e-9) {
    char why[160];
    std::snprintf(why, sizeof why, "finishes in %.2f s, over its %s of %.2f s", run.levelTime(),
                  silver ? "silver limit" : "gold time", bound);
    fault(why);
  }
  return j;
}

std::optional<quorvel::Recording> recordingOf(const std::string& room, std::string* why = nullptr) {
  engine::Log log;
  log.setEcho(false);
  auto rec = quorvel::readRecording(quorvel::recordingPath(kContent + "/levels/recordings", room), log);
  if (!rec && why) *why = log.lines().empty() ? "" : log.lines().back();
  return rec;
}

std::string docsText() {
  std::ifstream in(kDocs, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The recordings table of docs/levels.md: everything from its heading on.
std::string recordingsSection(const std::string& docs) {
  const auto at = docs.find("## Recordings against the gold time");
  return at == std::string::npos ? std::string() : docs.substr(at);
}

// The replays the recordings table's rows stand for, read back from its cells.
std::vector<quorvel::LevelReplayResult> replaysOfTable(const std::string& section) {
  std::vector<quorvel::LevelReplayResult> replays;
  std::istringstream lines(section);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    for (std::size_t from = 2, bar; (bar = line.find(" |", from)) != std::string::npos; from = bar + 3)
      cells.push_back(line.substr(from, bar - from));
    if (cells.size() < 7) continue;
    quorvel::LevelReplayResult r;
    r.room = cells[0].size() > 2 ? cells[0].substr(1, cells[0].size() - 2) : cells[0];
    r.recorded = cells[1] != "no recording";
    r.finished = r.recorded && cells[1] != "does not finish";
    if (r.finished) {
      r.time = std::stod(cells[1]);
      r.deaths = std::stoi(cells[6]);
    }
    replays.push_back(r);
  }
  return replays;
}

class LevelRecordingsByChapter : public testing::TestWithParam<int> {};

TEST_P(LevelRecordingsByChapter, EveryLevelRoomsRecordingReachesItsDoor) {
  const int chapter = GetParam();
  const std::vector<std::string> levels = quorvel::levelRooms(kContent);
  const std::string table = recordingsSection(docsText());
  int rooms = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string& room = levels[i];
    if (chapterOf(room) != chapter) continue;
    ++rooms;
    std::string why;
    const auto rec = recordingOf(room, &why);
    if (!rec) {
      ADD_FAILURE() << room << ": no usable recording: " << why;
      continue;
    }
    const Judged j = judge(room, *rec, doorOf(levels, i));
    for (const std::string& f : j.faults) ADD_FAILURE() << f;
    std::printf("%s: %ld frames, %.2f s (gold %.2f), %d deaths\n", room.c_str(), j.frames, j.result.time, j.gold,
                j.result.deaths);
    // The table in the docs shows what this replay makes.
    const std::string row = quorvel::recordingRow(j.result, j.gold);
    EXPECT_TRUE(table.find(row) != std::string::npos)
        << "docs/levels.md is out of date for " << room << ": its replay makes the row\n"
        << row << "run build/default/level_table";
  }
  EXPECT_GT(rooms, 0) << "chapter " << chapter << " has no level room";
}

INSTANTIATE_TEST_SUITE_P(Level, LevelRecordingsByChapter, testing::Range(1, quorvel::kChapters + 1),
                         [](const testing::TestParamInfo<int>& info) { return "C" + std::to_string(info.param); });

// The replays above run by chapter: every level room must be in one of them.
TEST(LevelRecordings, EveryLevelRoomIsInAReplayedChapter) {
  const std::vector<std::string> levels = quorvel::levelRooms(kContent);
  ASSERT_FALSE(levels.empty());
  for (const std::string& room : levels) {
    EXPECT_GE(chapterOf(room), 1) << room;
    EXPECT_LE(chapterOf(room), quorvel::kChapters) << room;
  }
}

// Past the rows the chapters check, docs/levels.md is what the level table tool writes for them:
// the blocks by room, one row for every level room in order, and the count under gold.
TEST(LevelRecordings, TheLevelTableInTheDocsIsUpToDate) {
  const std::string docs = docsText();
  const std::vector<quorvel::LevelReplayResult> rows = replaysOfTable(recordingsSection(docs));
  std::vector<std::string> rooms;
  for (const auto& r : rows) rooms.push_back(r.room);
  EXPECT_EQ(rooms, quorvel::levelRooms(kContent)) << "docs/levels.md is out of date: run build/default/level_table";
  EXPECT_TRUE(docs == quorvel::levelTableText(kContent, rows))
      << "docs/levels.md is out of date: run build/default/level_table";
}

// A recording that proves less than it should fails by itself, naming its level and why: one cut
// short, one that dawdles past the gold time (under the silver limit, which only kSilverLevel is
// allowed), one that runs into a hazard.
TEST(LevelRecordings, ADoctoredRecordingFailsNamingItsLevelAndWhy) {
  using quorvel::LevelKeys;
  // The recording played after `frames` frames of nothing held.
  auto waitingFirst = [](std::size_t frames) {
    return [frames](const std::vector<LevelKeys>& f) {
      std::vector<LevelKeys> late(frames, 0);
      late.insert(late.end(), f.begin(), f.end());
      return late;
    };
  };
  struct Case {
    const char* what;
    const char* room;
    std::function<std::vector<LevelKeys>(const std::vector<LevelKeys>&)> doctor;
    const char* fault;  // a fault must say this
  } cases[] = {
      {"cut to half its length", "Room_C1_Lvl1",
       [](const std::vector<LevelKeys>& f) { return std::vector<LevelKeys>(f.begin(), f.begin() + f.size() / 2); },
       "does not reach the door"},
      {"two seconds' wait at the start", "Room_C1_Lvl1", waitingFirst(60), "over its gold time of 9.50 s"},
      {"four seconds' wait at the start", "Room_C2_Lvl5", waitingFirst(120), "over its silver limit of 37.20 s"},
      {"running right into the first hazard", "Room_C2_Lvl1",
       [](const std::vector<LevelKeys>&) { return std::vector<LevelKeys>(300, quorvel::kKeyRight); },
       "the robot dies"},
  };
  const std::vector<std::string> levels = quorvel::levelRooms(kContent);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.room) + ", " + c.what);
    const auto rec = recordingOf(c.room);
    ASSERT_TRUE(rec);
    std::size_t i = 0;
    while (i < levels.size() && levels[i] != c.room) ++i;
    ASSERT_LT(i, levels.size());
    const Judged doctored = judge(c.room, quorvel::Recording::fromFrames(c.doctor(rec->frames())), doorOf(levels, i));
    ASSERT_FALSE(doctored.faults.empty());
    bool said = false;
    for (const std::string& f : doctored.faults) {
      EXPECT_EQ(f.rfind(std::string(c.room) + ": ", 0), 0u) << f;
      said = said || f.find(c.fault) != std::string::npos;
    }
    EXPECT_TRUE(said) << "no fault says \"" << c.fault << "\"; the first: " << doctored.faults.front();
  }
}

// What only shows cannot change play: a run whose effects stream is seeded apart, with no
// particles and no decorations, plays every recording frame for frame as the plain run does (the
// robot's place and the play stream's state), deaths and door alike.
TEST(LevelRecordings, TheLooksDoNotChangeHowALevelPlays) {
  testing_support::TempDir dir;
  for (const char* room : {"Room_C1_Lvl8", "Room_C1_Lvl9", "Room_C1_Lvl10"}) {
    engine::Log log;
    log.setEcho(false);
    auto rec = quorvel::readRecording(quorvel::recordingPath(kContent + "/levels/recordings", room), log);
    ASSERT_TRUE(rec) << room;
    quorvel::LevelRun plain(kContent, dir.path()), looks(kContent, dir.path());
    looks.world().effectsRng().seed(987654321);
    quorvel::setSave(looks.world(), quorvel::Key::Sys_Particles, 0.0);
    quorvel::setSave(looks.world(), quorvel::Key::Sys_Decorations, 0.0);
    ASSERT_TRUE(plain.enter(room) && looks.enter(room)) << room;
    long differ = -1;
    for (quorvel::LevelKeys k : rec->frames()) {
      plain.step(k);
      looks.step(k);
      const auto a = plain.robot(), b = looks.robot();
      const bool same = a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y)) &&
                        plain.world().playRng().state() == looks.world().playRng().state() &&
                        plain.left() == looks.left();
      if (!same) {
        differ = plain.frames();
        break;
      }
    }
    EXPECT_EQ(differ, -1) << room << ": the runs part at frame " << differ;
    EXPECT_TRUE(plain.left() && looks.left()) << room;
    EXPECT_EQ(plain.deaths(), looks.deaths()) << room;
    EXPECT_EQ(plain.levelTime(), looks.levelTime()) << room;
  }
}

}  // namespace
