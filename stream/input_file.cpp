/*
 * Wraps the input descriptor with a 64 KiB buffer, whose unread bytes lie between begin_ and end_.
 * Header lines come through ReadLine and Refill into that buffer. Bulk reads first Drain what is
 * buffered into the caller's pieces, then read the rest straight from the descriptor, resuming
 * just past the drained bytes. Tell subtracts the buffered bytes from the descriptor position and
 * Seek empties the buffer, so the logical position stays right across both kinds of read.
 */
#include "stream/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "stream/stream_error.h"

namespace stream {

namespace {

// Enough for any header line in one read, and small beside a frame.
constexpr size_t kBufferBytes = 64 * 1024;

}  // namespace

InputFile::InputFile(const std::string& operand) : buffer_(new uint8_t[kBufferBytes]) {
  if (operand == "-") {
    name_ = "standard input";
    fd_ = STDIN_FILENO;
  } else {
    name_ = operand;
    fd_ = open(operand.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a named file is owned and closed by the destructor; standard input is left open.
    if (fd_ < 0) throw SystemError("open", name_);
    owned_ = true;
  }
  // The status is taken once, so size() reports the size at open time.
  if (fstat(fd_, &status_) != 0) throw SystemError("examine", name_);
  if (S_ISDIR(status_.st_mode)) throw StreamError("cannot read " + name_ + ": it is a directory");
}

InputFile::~InputFile() {
  if (owned_) close(fd_);
}

std::optional<int64_t> InputFile::size() const {
  if (!seekable()) return std::nullopt;
  return static_cast<int64_t>(status_.st_size);
}

std::optional<int64_t> InputFile::Remaining() const {
  if (!seekable()) return std::nullopt;
  // Clamped at zero, so a read position past the recorded size gives 0.
  return std::max<int64_t>(0, *size() - Tell());
}

bool InputFile::Refill() {
  while (true) {
    const ssize_t got = read(fd_, buffer_.get(), kBufferBytes);
    // A read interrupted by a signal is retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw SystemError("read", name_);
    begin_ = 0;
    end_ = static_cast<size_t>(got);
    // The buffer is reset either way; a read of 0 bytes means end of input.
    return got > 0;
  }
}

size_t InputFile::Drain(std::span<const ByteSpan> pieces, size_t skip) {
  size_t drained = 0;
  for (const ByteSpan& piece : pieces) {
    // skip counts bytes of the pieces already filled: with pieces of 4 and 8 bytes and skip 6, the
    // first is passed over and the second is filled from its byte 2.
    if (Buffered() == 0) break;
    if (skip >= piece.size()) {
      skip -= piece.size();
      continue;
    }
    const size_t count = std::min(piece.size() - skip, Buffered());
    std::memcpy(piece.data() + skip, buffer_.get() + begin_, count);
    begin_ += count;
    drained += count;
    skip = 0;
  }
  return drained;
}

size_t InputFile::Read(void* buffer, size_t count) {
  const ByteSpan piece(static_cast<uint8_t*>(buffer), count);
  return Read(std::span<const ByteSpan>(&piece, 1));
}

size_t InputFile::Read(std::span<const ByteSpan> pieces, size_t skip) {
  const size_t drained = Drain(pieces, skip);
  // Resuming at skip plus drained puts the descriptor's bytes right after those taken from the
  // buffer.
  const Transfer rest = ReadPieces(fd_, pieces, skip + drained);
  if (rest.error != 0) {
    errno = rest.error;
    throw SystemError("read", name_);
  }
  return drained + rest.bytes;
}

size_t InputFile::ReadAt(int64_t offset, std::span<const ByteSpan> pieces) {
  // Bypasses the buffer and reads at the given offset, whatever bytes are still buffered.
  const Transfer read = ReadPieces(fd_, pieces, 0, offset);
  if (read.error != 0) {
    errno = read.error;
    throw SystemError("read", name_);
  }
  return read.bytes;
}

std::optional<InputFile::LineEnd> InputFile::ReadLine(size_t limit, std::string& text) {
  text.clear();
  while (text.size() < limit) {
    if (Buffered() == 0 && !Refill()) {
      // Nothing read at the end gives nullopt; a last line without a newline gives EndOfInput.
      if (text.empty()) return std::nullopt;
      return LineEnd::EndOfInput;
    }
    const char* start = reinterpret_cast<const char*>(buffer_.get() + begin_);
    // The scan is capped by what the limit leaves: with limit 10 and 4 bytes already held, at most
    // 6 are scanned, and a line reaching the limit without a newline returns TooLong.
    const size_t scan = std::min(Buffered(), limit - text.size());
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', scan));
    if (newline) {
      text.append(start, newline);
      // The extra 1 consumes the newline without appending it.
      begin_ += static_cast<size_t>(newline - start) + 1;
      return LineEnd::Newline;
    }
    text.append(start, scan);
    begin_ += scan;
  }
  return LineEnd::TooLong;
}

bool InputFile::AtEnd() {
  return Buffered() == 0 && !Refill();
}

int64_t InputFile::Tell() const {
  // The descriptor is past the buffered bytes: at position 65536 with 100 unread, Tell gives
  // 65436.
  return static_cast<int64_t>(lseek(fd_, 0, SEEK_CUR)) - static_cast<int64_t>(Buffered());
}

void InputFile::Seek(int64_t offset) {
  if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) throw SystemError("seek in", name_);
  // The buffered bytes belonged to the old position, so they are dropped.
  begin_ = end_ = 0;
}

}  // namespace stream
