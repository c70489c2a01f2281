#pragma once
// Small file helpers: whole-file reads and atomic whole-file writes, exists, delete, lines.
// A file that is missing is told apart from one that exists but cannot be read, so a caller
// never mistakes a transient read error for "no file" (and never deletes data because of it).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

enum class ReadStatus {
  Ok,
  Missing,     // nothing at the path (or a folder on the way is missing)
  Unreadable,  // something is there but could not be read: permissions, a folder, an I/O error
  TooLarge,    // a regular file larger than the caller's limit; nothing was kept of it
};

// Files read whole are small (saves, tables); anything larger than this is not one of ours.
inline constexpr std::size_t kDefaultMaxRead = 32u * 1024u * 1024u;

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string data;   // the whole content when Ok
  std::string error;  // why, when not Ok
  bool ok() const { return status == ReadStatus::Ok; }
};

struct LinesResult {
  ReadStatus status = ReadStatus::Missing;
  std::vector<std::string> lines;  // without their line ends ("\n" or "\r\n")
  std::string error;
  bool ok() const { return status == ReadStatus::Ok; }
};

ReadResult readWhole(const std::string& path, std::size_t maxBytes = kDefaultMaxRead);
// For callers that only need "read or not": the whole content into `out`, false when not Ok.
bool readInto(const std::string& path, std::string& out, std::size_t maxBytes = kDefaultMaxRead);
// Lines of a text file; a last line without a line end counts, a final line end adds no empty line.
LinesResult readLines(const std::string& path, std::size_t maxBytes = kDefaultMaxRead);

// Replaces the file's whole content so that a crash or power cut at any instant leaves either
// the old content or the new one: the data goes to a temporary file beside the target, is
// flushed to disk, renamed over the target, and the folder is flushed. On failure the target is
// untouched, the temporary file is removed and `error` says why.
// The temporary file is always a new one (mode 0600) made by this write: a file or link already
// at its name is removed first, never written through, so a planted link can neither receive
// the data nor become the saved file.
bool writeWholeAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

// The temporary file writeWholeAtomic uses for `path` (a crash may leave it behind; the next
// write removes it).
std::string tempPathFor(const std::string& path);

// Renames the file at `path` to `aside` in one step, replacing whatever stands at `aside` (a
// link there is replaced, not followed). False and why when nothing was moved.
bool moveAside(const std::string& path, const std::string& aside, std::string* error = nullptr);

// Whether anything exists at the path. An entry that exists but cannot be inspected counts as
// existing; only "no such file" answers false.
bool exists(const std::string& path);

// Deletes the file. True when nothing is left at the path (also when there was nothing).
bool remove(const std::string& path, std::string* error = nullptr);

// dir + "/" + name, without doubling a separator; an empty dir gives name alone.
std::string join(std::string_view dir, std::string_view name);

}  // namespace engine::files
