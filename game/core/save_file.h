#pragma once
// The save file: the whole save map as one line of text with filler characters woven in, in the
// platform's save area, written atomically at every save (by the save writer's thread, off the
// frame) and read at start-up.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/rng.h"
#include "engine/base/value.h"
#include "engine/core/world.h"
#include "game/core/save_writer.h"

namespace quorvel {

inline constexpr std::string_view kSaveFileName = "quorvel.hvn";
// Where a save file the start-up cannot take is moved instead of being deleted; one is kept,
// the newest.
inline constexpr std::string_view kSaveBackupName = "quorvel.hvn.bak";
inline constexpr std::string_view kCloudSaveDescription = "Quorvel Android save game";

// The filler: a group of kFillerGroup random printable characters before every kFillerInterval
// characters of map text (never before the map text's last character). Writer, loader and the
// cloud restore share these.
inline constexpr int kFillerGroup = 5;
inline constexpr int kFillerInterval = 32;

// Inserts fresh filler groups into a map text (group >= 0 characters, interval >= 1).
std::string insertFiller(std::string_view mapText, engine::Rng& rng, int group = kFillerGroup,
                         int interval = kFillerInterval);
// Takes the filler groups out again; exact for every text insertFiller made with the same constants.
std::string removeFiller(std::string_view saveText, int group = kFillerGroup, int interval = kFillerInterval);

// The save text of a map: its text form with filler.
std::string makeSaveText(const engine::ValueMap& map, engine::Rng& rng);
// The map in a save file's content (its first line, filler removed), or nullopt and why.
// Also reads a cloud copy, which is the save text itself.
std::optional<engine::ValueMap> readSaveText(std::string_view content, std::string* why = nullptr);

// The save file's path in the world's save area.
std::string saveFilePath(engine::World& w);
bool saveFileExists(engine::World& w);
// The backup's path beside the save file.
std::string saveBackupPath(engine::World& w);
// The file operations below wait for the save writer first, so they see the last save made.
// Moves the save file to the backup name, replacing an earlier backup. False and why when the
// file could not be moved (it is then where it was).
bool moveSaveFileAside(engine::World& w, std::string* error = nullptr);
// Holds every save of this run (file and cloud copy) so the file at the save path is kept as it
// is; deleting the save lifts the hold.
void holdSaves(engine::World& w, std::string reason);
// Deletes the save file; true when none is left. Also lifts the write hold of a file that could
// not be read (it is gone now).
bool deleteSaveFile(engine::World& w, std::string* error = nullptr);

// What a save did: whether the text went to the save writer (false while saves are held), and
// the request id of the cloud upload it started (-1 when it uploaded nothing). Tests as true when
// the text was handed over; waitForSaveWrites tells whether it reached the disk.
struct SaveResult {
  bool queued = false;
  int cloudRequest = -1;
  explicit operator bool() const { return queued; }
};

// Stamps the map, hands its text to the save writer, which writes it whole to the save file off
// the frame, and, on Android while signed in to the game services and while the session is open
// (the game-wide controller that follows the answers exists), uploads the same text as the cloud
// copy; its request id is answered and kept as SaveFileState::cloudSaveRequest. A failed write
// leaves the earlier file as it was and is reported in the log at the next save or wait.
SaveResult Scr_SaveGame(engine::World& w);
// Waits until the save writer has written every text handed to it; reports the failed writes
// in the log and answers whether none failed since the last wait. Quitting calls it; so do tests
// before they read the file.
bool waitForSaveWrites(engine::World& w);

enum class LoadResult {
  Loaded,      // the file's keys were added to the save map
  Missing,     // no file: nothing changed
  Unreadable,  // a file exists but could not be read: it is kept, and saves hold off this run
  NotASave,    // the file was read and holds no map text: nothing was added
};

// Reads the save file into the save map, adding its keys to those the map holds. The caller
// judges the result by the key count. A file that exists but cannot be read is left alone and
// the run's saves do not overwrite it (the game plays on what is in memory).
LoadResult Scr_LoadGame(engine::World& w);

// Per-world state of the save file.
struct SaveFileState {
  // Set while the save file of this run could not be read: writing now would replace the
  // player's save with the defaults in memory.
  bool writeHeld = false;
  std::string holdReason;
  // The request id of the latest cloud upload whose answer has not come (`cloud_save_id` in the
  // game-wide controller's field table), or -1.
  int cloudSaveRequest = -1;
  // The writer that puts the texts on disk; made at the first save, and on going (with the
  // world) it finishes its last write.
  std::shared_ptr<SaveWriter> writer;
};
SaveFileState& saveFileState(engine::World& w);

}  // namespace quorvel
