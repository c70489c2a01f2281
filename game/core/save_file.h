#pragma once
// The save file: the whole save map as one line of text with filler characters woven in, in the
// platform's save area, written atomically at every save and read at start-up.
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/rng.h"
#include "engine/base/value.h"
#include "engine/core/world.h"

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
// Moves the save file to the backup name, replacing an earlier backup. False and why when the
// file could not be moved (it is then where it was).
bool moveSaveFileAside(engine::World& w, std::string* error = nullptr);
// Holds every save of this run (file and cloud copy) so the file at the save path is kept as it
// is; deleting the save lifts the hold.
void holdSaves(engine::World& w, std::string reason);
// Deletes the save file; true when none is left. Also lifts the write hold of a file that could
// not be read (it is gone now).
bool deleteSaveFile(engine::World& w, std::string* error = nullptr);

// What a save did: whether the file was written, and the request id of the cloud upload it
// started (-1 when it uploaded nothing). Tests as true when the file was written.
struct SaveResult {
  bool written = false;
  int cloudRequest = -1;
  explicit operator bool() const { return written; }
};

// Stamps the map, writes it whole to the save file and, on Android while signed in to the game
// services and while the session is open (the game-wide controller that follows the answers
// exists), uploads the same text as the cloud copy; its request id is answered and kept as
// SaveFileState::cloudSaveRequest. A failed write leaves the earlier file as it was.
SaveResult Scr_SaveGame(engine::World& w);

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
};
SaveFileState& saveFileState(engine::World& w);

}  // namespace quorvel
