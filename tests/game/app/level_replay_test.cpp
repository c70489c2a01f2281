// Level recordings: the strict reading of the file, its round trip, the seed of a level room, and
// the replay input: frame 0 is the room's first frame, the play stream is seeded before the
// room's instances are made, and a missing or bad recording leaves the keyboard steering.
#include "game/app/level_replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "support/temp_dir.h"

namespace {

using namespace quorvel;
namespace key = engine::input::key;

// Keeps just the Error records, in log order, so that notes of lower severity don't disturb the
// counts below.
std::vector<std::string> errors(engine::Log& log) {
  std::vector<std::string> out;
  for (const auto& e : log.records())
    if (e.severity == engine::Severity::Error) out.push_back(e.text);
  return out;
}

TEST(LevelRecording, ReadsRunsAndCommentsAndWritesTheSameBack) {
  engine::Log log;
  log.setEcho(false);
  // The text mixes what the reader accepts: a comment, an empty line, a CRLF ending and key
  // letters in any order.
  const std::string text = "# room Room_C1_Lvl1\n\n12 R\n7 RJ\r\n30 -\n3 JL\n1 LRJ\n";
  auto r = parseRecording(text, "a.rec", log);
  ASSERT_TRUE(r);
  const std::vector<KeyRun> want = {{12, kKeyRight}, {7, kKeyRight | kKeyJump}, {30, 0},
                                    {3, kKeyLeft | kKeyJump}, {1, kKeyLeft | kKeyRight | kKeyJump}};
  EXPECT_EQ(r->runs, want);
  // The runs add up to 12 + 7 + 30 + 3 + 1 = 53 frames.
  EXPECT_EQ(r->frameCount(), 53);
  // Writing gives one normal form: letters in the order L, R, J, so "JL" comes back as "LJ", and
  // plain newlines. The file's own comment isn't kept with the runs; the heading is the one passed
  // in here.
  EXPECT_EQ(recordingText(*r, {"room X"}), "# room X\n12 R\n7 RJ\n30 -\n3 LJ\n1 LRJ\n");
  // Frame by frame and back: neighbours with the same keys join.
  EXPECT_EQ(Recording::fromFrames(r->frames()).runs, want);
  // Just adjacent frames join. The last right-key frame stays a run of its own because an empty
  // frame separates it from the first two.
  EXPECT_EQ(Recording::fromFrames({kKeyRight, kKeyRight, 0, kKeyRight}).runs,
            (std::vector<KeyRun>{{2, kKeyRight}, {1, 0}, {1, kKeyRight}}));
  EXPECT_TRUE(errors(log).empty());
}

// Pairs each malformed line with a piece of the reason it must give. The twenty-digit count
// doesn't fit in 64 bits and gets its own message, apart from the range check. In "12  R" the
// second space is taken as a key letter, while "12 " has its separator but no keys after it.
TEST(LevelRecording, ABadLineRefusesTheFileNamingFileAndLine) {
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"0 R", "1 to 100000 frames"},        {"100001 R", "1 to 100000 frames"},
      {"99999999999999999999 R", "too large"}, {"-3 R", "starts with its frame count"},
      {"R 12", "starts with its frame count"}, {"12", "one space and the keys"},
      {"12  R", "letters of L, R and J"},     {"12 ", "keys are missing"},
      {"12 X", "letters of L, R and J"},      {"12 RR", "named twice"},
      {"12 r", "letters of L, R and J"},      {"12 R # note", "letters of L, R and J"},
      {"12\tR", "one space and the keys"},    {" 12 R", "starts with its frame count"},
  };
  for (const auto& c : cases) {
    engine::Log log;
    log.setEcho(false);
    // The bad line is the third, so the comment line has to count towards the number reported. The
    // good runs around it must not rescue the file.
    const std::string text = std::string("# made by hand\n5 R\n") + c.line + "\n5 R\n";
    EXPECT_FALSE(parseRecording(text, "dir/Room_C1_Lvl3.rec", log)) << c.line;
    const auto e = errors(log);
    // Exactly one error: the valid line after the bad one adds no further message.
    ASSERT_EQ(e.size(), 1u) << c.line;
    EXPECT_NE(e[0].find("dir/Room_C1_Lvl3.rec line 3"), std::string::npos) << e[0];
    EXPECT_NE(e[0].find(c.why), std::string::npos) << c.line << ": " << e[0];
  }
}

TEST(LevelRecording, AMissingFileIsALogLineAndNothing) {
  testing_support::TempDir dir;
  engine::Log log;
  log.setEcho(false);
  EXPECT_FALSE(readRecording(recordingPath(dir.path(), "Room_C1_Lvl1"), log));
  // Looks at the records directly and not through errors(), so the test doesn't fix the severity
  // of the message.
  ASSERT_FALSE(log.records().empty());
  EXPECT_NE(log.records().back().text.find("Room_C1_Lvl1.rec"), std::string::npos);
  // Written and read back.
  Recording r{{{4, kKeyRight}, {2, 0}}};
  ASSERT_TRUE(writeRecording(recordingPath(dir.path(), "Room_C1_Lvl1"), r, {"room Room_C1_Lvl1"}, log));
  auto back = readRecording(recordingPath(dir.path(), "Room_C1_Lvl1"), log);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->runs, r.runs);
}

TEST(LevelRecording, TheSeedIsAFixedHashOfTheRoomName) {
  // With no characters to mix in, FNV-1a returns its starting value. Fixed numbers are tested
  // because a changed hash would give a room another random stream, and recordings made with the
  // old one would play out differently.
  EXPECT_EQ(levelSeed(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(levelSeed("a"), 0xaf63dc4c8601ec8cull);  // 64-bit FNV-1a of "a"
  // One name is the beginning of the other, so the last character alone has to change the seed.
  EXPECT_NE(levelSeed("Room_C1_Lvl1"), levelSeed("Room_C1_Lvl10"));
  EXPECT_TRUE(isLevelRoom("Room_C8_Lvl10"));
  EXPECT_FALSE(isLevelRoom("Room_Menu"));
}

// A world whose rooms are level rooms built in code: a kind-free room is enough to see the keys
// and the seed.
class ReplayWorld : public engine::World {
 public:
  engine::input::ScriptedInput keyboard;
  testing_support::TempDir dir;
  // The boot room is listed first and is not a level room, so the tests can start there under the
  // keyboard and enter a level afterwards.
  ReplayWorld() {
    log().setEcho(false);
    for (const char* name : {"Room_Boot", "Room_C1_Lvl1", "Room_C1_Lvl2"}) {
      engine::RoomDef d;
      d.name = name;
      addRoom(d);
    }
    setRoomOrder({"Room_Boot", "Room_C1_Lvl1", "Room_C1_Lvl2"});
  }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement,
  // before a replay can read it.
  void write(const std::string& room, const std::string& text) { std::ofstream(recordingPath(dir.path(), room)) << text; }
};

TEST(ReplayInput, HoldsTheRecordedKeysFromTheRoomsFirstFrameThenTheKeyboard) {
  ReplayWorld w;
  w.write("Room_C1_Lvl1", "2 R\n1 RJ\n1 -\n");
  quorvel::ReplayInput replay(w, w.dir.path(), &w.keyboard);
  w.setInputSource(&replay);
  // Left stays held for the whole test. It shows whenever the keyboard steers and must vanish
  // while the recording plays.
  w.keyboard.hold(key::Left);
  w.start();  // the boot room: the keyboard
  w.step();
  EXPECT_TRUE(w.input().keyDown(key::Left));
  // Puts the stream in a known state first, so the match below has to come from seeding on room
  // entry.
  w.playRng().seed(1);
  w.gotoRoom("Room_C1_Lvl1");
  w.step();  // the level room starts at the end of this frame
  engine::Rng seeded(levelSeed("Room_C1_Lvl1"));
  EXPECT_EQ(w.playRng().state(), seeded.state()) << "seeded from the room's name on entry";
  struct Frame {
    bool left, right, rightPressed, up, upPressed, upReleased;
  };
  // One row per frame for the recording "2 R, 1 RJ, 1 -": right is pressed and then held, the
  // third frame adds J, which plays as the Up key, and the fourth lets go of both. Pressed and
  // released last a single frame, as with real keys.
  const Frame want[] = {
      {false, true, true, false, false, false},   {false, true, false, false, false, false},
      {false, true, false, true, true, false},    {false, false, false, false, false, true},
      {true, false, false, false, false, false},  // ran out: the keyboard's left again
  };
  for (const Frame& f : want) {
    w.step();
    const auto& in = w.input();
    EXPECT_EQ(in.keyDown(key::Left), f.left) << w.frameCount();
    EXPECT_EQ(in.keyDown(key::Right), f.right) << w.frameCount();
    EXPECT_EQ(in.keyPressed(key::Right), f.rightPressed) << w.frameCount();
    EXPECT_EQ(in.keyDown(key::Up), f.up) << w.frameCount();
    EXPECT_EQ(in.keyPressed(key::Up), f.upPressed) << w.frameCount();
    EXPECT_EQ(in.keyReleased(key::Up), f.upReleased) << w.frameCount();
  }
  // The replay is declared after the world and so destroyed before it; the world must drop its
  // pointer first.
  w.setInputSource(nullptr);
}

TEST(ReplayInput, AMissingOrBadRecordingLeavesTheKeyboardAndTheStream) {
  // Null stands for no file at all. The cast gives both list elements one type, which the loop's
  // deduction needs. The second text has a valid first line, so a reader that kept the good part
  // would press Right.
  for (const char* text : {static_cast<const char*>(nullptr), "5 R\n7 Q\n"}) {
    ReplayWorld w;
    if (text) w.write("Room_C1_Lvl2", text);
    quorvel::ReplayInput replay(w, w.dir.path(), &w.keyboard);
    w.setInputSource(&replay);
    w.keyboard.hold(key::Left);
    w.start();
    w.playRng().seed(7);
    // Taken before the room change, so any seeding or draw on entry would show as a difference.
    const std::string before = w.playRng().state();
    w.gotoRoom("Room_C1_Lvl2");
    // The first step ends with the change of room, and the second is the level's first frame,
    // where a recording would begin to play.
    w.step();
    w.step();
    EXPECT_EQ(w.roomName(), "Room_C1_Lvl2");
    EXPECT_TRUE(w.input().keyDown(key::Left)) << "the keyboard steers";
    EXPECT_FALSE(w.input().keyDown(key::Right));
    EXPECT_FALSE(replay.playing());
    EXPECT_EQ(w.playRng().state(), before) << "not seeded without a recording";
    EXPECT_TRUE(w.log().contains("played from the keyboard"));
    w.setInputSource(nullptr);
  }
}

// Once a recording has played, the first room without one ends the replay with one line of what
// was played: every level room left counts once (a restart of it does not), with the frames
// spent in it. Before any recording has played, a room without one is only the keyboard.
TEST(ReplayInput, TheFirstRoomWithoutARecordingAfterOneHasPlayedEndsTheGame) {
  struct Case {
    const char* what;
    bool secondRecorded;  // Room_C1_Lvl2 has a recording too
    const char* ends;     // the line of the end
    const char* endsIn;   // the room the game ends in
  } cases[] = {
      {"the menu after the last recording", true, "REPLAY: done: 2 levels (Room_C1_Lvl1 to Room_C1_Lvl2), 7 frames",
       "Room_Boot"},
      {"a level without a recording", false, "REPLAY: done: 1 level (Room_C1_Lvl1), 5 frames", "Room_C1_Lvl2"},
  };
  for (const Case& c : cases) {
    ReplayWorld w;
    w.write("Room_C1_Lvl1", "40 R\n");
    if (c.secondRecorded) w.write("Room_C1_Lvl2", "40 R\n");
    quorvel::ReplayInput replay(w, w.dir.path(), &w.keyboard);
    w.setInputSource(&replay);
    w.start();  // the boot room: no recording, and none has played, so the game goes on
    w.step();
    EXPECT_TRUE(w.running()) << c.what;
    w.gotoRoom("Room_C1_Lvl1");
    w.step();
    w.step();
    w.step();
    w.restartRoom();  // played again from its start: the same level
    w.step();
    w.step();
    w.gotoRoom("Room_C1_Lvl2");
    w.step();
    if (c.secondRecorded) {
      w.step();
      w.gotoRoom("Room_Boot");
      w.step();
    }
    EXPECT_TRUE(w.running()) << c.what << ": the room without a recording runs its first frame";
    EXPECT_EQ(w.roomName(), c.endsIn) << c.what;
    w.step();
    EXPECT_FALSE(w.running()) << c.what;
    EXPECT_EQ(w.log().countCode("replay.done"), 1u) << c.what;
    EXPECT_TRUE(w.log().contains(c.ends)) << c.what;
    EXPECT_TRUE(w.log().contains("0.00 s of level time, 0 deaths")) << c.what << ": no door was reached";
    w.setInputSource(nullptr);
  }
}

}  // namespace
