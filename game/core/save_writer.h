#pragma once
// The save file's writer: the frame that saves hands over the finished text and goes on; a worker
// thread owned by the writer puts it on disk atomically (temporary file, flushed, renamed over
// the save, the folder flushed), so a door or a menu never waits for the disk. One write is in
// flight at a time; a text handed over while one is queued replaces the queued one (only the
// newest save matters). The game is otherwise single-threaded: the worker touches nothing but
// its own copy of the text and the file.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {

class SaveWriter {
 public:
  // A write that failed: the file stays as it was before it.
  struct Failure {
    std::string path;
    std::string error;
  };

  SaveWriter() = default;
  // Waits for the write in flight and the one queued: quitting never loses the last save.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues the text for the file at `path`, replacing a queued text not yet begun.
  void hand(std::string path, std::string text);
  // Blocks until nothing is queued or being written.
  void wait();
  // Whether a write is queued or under way.
  bool busy();
  // The failures since the last call, oldest first (the caller reports them on its own thread).
  std::vector<Failure> takeFailures();

 private:
  struct Job {
    std::string path, text;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;      // the worker: a job came, or the writer closes
  std::condition_variable idle_;      // waiters: the queue emptied
  std::optional<Job> queued_;         // the next text to write
  bool writing_ = false;              // a write under way
  bool closing_ = false;              // the destructor runs: finish the queue and stop
  std::vector<Failure> failures_;
  std::thread worker_;                // started at the first hand-over
};

}  // namespace quorvel
