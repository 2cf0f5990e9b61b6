/*
 * Passes output frames to a writing thread through two slots shared under one mutex and condition
 * variable. WriteFrame fills the slot at handed_over_ modulo 2, waiting while both hold frames not
 * yet taken; the thread writes the slot at taken_, clears it and keeps the first failure, after
 * which later frames are taken unwritten. Drain waits until taken_ reaches handed_over_, and
 * Flush, Finish, Commit, SettledFrames and FailAfter all go through it before acting on the file.
 */
#include "output/output_writer.h"

#include <optional>

#include "shared/tool_error.h"
#include "stream/stream_error.h"
#include "stream/text.h"

namespace tonewright {

namespace {

// The end of a failed run's line: what became of OUTPUT.
std::string WhatWasLeft(std::optional<stream::OutputFile::Left> left, const std::string& name,
                        int64_t frames) {
  using Left = stream::OutputFile::Left;
  if (left == Left::AsItWas) return "; " + name + " left as it was";
  if (left == Left::Appeared) return "; nothing kept: " + name + " appeared during the run";
  if (left == Left::Nothing) return "; nothing kept";
  // An empty `left`, when Abandon threw, also ends with the count of frames written.
  return "; " + stream::Counted(frames, "frame") + " written";
}

}  // namespace

OutputWriter::OutputWriter(stream::OutputFile& file, FrameWriter& frames)
    : file_(file), frames_(frames) {
  thread_ = std::thread([this] { WriteFrames(); });
}

OutputWriter::~OutputWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void OutputWriter::WriteHeader() {
  frames_.WriteHeader();
}

void OutputWriter::WriteFrame(const PVideoFrame& frame, const FrameExtras& extras) {
  std::unique_lock<std::mutex> lock(mutex_);
  // With handed_over_ 5 and taken_ 3 both slots are full, so this waits until the thread takes
  // frame 3.
  changed_.wait(lock,
                [&] { return failure_ || handed_over_ - taken_ < static_cast<int64_t>(kWaiting); });
  if (failure_) std::rethrow_exception(failure_);
  // Frame 5 goes to slot 1, which frame 3 held and has left.
  SourceFrame& slot = slots_[static_cast<size_t>(handed_over_) % kWaiting];
  slot.frame = frame;
  slot.extras = extras;
  ++handed_over_;
  lock.unlock();
  changed_.notify_all();
}

void OutputWriter::WriteFrames() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return stopping_ || taken_ < handed_over_; });
    // Reached only when stopping with nothing waiting, so the destructor's join comes after every
    // frame handed over is taken.
    if (taken_ == handed_over_) return;
    SourceFrame& slot = slots_[static_cast<size_t>(taken_) % kWaiting];
    // Unlocked during the write so WriteFrame can fill the other slot meanwhile; it cannot touch
    // this one until taken_ advances.
    lock.unlock();
    std::exception_ptr failure;
    // Once a write has failed, the rest are taken without writing, so Drain still ends.
    if (!failure_) {
      try {
        frames_.WriteFrame(slot.frame, slot.extras);
        ++frames_written_;
      } catch (...) {
        failure = std::current_exception();
      }
    }
    // Its buffer goes back to the pool for the filter's next frame.
    slot.frame = nullptr;
    lock.lock();
    if (failure) failure_ = failure;
    ++taken_;
    changed_.notify_all();
  }
}

std::exception_ptr OutputWriter::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return taken_ == handed_over_; });
  return failure_;
}

void OutputWriter::Flush() {
  if (const std::exception_ptr failure = Drain()) std::rethrow_exception(failure);
}

void OutputWriter::Finish() {
  Flush();
  frames_.WriteEnd();
}

int64_t OutputWriter::SettledFrames() {
  // A failure is left in failure_ for FailAfter to report.
  Drain();
  return frames_written();
}

void OutputWriter::Commit() {
  Flush();
  file_.Commit();
}

void OutputWriter::FailAfter(const std::string& problem) {
  std::string message = problem;
  // The frames the filter made before the failure are written first: the
  // output holds them whole, as if each had been written at once.
  if (const std::exception_ptr failure = Drain()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      // A failure carrying the same text as `problem` is not repeated.
      if (error.what() != problem) message += "; " + std::string(error.what());
    }
  }
  std::optional<stream::OutputFile::Left> left;
  try {
    left = file_.Abandon();
  } catch (const stream::StreamError& error) {
    message += "; " + std::string(error.what());
  }
  message += WhatWasLeft(left, file_.name(), frames_written());
  throw ToolError(message);
}

}  // namespace tonewright
