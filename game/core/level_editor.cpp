/*
 * Writes a level-editor creation to disk as four text files in a folder of its own. The saver
 * takes the name from the world's globals and the base folder from the save area, and the writer
 * checks the name before it touches the disk. Success travels back as a bool, and only a full
 * success arms the caller's timer.
 */
#include "game/core/level_editor.h"

#include <fstream>
#include <system_error>

#include "engine/base/mathutil.h"
#include "engine/core/world.h"
#include "game/core/globals.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;

struct EditorFile {
  const char* file;
  const char* kind;
  int entries;
};
constexpr EditorFile kFiles[] = {
    {"Terrain.txt", "TERRAIN", 9},
    {"Hazards.txt", "HAZARDS", 10},
    {"Enemies.txt", "ENEMIES", 10},
    {"Decorations.txt", "DECORATIONS", 10},
};

// Every entry holds the same placeholder until the editor has real content.
constexpr const char* kPlaceholderEntry = "algo";

// Turns each three bytes into four characters of six bits; a tail of one or two bytes is padded
// with "=" to a full four. For "algo", "alg" gives "YWxn" and the lone "o" gives "bw==".
std::string base64(std::string_view in) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // The casts keep a byte of 0x80 or more from becoming negative and spilling ones over its
    // neighbours' bits.
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  if (i < in.size()) {
    unsigned v = (unsigned char)in[i] << 16;
    if (i + 1 < in.size()) v |= (unsigned char)in[i + 1] << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < in.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

bool isSafeLevelEditorName(std::string_view name) {
  if (name.empty()) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  return true;
}

bool writeLevelEditorFiles(const fs::path& saveArea, std::string_view name, engine::Log& log) {
  if (!isSafeLevelEditorName(name)) {
    log.warning("editor.unsafe_name", "LEVEL EDITOR: refusing to save a creation named \"" + std::string(name) +
              "\": the name must be one folder name, without separators or \"..\"");
    return false;
  }
  const fs::path folder = saveArea / "LevelEditor" / std::string(name);
  std::error_code ec;
  // A file that is not there is no error for remove. Whatever ec holds here is overwritten by
  // create_directories, so the test below judges the folder alone.
  for (const EditorFile& f : kFiles) fs::remove(folder / f.file, ec);
  fs::create_directories(folder, ec);
  if (ec) {
    log.error("editor.folder_failed", "LEVEL EDITOR: cannot make the folder " + folder.string() + ": " + ec.message());
    return false;
  }
  const std::string entry = base64(kPlaceholderEntry);
  bool ok = true;
  for (const EditorFile& f : kFiles) {
    std::ofstream out(folder / f.file, std::ios::binary | std::ios::trunc);
    out << "This is Tembrook! " << f.kind << " generated file for this level editor creation.\n"
        << "DO NOT MODIFY THIS FILE!\n"
        << "If you modify, this level editor creation may load corrupted or fail to load.\n"
        << "\n";
    // Each entry takes two lines, its index from 0 and then the encoded text, so nine entries run
    // from 0 to 8.
    for (int i = 0; i < f.entries; ++i) out << engine::numToText(i) << "\n" << entry << "\n";
    // Closing flushes the buffered text, and the stream keeps earlier failures, so the one test
    // below covers opening, writing and flushing. After a failure the remaining files are still
    // tried.
    out.close();
    if (!out) {
      log.error("editor.write_failed", "LEVEL EDITOR: cannot write " + (folder / f.file).string());
      ok = false;
    }
  }
  return ok;
}

namespace {
// The caller's timer that the saver arms once the files are written, and its frames.
constexpr int kSavedTimer = 0;
constexpr double kSavedFrames = 10;
}  // namespace

void Scr_LevelEditor_Saving(engine::Instance& caller) {
  engine::World& w = caller.world();
  const std::string name = w.globals().stringOr("LevelEditorSaveName", "");
  // The timer tells the caller that the files are written: a refused name or a failed write
  // leaves it alone.
  if (writeLevelEditorFiles(globals(w).saveDir, name, w.log())) caller.timer[kSavedTimer] = kSavedFrames;
}

}  // namespace quorvel
