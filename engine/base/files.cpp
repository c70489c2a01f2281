#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// POSIX implementation (Linux, macOS, Android, iOS).

namespace engine::files {

namespace {

std::string errnoText(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

bool isMissingError(int err) { return err == ENOENT || err == ENOTDIR; }

std::string parentDir(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view data, int& err) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

int fsyncRetry(int fd) {
  int r;
  do r = ::fsync(fd);
  while (r != 0 && errno == EINTR);
  return r;
}

}  // namespace

ReadResult readWhole(const std::string& path, std::size_t maxBytes) {
  ReadResult out;
  // Non-blocking open so that a pipe or device at the path cannot hang the caller; the flag
  // changes nothing for regular files.
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int err = errno;
    out.status = isMissingError(err) ? ReadStatus::Missing : ReadStatus::Unreadable;
    out.error = errnoText("cannot open", err);
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.status = ReadStatus::Unreadable;
    out.error = errnoText("cannot inspect", errno);
    ::close(fd);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.status = ReadStatus::Unreadable;
    out.error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
    ::close(fd);
    return out;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    out.status = ReadStatus::TooLarge;
    out.error = "file of " + std::to_string(static_cast<long long>(st.st_size)) + " bytes is over the limit of " +
                std::to_string(maxBytes);
    ::close(fd);
    return out;
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.status = ReadStatus::Unreadable;
      out.error = errnoText("read failed", errno);
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    // The file may grow while it is read; the limit holds for what is read, too.
    if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
      out.status = ReadStatus::TooLarge;
      out.error = "file grew over the limit of " + std::to_string(maxBytes) + " bytes while read";
      ::close(fd);
      return out;
    }
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  out.status = ReadStatus::Ok;
  out.data = std::move(data);
  return out;
}

bool readInto(const std::string& path, std::string& out, std::size_t maxBytes) {
  ReadResult r = readWhole(path, maxBytes);
  if (!r.ok()) return false;
  out = std::move(r.data);
  return true;
}

LinesResult readLines(const std::string& path, std::size_t maxBytes) {
  LinesResult out;
  ReadResult r = readWhole(path, maxBytes);
  out.status = r.status;
  out.error = std::move(r.error);
  if (!r.ok()) return out;
  std::string_view s = r.data;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t nl = s.find('\n', start);
    std::size_t end = nl == std::string_view::npos ? s.size() : nl;
    std::string_view line = s.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.lines.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

std::string tempPathFor(const std::string& path) { return path + ".tmp"; }

bool writeWholeAtomic(const std::string& path, std::string_view data, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const std::string tmp = tempPathFor(path);
  // The temporary file must be one this write made: opening whatever stands at its name would
  // write through a planted link into the file it points at, and the rename would then make the
  // link itself the save. So anything there (a crash's leftover, a link) is unlinked, which never
  // follows a link, and the file is created exclusively. Something that reappears between the two
  // steps is unlinked again a few times before the write gives up.
  int fd = -1;
  for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
    // What unlink refuses (a folder) stays in the way and makes the exclusive create fail.
    ::unlink(tmp.c_str());
    do fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(errnoText("cannot create the temporary file", errno));
  int err = 0;
  if (!writeAll(fd, data, err)) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(errnoText("write failed", err));
  }
  // The data must be on disk before the rename makes it the file, or a power cut could leave
  // the new name pointing at empty blocks.
  if (fsyncRetry(fd) != 0) {
    err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(errnoText("flush failed", err));
  }
  if (::close(fd) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return fail(errnoText("close failed", err));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return fail(errnoText("cannot replace the file", err));
  }
  // Flush the folder so the rename itself survives a power cut. The new content is in place
  // already; a folder that cannot be flushed (some file systems refuse) is not a failure.
  int dfd = ::open(parentDir(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsyncRetry(dfd);
    ::close(dfd);
  }
  return true;
}

bool moveAside(const std::string& path, const std::string& aside, std::string* error) {
  if (::rename(path.c_str(), aside.c_str()) == 0) return true;
  if (error) *error = errnoText("cannot move the file aside", errno);
  return false;
}

bool exists(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return true;
  return !isMissingError(errno);
}

bool remove(const std::string& path, std::string* error) {
  if (::unlink(path.c_str()) == 0) return true;
  int err = errno;
  if (isMissingError(err)) return true;
  if (error) *error = errnoText("cannot delete", err);
  return false;
}

std::string join(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string out(dir);
  if (out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

}  // namespace engine::files
