// The INPUT operand opened for reading: a named file or standard input. It
// knows whether it can seek (a regular file) or must be read once (a pipe).
#ifndef LEVELWISE_STREAM_INPUT_FILE_H
#define LEVELWISE_STREAM_INPUT_FILE_H

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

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

  // Reads up to `count` bytes, fewer only at the end; throws on a read error.
  size_t Read(void* buffer, size_t count);
  // Reads through the next '\n', which is dropped, or up to `limit` bytes.
  // Nothing when the input is at its end.
  enum class LineEnd { Newline, EndOfInput, TooLong };
  struct Line {
    std::string text;
    LineEnd end = LineEnd::Newline;
  };
  std::optional<Line> ReadLine(size_t limit);
  int64_t Tell() const;
  void Seek(int64_t offset);

 private:
  std::string name_;
  FILE* file_ = nullptr;
  bool owned_ = false;
  struct stat status_ {};
};

}  // namespace stream

#endif
