#include "stream/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace stream {

namespace {

struct Placeholder {
  bool taken = false;
  struct stat status {};
};

Placeholder placeholders[3];

const char* const kStreamNames[3] = {"standard input", "standard output", "standard error"};

// The read end of a new pipe whose write end is closed: reading it ends at
// once, writing it fails, and its identity is its own.
void Occupy(int fd) {
  int ends[2];
  if (pipe(ends) != 0) return;
  if (ends[0] != fd) {
    dup2(ends[0], fd);
    close(ends[0]);
  }
  if (ends[1] != fd) close(ends[1]);
  placeholders[fd].taken = fstat(fd, &placeholders[fd].status) == 0;
}

}  // namespace

void OccupyClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) Occupy(fd);
  }
}

std::optional<std::string> ClosedStandardStream(const struct stat& status) {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    const Placeholder& placeholder = placeholders[fd];
    if (placeholder.taken && placeholder.status.st_dev == status.st_dev &&
        placeholder.status.st_ino == status.st_ino) {
      return kStreamNames[fd];
    }
  }
  return std::nullopt;
}

}  // namespace stream
