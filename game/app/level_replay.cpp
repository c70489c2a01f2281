/*
 * Turns the keys held in a level room into run-length text and back, and feeds them to the game
 * again as keyboard input. Parsed runs are expanded to one entry per frame, which ReplayInput
 * hands out one per poll through applyLevelKeys. Room entry drives the replay: it books the level
 * just left, loads the next recording, seeds the play stream and resets the frame position, so it
 * must come before the polls of that room. The last frame's keys are carried from poll to poll,
 * because pressed and released edges come from comparing the two.
 */
#include "game/app/level_replay.h"

#include <cctype>
#include <cstdio>

#include "engine/base/files.h"
#include "engine/input/keys.h"
#include "game/core/save_keys.h"
#include "game/platformer/controller.h"
#include "game/platformer/door.h"

namespace quorvel {

namespace key = engine::input::key;

std::vector<LevelKeys> Recording::frames() const {
  std::vector<LevelKeys> out;
  out.reserve(static_cast<std::size_t>(frameCount()));
  for (const KeyRun& r : runs) out.insert(out.end(), static_cast<std::size_t>(r.frames), r.keys);
  return out;
}

long Recording::frameCount() const {
  long n = 0;
  for (const KeyRun& r : runs) n += r.frames;
  return n;
}

// A run also ends at kMaxRunFrames, since parseRun refuses a longer one: 250000 equal frames
// become runs of 100000, 100000 and 50000.
Recording Recording::fromFrames(const std::vector<LevelKeys>& frames) {
  Recording r;
  for (LevelKeys k : frames) {
    if (!r.runs.empty() && r.runs.back().keys == k && r.runs.back().frames < kMaxRunFrames)
      ++r.runs.back().frames;
    else
      r.runs.push_back({1, k});
  }
  return r;
}

std::string keysText(LevelKeys keys) {
  std::string s;
  if (keys & kKeyLeft) s += 'L';
  if (keys & kKeyRight) s += 'R';
  if (keys & kKeyJump) s += 'J';
  return s.empty() ? "-" : s;
}

std::string recordingText(const Recording& r, const std::vector<std::string>& comments) {
  std::string out;
  for (const std::string& c : comments) out += "# " + c + "\n";
  for (const KeyRun& run : r.runs) out += std::to_string(run.frames) + " " + keysText(run.keys) + "\n";
  return out;
}

namespace {

// One run line, or why not.
std::optional<KeyRun> parseRun(std::string_view line, std::string& why) {
  std::size_t i = 0;
  long frames = 0;
  int digits = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
    // Stopping at six digits keeps the sum at 999999 or less, so it cannot overflow. Leading zeros
    // count as digits, so "0000012" is refused here, while "100001" passes and fails the range
    // check below.
    if (++digits > 6) {
      why = "the frame count is too large (at most " + std::to_string(kMaxRunFrames) + ")";
      return std::nullopt;
    }
    frames = frames * 10 + (line[i] - '0');
    ++i;
  }
  if (digits == 0) {
    why = "a run starts with its frame count";
    return std::nullopt;
  }
  if (frames < 1 || frames > kMaxRunFrames) {
    why = "a run lasts 1 to " + std::to_string(kMaxRunFrames) + " frames, not " + std::to_string(frames);
    return std::nullopt;
  }
  if (i >= line.size() || line[i] != ' ') {
    why = "the frame count is followed by one space and the keys";
    return std::nullopt;
  }
  ++i;
  std::string_view keys = line.substr(i);
  if (keys.empty()) {
    why = "the keys are missing (\"-\" for none)";
    return std::nullopt;
  }
  KeyRun run;
  run.frames = static_cast<int>(frames);
  if (keys == "-") return run;
  for (char c : keys) {
    // Any other character maps to 0 and is refused, including a '-' mixed with letters, as in
    // "R-".
    const LevelKeys bit = c == 'L' ? kKeyLeft : c == 'R' ? kKeyRight : c == 'J' ? kKeyJump : 0;
    if (!bit || (run.keys & bit)) {
      why = bit ? std::string("the key ") + c + " is named twice"
                : "the keys are \"-\" or letters of L, R and J, not \"" + std::string(keys) + "\"";
      return std::nullopt;
    }
    run.keys |= bit;
  }
  return run;
}

}  // namespace

// Text with only comments or blank lines, or none at all, gives a recording without runs, not a
// refusal.
std::optional<Recording> parseRecording(std::string_view text, const std::string& label, engine::Log& log) {
  Recording r;
  int lineNo = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // After a last line without a newline this is one past the size, which ends the loop.
    at = end + 1;
    ++lineNo;
    // Files with CRLF line ends parse too; the '\r' would otherwise be taken for a key.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::string why;
    std::optional<KeyRun> run = parseRun(line, why);
    if (!run) {
      log.error("replay.bad_line", "REPLAY: " + label + " line " + std::to_string(lineNo) + ": " + why +
                                       "; the recording is not used");
      return std::nullopt;
    }
    r.runs.push_back(*run);
  }
  return r;
}

std::optional<Recording> readRecording(const std::string& path, engine::Log& log) {
  engine::files::ReadResult f = engine::files::readWhole(path, 16u * 1024u * 1024u);
  if (!f.ok()) {
    log.warning("replay.no_file", "REPLAY: no recording read from " + path +
                                      (f.error.empty() ? std::string() : " (" + f.error + ")"));
    return std::nullopt;
  }
  return parseRecording(f.data, path, log);
}

bool writeRecording(const std::string& path, const Recording& r, const std::vector<std::string>& comments,
                    engine::Log& log) {
  std::string error;
  if (engine::files::writeWholeAtomic(path, recordingText(r, comments), &error)) return true;
  log.error("replay.unwritten", "REPLAY: recording not written to " + path + ": " + error);
  return false;
}

std::string recordingPath(const std::string& dir, std::string_view room) {
  return engine::files::join(dir, std::string(room) + ".rec");
}

std::uint64_t levelSeed(std::string_view room) {
  // 64-bit FNV-1a: fixed, and the same wherever the game is built.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : room) {
    // The cast keeps a char above 127 from being sign-extended where char is signed, which would
    // change the seed between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

bool isLevelRoom(std::string_view room) { return parseLevelRoomName(room).has_value(); }

// With R before and R and J now, Right is down without an edge and Up is down and pressed.
// Everything else is cleared first, typed text included, so nothing polled earlier from the real
// keyboard remains.
void applyLevelKeys(engine::input::InputState& state, LevelKeys keys, LevelKeys before) {
  const struct {
    LevelKey bit;
    int code;
  } map[] = {{kKeyLeft, key::Left}, {kKeyRight, key::Right}, {kKeyJump, key::Up}};
  state.down.reset();
  state.pressed.reset();
  state.released.reset();
  state.typed.clear();
  for (const auto& m : map) {
    const bool now = keys & m.bit, was = before & m.bit;
    const auto c = static_cast<std::size_t>(m.code);
    state.down[c] = now;
    state.pressed[c] = now && !was;
    state.released[c] = was && !now;
  }
}

void HeldKeysInput::poll(engine::input::InputState& state) {
  applyLevelKeys(state, keys_, before_);
  before_ = keys_;
}

ReplayInput::ReplayInput(engine::World& world, std::string dir, engine::input::InputSource* fallback)
    : world_(world), dir_(std::move(dir)), fallback_(fallback) {
  // The hook captures this object's address, so the destructor has to take it out again.
  world_.setRoomEntryHook([this](engine::World&, const std::string& room) { roomEntered(room); });
}

ReplayInput::~ReplayInput() { world_.setRoomEntryHook({}); }

std::string ReplayInput::playedText(const Played& p) {
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", p.seconds);
  std::string rooms = p.first;
  if (p.last != p.first) rooms += " to " + p.last;
  return "REPLAY: done: " + std::to_string(p.levels) + (p.levels == 1 ? " level" : " levels") +
         (rooms.empty() ? std::string() : " (" + rooms + ")") + ", " + std::to_string(p.frames) + " frames, " + time +
         " s of level time, " + std::to_string(p.deaths) + (p.deaths == 1 ? " death" : " deaths");
}

void ReplayInput::roomEntered(const std::string& room) {
  // Re-entering the same room is a restart: the level is not counted again, but its recording is
  // loaded and seeded afresh below.
  if (!level_.empty() && room != level_) {
    // A level played from its recording has been left: count it.
    ++played_.levels;
    if (played_.first.empty()) played_.first = level_;
    played_.last = level_;
    const LevelExit& exit = lastLevelExit(world_);
    // The exit record counts only if it is new and belongs to this level. A level left without one
    // still adds to levels and frames, but not to time or deaths.
    if (exit.count != exitsSeen_ && exit.room == level_) {
      played_.seconds += exit.clock;
      played_.deaths += exit.deaths;
    }
    exitsSeen_ = exit.count;
    level_.clear();
  }
  frames_.clear();
  next_ = 0;
  // With no earlier keys, a key held on frame 0 arrives as a fresh press.
  before_ = 0;
  playing_ = false;
  std::optional<Recording> r;
  if (isLevelRoom(room)) r = readRecording(recordingPath(dir_, room), world_.log());
  if (!r) {
    if (played_.levels > 0) {
      // The last recording has played: say what, and end the game after this room's first frame.
      world_.log().info("replay.done", playedText(played_));
      world_.endGame();
      return;
    }
    if (isLevelRoom(room)) world_.log().warning("replay.keyboard", "REPLAY: " + room + " is played from the keyboard");
    return;
  }
  level_ = room;
  world_.playRng().seed(levelSeed(room));
  frames_ = r->frames();
  playing_ = true;
  world_.log().info("replay.start", "REPLAY: " + room + " plays its recording (" + std::to_string(frames_.size()) +
                                        " frames)");
}

void ReplayInput::poll(engine::input::InputState& state) {
  if (fallback_) fallback_->poll(state);  // the window's events are handled as ever
  // Counts every frame while the level is current, including those steered by the keyboard after
  // the recording has run out.
  if (!level_.empty()) ++played_.frames;
  if (!playing()) {
    // playing_ still set while playing() is false marks the first poll past the end, so the
    // handover and its warning happen once per entry. A recording without frames gets here on its
    // first poll.
    if (playing_) {
      // The recording ran out inside its room: the keyboard again, its edges taken against the
      // keys the recording held last.
      playing_ = false;
      engine::input::InputState held;
      applyLevelKeys(held, before_, 0);
      // A key the recording held and the keyboard does not is released now; otherwise the game
      // would see it go up without an edge.
      state.released |= held.down & ~state.down;
      // Keys the keyboard holds count as pressed now, since the game has not seen them down,
      // except those the recording was already holding. If the recording ended on R and the player
      // holds Right and Up, Right carries on and only Up is pressed.
      state.pressed = (state.pressed | state.down) & ~held.down;
      world_.log().warning("replay.ran_out", "REPLAY: the recording of " + world_.roomName() +
                                                 " ended before its door; the keyboard steers");
    }
    return;
  }
  const LevelKeys k = frames_[next_++];
  applyLevelKeys(state, k, before_);
  // Nor does a gamepad steer meanwhile.
  for (engine::input::Gamepad& pad : state.pads) {
    pad.buttons.clear();
    pad.axes.fill(0);
  }
  // Kept for the next poll's edges and, after the last frame, for the handover to the keyboard
  // above.
  before_ = k;
}

}  // namespace quorvel
