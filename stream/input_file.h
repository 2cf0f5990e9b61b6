// The INPUT operand opened for reading: a named file or standard input. It
// knows whether it can seek (a regular file) or must be read once (a pipe).
// Reading goes through a small buffer of its own, for the header lines;
// frame bytes go from the file straight into the caller's memory.
#ifndef LEVELWISE_STREAM_INPUT_FILE_H
#define LEVELWISE_STREAM_INPUT_FILE_H

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "stream/scatter_io.h"

namespace stream {

class InputFile {
 public:
  // Throws StreamError when the file cannot be opened or is a directory.
  explicit InputFile(const std::string& operand);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // For messages: the file name, or "standard input".
  const std::string& name() const { return name_; }
  const struct stat& status() const { return status_; }
  bool seekable() const { return S_ISREG(status_.st_mode); }
  // The byte count of a regular file.
  std::optional<int64_t> size() const;
  // The bytes of a regular file from the read position on.
  std::optional<int64_t> Remaining() const;

  // Reads up to `count` bytes, fewer only at the end; throws on a read error.
  size_t Read(void* buffer, size_t count);
  // Fills `pieces` in turn, starting `skip` bytes into them; likewise.
  size_t Read(std::span<const ByteSpan> pieces, size_t skip = 0);
  // Fills `pieces` from `offset` of a regular file, leaving the read
  // position where it is; likewise.
  size_t ReadAt(int64_t offset, std::span<const ByteSpan> pieces);
  // Reads through the next '\n', which is dropped, or up to `limit` bytes,
  // into `text`. Nothing when the input is at its end.
  enum class LineEnd { Newline, EndOfInput, TooLong };
  std::optional<LineEnd> ReadLine(size_t limit, std::string& text);
  // True when nothing is left to read; waits for a byte to know.
  bool AtEnd();
  int64_t Tell() const;
  void Seek(int64_t offset);
  // A pipe's buffer made to hold up to `bytes` (stream::WidenPipe).
  void WidenPipe(size_t bytes) { stream::WidenPipe(fd_, bytes); }

 private:
  size_t Buffered() const { return end_ - begin_; }
  // False at the end of the input.
  bool Refill();
  size_t Drain(std::span<const ByteSpan> pieces, size_t skip);

  std::string name_;
  int fd_ = -1;
  bool owned_ = false;
  struct stat status_ {};
  std::unique_ptr<uint8_t[]> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
};

}  // namespace stream

#endif
