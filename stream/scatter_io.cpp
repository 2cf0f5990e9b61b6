#include "stream/scatter_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>

namespace stream {

namespace {

// The most pieces one call takes.
constexpr int kBatch = IOV_MAX < 1024 ? IOV_MAX : 1024;

// Where in a list of pieces the next byte goes or comes from.
template <typename Byte>
struct Cursor {
  std::span<const std::span<Byte>> pieces;
  size_t index = 0;
  size_t within = 0;

  void Advance(size_t bytes) {
    while (index < pieces.size()) {
      const size_t left = pieces[index].size() - within;
      if (bytes < left) {
        within += bytes;
        return;
      }
      bytes -= left;
      ++index;
      within = 0;
    }
  }

  // The next batch of pieces as iovecs; 0 when all are done.
  int Batch(iovec* batch) const {
    int count = 0;
    for (size_t i = index; i < pieces.size() && count < kBatch; ++i) {
      const size_t skip = i == index ? within : 0;
      if (pieces[i].size() == skip) continue;
      // readv and writev share the one iovec type, whose base is never const.
      batch[count++] = {const_cast<uint8_t*>(pieces[i].data() + skip), pieces[i].size() - skip};
    }
    return count;
  }
};

// `call(batch, count, done)` moves one batch and returns what the system call
// returned.
template <typename Byte, typename Call>
Transfer Move(std::span<const std::span<Byte>> pieces, size_t skip, Call call) {
  Cursor<Byte> cursor{pieces};
  cursor.Advance(skip);
  Transfer done;
  iovec batch[kBatch];
  while (const int count = cursor.Batch(batch)) {
    const ssize_t moved = call(batch, count, done.bytes);
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0) {
      done.error = errno;
      break;
    }
    if (moved == 0) break;
    done.bytes += static_cast<size_t>(moved);
    cursor.Advance(static_cast<size_t>(moved));
  }
  return done;
}

}  // namespace

Transfer ReadPieces(int fd, std::span<const ByteSpan> pieces, size_t skip,
                    std::optional<int64_t> offset) {
  return Move(pieces, skip, [&](const iovec* batch, int count, size_t done) {
    return offset ? preadv(fd, batch, count, static_cast<off_t>(*offset + done))
                  : readv(fd, batch, count);
  });
}

Transfer WritePieces(int fd, std::span<const ConstByteSpan> pieces, std::optional<int64_t> offset) {
  Transfer done = Move(pieces, 0, [&](const iovec* batch, int count, size_t written) {
    return offset ? pwritev(fd, batch, count, static_cast<off_t>(*offset + written))
                  : writev(fd, batch, count);
  });
  if (done.error == 0 && done.bytes < TotalSize(pieces)) done.error = EIO;
  return done;
}

void WidenPipe(int fd, size_t bytes) {
#ifdef F_SETPIPE_SZ
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
  // Beyond this size only a privileged process may go.
  size_t largest = 1024 * 1024;
  std::ifstream("/proc/sys/fs/pipe-max-size") >> largest;
  const size_t wanted = std::min(bytes, largest);
  if (wanted > static_cast<size_t>(fcntl(fd, F_GETPIPE_SZ))) {
    fcntl(fd, F_SETPIPE_SZ, static_cast<int>(wanted));
  }
#else
  (void)fd;
  (void)bytes;
#endif
}

}  // namespace stream
