#include "media/fd_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace media {

namespace {

// Large enough that a frame goes out in a few system calls.
constexpr int kBufferBytes = 1 << 18;

// Only a regular file or a block device seeks as a muxer expects: lseek on a
// pipe fails, and on some character devices it succeeds without meaning.
int64_t SeekableOffset(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISBLK(status.st_mode))) return -1;
  return lseek(fd, 0, SEEK_CUR);
}

}  // namespace

FdOutput::FdOutput(int fd) : fd_(fd), base_(SeekableOffset(fd)) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
  if (!buffer) throw std::bad_alloc();
  context_ = avio_alloc_context(buffer, kBufferBytes, 1, this, nullptr, Write,
                                seekable() ? Seek : nullptr);
  if (!context_) {
    av_free(buffer);
    throw std::bad_alloc();
  }
  context_->seekable = seekable() ? AVIO_SEEKABLE_NORMAL : 0;
}

FdOutput::~FdOutput() {
  if (context_) av_freep(&context_->buffer);
  avio_context_free(&context_);
}

int FdOutput::Write(void* opaque, uint8_t* bytes, int size) {
  auto* self = static_cast<FdOutput*>(opaque);
  int left = size;
  while (left > 0) {
    const ssize_t written = write(self->fd_, bytes, static_cast<size_t>(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : ENOSPC;
      if (self->write_failure_.empty()) self->write_failure_ = std::strerror(error);
      return AVERROR(error);
    }
    bytes += written;
    left -= static_cast<int>(written);
  }
  return size;
}

int64_t FdOutput::Seek(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<FdOutput*>(opaque);
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) {
    struct stat status {};
    if (fstat(self->fd_, &status) != 0) return AVERROR(errno);
    return status.st_size - self->base_;
  }
  if (whence == SEEK_SET) offset += self->base_;
  const off_t position = lseek(self->fd_, offset, whence);
  if (position < 0) return AVERROR(errno);
  return position - self->base_;
}

}  // namespace media
