// The output side of a run: OUTPUT, written by a writer of the output's kind
// (frame_writer.h), which writes what precedes the frames, then each frame the
// filter returns, then what follows them.
//
// Frames are written on a thread of their own, in the order they come, so
// that writing frame n (into a pipe that a slow reader drains, or a file the
// system is flushing) goes on while frame n + 1 is read and filtered. At most
// two frames wait for it; a third waits for room. Whatever happens, the
// frames handed over are all written, or the first write error is reported,
// before the run ends: the output holds the same whole frames as if each had
// been written at once.
#ifndef LEVELWISE_TONEWRIGHT_OUTPUT_OUTPUT_WRITER_H
#define LEVELWISE_TONEWRIGHT_OUTPUT_OUTPUT_WRITER_H

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "avisynth.h"
#include "output/frame_writer.h"
#include "shared/source_frame.h"
#include "stream/output_file.h"

namespace tonewright {

class OutputWriter {
 public:
  // `frames` writes into `file`; both outlive the writer.
  OutputWriter(stream::OutputFile& file, FrameWriter& frames);
  // Stops the writing thread once the frames handed over are written.
  ~OutputWriter();
  OutputWriter(const OutputWriter&) = delete;
  OutputWriter& operator=(const OutputWriter&) = delete;

  void WriteHeader();
  // Hands `frame` over to be written with `extras`, those of the source
  // frame the filter made it from. Throws the stream::StreamError of an
  // earlier frame that could not be written.
  void WriteFrame(const PVideoFrame& frame, const FrameExtras& extras);
  // Frames written whole so far.
  int64_t frames_written() const { return frames_written_.load(); }
  // Waits until every frame handed over is written, then writes what follows
  // the last; throws the stream::StreamError of a frame or that which could
  // not be written.
  void Finish();
  // Waits until every frame handed over is written or one could not be, and
  // counts the frames written whole; a failure stays for FailAfter to report.
  int64_t SettledFrames();

  // Makes what was written the output, once Finish has written it all;
  // throws stream::StreamError when that fails.
  void Commit();
  // Writes the frames handed over, leaves OUTPUT as a failed run must
  // (stream::OutputFile::Abandon) and throws ToolError with `problem` and
  // what became of the output: how many whole frames were written, that a
  // file of use only whole was not made, or that an existing file was left
  // as it was.
  [[noreturn]] void FailAfter(const std::string& problem);

 private:
  static constexpr size_t kWaiting = 2;

  void WriteFrames();
  // Waits until every frame handed over is written or a write has failed;
  // the failure, if any.
  std::exception_ptr Drain();
  // Drain, throwing the failure.
  void Flush();

  stream::OutputFile& file_;
  FrameWriter& frames_;

  // Frames handed over: an output frame with its source's extras, kept in
  // turn in these slots, which keep their memory.
  std::array<SourceFrame, kWaiting> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t handed_over_ = 0;
  int64_t taken_ = 0;  // by the writing thread, written or failed
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::atomic<int64_t> frames_written_{0};
  std::thread thread_;
};

}  // namespace tonewright

#endif
