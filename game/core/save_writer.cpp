/*
 * One mutex guards the queued job, both flags and the failure list; run() releases it just for the
 * disk write, so hand(), busy() and takeFailures() don't wait for the disk.
 */
#include "game/core/save_writer.h"

#include "engine/base/files.h"

namespace quorvel {

SaveWriter::~SaveWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  // Not joinable if hand() was never called.
  if (worker_.joinable()) worker_.join();
}

void SaveWriter::hand(std::string path, std::string text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_ = Job{std::move(path), std::move(text)};
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void SaveWriter::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [&] { return !queued_ && !writing_; });
}

bool SaveWriter::busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queued_ || writing_;
}

std::vector<SaveWriter::Failure> SaveWriter::takeFailures() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Failure> out;
  out.swap(failures_);
  return out;
}

void SaveWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The condition is tested before sleeping, so a notify sent before the worker gets here isn't
    // lost.
    wake_.wait(lock, [&] { return queued_ || closing_; });
    if (!queued_) return;  // closing, and nothing left to write
    Job job = std::move(*queued_);
    queued_.reset();
    // Set under the same lock that empties the queue, or wait() could return before the write.
    writing_ = true;
    lock.unlock();
    std::string error;
    const bool ok = engine::files::writeWholeAtomic(job.path, job.text, &error);
    lock.lock();
    writing_ = false;
    if (!ok) failures_.push_back(Failure{job.path, error});
    // If B was queued while A was written, waiters sleep on until B is done.
    if (!queued_) idle_.notify_all();
  }
}

}  // namespace quorvel
