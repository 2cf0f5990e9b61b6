// An unnamed file in $TMPDIR (or /tmp) that keeps what a pipe delivered, for
// frames to be read back in any order.
#ifndef LEVELWISE_TONEWRIGHT_INPUT_SPOOL_FILE_H
#define LEVELWISE_TONEWRIGHT_INPUT_SPOOL_FILE_H

#include <cstdint>
#include <span>
#include <string>

#include "stream/scatter_io.h"

namespace tonewright {

class SpoolFile {
 public:
  // Throws ToolError naming the spool's folder.
  SpoolFile();
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Appends; throws ToolError naming the spool's folder.
  void Append(stream::ConstByteSpan bytes);
  int64_t size() const { return size_; }
  void ReadAt(int64_t offset, std::span<const stream::ByteSpan> pieces) const;

 private:
  [[noreturn]] void Fail(const std::string& what) const;

  std::string folder_;
  int fd_ = -1;
  int64_t size_ = 0;
};

}  // namespace tonewright

#endif
