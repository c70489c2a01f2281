#pragma once
// Level recordings: the keys held on every frame of one run through a level room, from its start
// to its door, kept as text in <dir>/<Room>.rec, and the input sources that play them.
//
// The file: lines starting with '#' are comments (the recorder writes the room, the frames and
// the level time there); blank lines are skipped; every other line is a run "<frames> <keys>",
// frames 1..100000, keys "-" (nothing held) or letters of L, R, J (left, right, jump), each at
// most once, in any order: "12 R", "7 RJ", "30 -".
//
// Rules:
// - Reading is strict: the first bad line refuses the whole file with a log line naming the file
//   and the line; nothing half-read is ever played.
// - Frame 0 of a recording is the first frame the level room runs: the first input poll after
//   the room was entered.
// - A level only plays the same every time from the same start, so whenever a level room is
//   entered under a recording (played or being made) the play stream is seeded from the room's
//   name (levelSeed), before the room's instances are made.
// - The keys a recording holds are the keyboard's left, right and jump keys (the arrows); while
//   a recording plays, the real keyboard's keys are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace quorvel {

// One frame's keys, as bits.
enum LevelKey : std::uint8_t { kKeyLeft = 1, kKeyRight = 2, kKeyJump = 4 };
using LevelKeys = std::uint8_t;

inline constexpr int kMaxRunFrames = 100000;

struct KeyRun {
  int frames = 1;     // 1..kMaxRunFrames
  LevelKeys keys = 0;
  bool operator==(const KeyRun&) const = default;
};

struct Recording {
  std::vector<KeyRun> runs;
  // The keys of every frame in order.
  std::vector<LevelKeys> frames() const;
  long frameCount() const;
  // Runs of equal keys from frame-by-frame keys (neighbours with the same keys joined).
  static Recording fromFrames(const std::vector<LevelKeys>& frames);
};

// "-" for none, else the letters in the order L, R, J.
std::string keysText(LevelKeys keys);
// The recording as file text: each comment line prefixed "# ", then the runs.
std::string recordingText(const Recording& r, const std::vector<std::string>& comments);
// Parses file text; `label` names the source in the log line of a refusal.
std::optional<Recording> parseRecording(std::string_view text, const std::string& label, engine::Log& log);
// Reads <path>; a missing or unreadable file is a log line (a warning) and nothing.
std::optional<Recording> readRecording(const std::string& path, engine::Log& log);
bool writeRecording(const std::string& path, const Recording& r, const std::vector<std::string>& comments,
                    engine::Log& log);
// Frames after a recording's end in which its room's door may still come, for every replay.
inline constexpr long kRecordingMarginFrames = 30;

// Where the recording of a room lives in a folder.
std::string recordingPath(const std::string& dir, std::string_view room);

// The play stream's seed for a level room: a fixed 64-bit hash of its name (the same on every
// machine and build).
std::uint64_t levelSeed(std::string_view room);
// Whether a room name is a level room's ("Room_C<n>_Lvl<m>").
bool isLevelRoom(std::string_view room);

// Sets the keyboard keys of `state` to exactly `keys` (left and right arrows, up arrow for the
// jump), their pressed and released edges taken against `before`, the keys of the frame before.
void applyLevelKeys(engine::input::InputState& state, LevelKeys keys, LevelKeys before);

// An input source a tool drives: it holds the keys set last at each poll.
class HeldKeysInput : public engine::input::InputSource {
 public:
  void set(LevelKeys keys) { keys_ = keys; }
  void poll(engine::input::InputState& state) override;

 private:
  LevelKeys keys_ = 0, before_ = 0;
};

// The real game under --replay DIR: every level room entered plays its recording from DIR (the
// play stream seeded as above); anywhere else, and once a recording has run out, the keyboard
// (the fallback source) steers. A missing or bad recording is one log line and the keyboard.
// Once a recording has played, the first room entered that has none (the menu after the last
// level, a level without a recording) ends the replay: one log line says what was played (the
// levels, their frames, level time and deaths) and the game ends after that room's first frame.
// Installs the world's room-entry hook; the world must not outlive it.
class ReplayInput : public engine::input::InputSource {
 public:
  ReplayInput(engine::World& world, std::string dir, engine::input::InputSource* fallback);
  ~ReplayInput() override;
  ReplayInput(const ReplayInput&) = delete;
  ReplayInput& operator=(const ReplayInput&) = delete;

  void poll(engine::input::InputState& state) override;
  // Whether a recording steers the frame polled next.
  bool playing() const { return playing_ && next_ < frames_.size(); }

  // What has been played so far: the level rooms left (each counted once however often it
  // restarted), the frames spent in them, and the level clock and deaths their exits recorded.
  struct Played {
    int levels = 0;
    long frames = 0;
    double seconds = 0;
    int deaths = 0;
    std::string first, last;  // the first and last level room left
  };
  const Played& played() const { return played_; }
  // The log line of the replay's end: "REPLAY: done: 3 levels (Room_C1_Lvl1 to Room_C1_Lvl3), ...".
  static std::string playedText(const Played& p);

 private:
  void roomEntered(const std::string& room);

  engine::World& world_;
  std::string dir_;                            // the recordings' folder
  engine::input::InputSource* fallback_;       // the keyboard; may be nullptr
  std::vector<LevelKeys> frames_;              // the recording of the room being played
  std::size_t next_ = 0;                       // the frame polled next
  bool playing_ = false;                       // a recording was loaded for this room
  LevelKeys before_ = 0;                       // the keys of the frame before
  std::string level_;                          // the level room a recording was loaded for, or ""
  long exitsSeen_ = 0;                         // the level exits counted into played_
  Played played_;
};

}  // namespace quorvel
