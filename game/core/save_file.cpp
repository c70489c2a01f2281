#include "game/core/save_file.h"

#include "engine/base/files.h"
#include "engine/services/game_services.h"
#include "engine/services/platform.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "game/core/session.h"

namespace quorvel {

namespace {

constexpr std::string_view kLog = "SAVING SYSTEM: ";

std::string logText(std::string_view text) {
  std::string line(kLog);
  line.append(text);
  return line;
}

// Printable ASCII without the space, so a group never looks like a gap and is never a line break.
constexpr char kFillerFirst = '!';
constexpr char kFillerLast = '~';

// The cloud upload of a save: the request id, or -1 when nothing was sent. The answers are
// followed by the game-wide controller, so there is no upload before the session opens.
int uploadCloudCopy(engine::World& w, const std::string& saveText) {
  using namespace engine::services;
  if (platformKind(w) != PlatformKind::Android || !platform(w).networkConnected) return -1;
  GameServices& gs = gameServices(w);
  if (!gs.available() || !gs.signedIn() || !session(w)) return -1;
  return gs.cloudStringSave(saveText, kCloudSaveDescription);
}

// Puts the writer's failed writes in the log, here on the frame's thread; true when there were none.
bool reportFailedWrites(engine::World& w, SaveFileState& st) {
  if (!st.writer) return true;
  const auto failures = st.writer->takeFailures();
  for (const SaveWriter::Failure& f : failures)
    w.log().error("save.write_failed", logText("could not write the save file " + f.path + ": " + f.error));
  return failures.empty();
}

}  // namespace

std::string insertFiller(std::string_view mapText, engine::Rng& rng, int group, int interval) {
  if (group < 0) group = 0;
  if (interval < 1) interval = 1;
  const std::size_t g = static_cast<std::size_t>(group), step = static_cast<std::size_t>(interval);
  std::string out;
  out.reserve(mapText.size() + (mapText.size() / step + 1) * g);
  std::size_t pos = 0;
  // A group goes before each character at 1, 1 + I, 1 + 2I ... that is not the text's last one.
  while (mapText.size() - pos > 1) {
    for (std::size_t k = 0; k < g; ++k)
      out.push_back(static_cast<char>(kFillerFirst + rng.irandom(kFillerLast - kFillerFirst)));
    const std::size_t n = std::min(step, mapText.size() - pos);
    out.append(mapText.substr(pos, n));
    pos += n;
  }
  out.append(mapText.substr(pos));
  return out;
}

std::string removeFiller(std::string_view text, int group, int interval) {
  if (group < 0) group = 0;
  if (interval < 1) interval = 1;
  const std::size_t g = static_cast<std::size_t>(group), step = static_cast<std::size_t>(interval);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  // The text as it stands is out + text[pos..]; a group stands at p = out.size() + 1 while p is
  // short of that text's length, i.e. while more than one character is left to read.
  while (text.size() - pos > 1) {
    pos += std::min(g, text.size() - pos);
    const std::size_t n = std::min(step, text.size() - pos);
    out.append(text.substr(pos, n));
    pos += n;
  }
  out.append(text.substr(pos));
  return out;
}

std::string makeSaveText(const engine::ValueMap& map, engine::Rng& rng) { return insertFiller(map.toText(), rng); }

std::optional<engine::ValueMap> readSaveText(std::string_view content, std::string* why) {
  std::string_view line = content.substr(0, content.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return engine::ValueMap::fromText(removeFiller(line), why);
}

std::string saveFilePath(engine::World& w) { return engine::files::join(globals(w).saveDir, kSaveFileName); }

bool saveFileExists(engine::World& w) {
  waitForSaveWrites(w);
  return engine::files::exists(saveFilePath(w));
}

std::string saveBackupPath(engine::World& w) { return engine::files::join(globals(w).saveDir, kSaveBackupName); }

bool moveSaveFileAside(engine::World& w, std::string* error) {
  waitForSaveWrites(w);
  return engine::files::moveAside(saveFilePath(w), saveBackupPath(w), error);
}

void holdSaves(engine::World& w, std::string reason) {
  SaveFileState& st = saveFileState(w);
  st.writeHeld = true;
  st.holdReason = std::move(reason);
}

bool deleteSaveFile(engine::World& w, std::string* error) {
  waitForSaveWrites(w);
  if (!engine::files::remove(saveFilePath(w), error)) return false;
  saveFileState(w).writeHeld = false;
  saveFileState(w).holdReason.clear();
  return true;
}

SaveFileState& saveFileState(engine::World& w) { return w.ext<SaveFileState>(); }

SaveResult Scr_SaveGame(engine::World& w) {
  setSaveStamps(w);
  const std::string saveText = makeSaveText(saveGame(w), w.effectsRng());
  SaveFileState& st = saveFileState(w);
  SaveResult out;
  if (st.writeHeld) {
    // Neither the file nor the cloud copy may be replaced by what this run holds in memory.
    w.log().warning("save.held", logText("not saving: the save file is kept as it is for the next start (" +
                                         st.holdReason + ")."));
    return out;
  }
  // The disk write leaves the frame: the writer's thread takes a copy of the text.
  reportFailedWrites(w, st);
  if (!st.writer) st.writer = std::make_shared<SaveWriter>();
  st.writer->hand(saveFilePath(w), saveText);
  out.queued = true;
  out.cloudRequest = uploadCloudCopy(w, saveText);
  if (out.cloudRequest != -1) st.cloudSaveRequest = out.cloudRequest;
  return out;
}

bool waitForSaveWrites(engine::World& w) {
  SaveFileState& st = saveFileState(w);
  if (!st.writer) return true;
  st.writer->wait();
  return reportFailedWrites(w, st);
}

LoadResult Scr_LoadGame(engine::World& w) {
  waitForSaveWrites(w);
  SaveFileState& st = saveFileState(w);
  st.writeHeld = false;
  st.holdReason.clear();
  auto r = engine::files::readWhole(saveFilePath(w));
  switch (r.status) {
    case engine::files::ReadStatus::Missing:
      return LoadResult::Missing;
    case engine::files::ReadStatus::Unreadable:
      holdSaves(w, "it could not be read: " + r.error);
      w.log().error("save.unreadable", logText("the save file exists but could not be read (" + r.error +
                                               "); playing on the defaults this run and leaving the file untouched."));
      return LoadResult::Unreadable;
    case engine::files::ReadStatus::TooLarge:
      w.log().warning("save.not_a_save", logText("the save file is not a save: " + r.error));
      return LoadResult::NotASave;
    case engine::files::ReadStatus::Ok:
      break;
  }
  std::string why;
  auto map = readSaveText(r.data, &why);
  if (!map) {
    w.log().warning("save.not_a_save", logText("the save file holds no map text: " + why));
    return LoadResult::NotASave;
  }
  auto& m = saveGame(w);
  if (m.empty())
    m = std::move(*map);  // the start-up's case: nothing to merge with
  else
    for (const auto& [k, v] : map->items()) m.set(k, v);
  return LoadResult::Loaded;
}

}  // namespace quorvel
