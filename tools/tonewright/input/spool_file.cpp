/*
 * Keeps bytes in a scratch file opened in TMPDIR, or in /tmp where TMPDIR is unset or empty. Bytes
 * are appended at the tracked end and read back at any offset. Every failure throws ToolError with
 * errno's text and the folder.
 */
#include "input/spool_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "shared/tool_error.h"
#include "stream/unnamed_file.h"

namespace tonewright {

namespace {

// Where users expect bulky temporary data to go.
std::string SpoolFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

}  // namespace

SpoolFile::SpoolFile() : folder_(SpoolFolder()) {
  fd_ = stream::OpenScratchFile(folder_);
  if (fd_ < 0) Fail("create");
}

SpoolFile::~SpoolFile() {
  if (fd_ >= 0) close(fd_);
}

void SpoolFile::Fail(const std::string& what) const {
  const char* reason = std::strerror(errno);
  throw ToolError("cannot " + what + " the spool file for the input in " + folder_ + ": " + reason);
}

void SpoolFile::Append(stream::ConstByteSpan bytes) {
  const stream::Transfer written =
      stream::WritePieces(fd_, std::span<const stream::ConstByteSpan>(&bytes, 1), size_);
  // WritePieces reports its error code instead of setting errno, so it is copied into errno for
  // Fail's strerror to describe it.
  if (written.error != 0) {
    errno = written.error;
    Fail("write");
  }
  // size_ is both the next write offset and the offset a caller records for a frame before
  // appending its bytes.
  size_ += static_cast<int64_t>(bytes.size());
}

void SpoolFile::ReadAt(int64_t offset, std::span<const stream::ByteSpan> pieces) const {
  const stream::Transfer read = stream::ReadPieces(fd_, pieces, 0, offset);
  // A read that ends early without an error means the file held fewer bytes than asked for, and it
  // is reported as EIO.
  if (read.error != 0 || read.bytes < stream::TotalSize(pieces)) {
    errno = read.error != 0 ? read.error : EIO;
    Fail("read");
  }
}

}  // namespace tonewright
