// An AVIOContext that writes to a file descriptor the caller opened, so that
// the caller's rules for the output file (made without a name, given one
// when complete) hold for what a muxer writes. It seeks where the descriptor
// can (a regular file: MP4 goes back to fill in its sizes and index) and not
// on a pipe, where it tells the muxer so.
#ifndef LEVELWISE_MEDIA_FD_OUTPUT_H
#define LEVELWISE_MEDIA_FD_OUTPUT_H

#include <cstdint>
#include <string>

extern "C" {
#include <libavformat/avio.h>
}

namespace media {

class FdOutput {
 public:
  // Writes from the descriptor's current offset on; offsets the muxer seeks
  // to count from there.
  explicit FdOutput(int fd);
  ~FdOutput();
  FdOutput(const FdOutput&) = delete;
  FdOutput& operator=(const FdOutput&) = delete;

  AVIOContext* context() const { return context_; }
  bool seekable() const { return base_ >= 0; }
  // The system's reason for the first failed write, or "".
  const std::string& write_failure() const { return write_failure_; }

 private:
  static int Write(void* opaque, uint8_t* bytes, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);

  int fd_;
  int64_t base_ = -1;  // the descriptor's offset at the start; -1: it cannot seek
  std::string write_failure_;
  AVIOContext* context_ = nullptr;
};

}  // namespace media

#endif
