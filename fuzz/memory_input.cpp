#include "memory_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace fuzz {

namespace {

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return;  // the reader has gone
    done += static_cast<size_t>(written);
  }
}

}  // namespace

MemoryInput::MemoryInput(const std::string& bytes, bool seekable) {
  if (seekable) {
    fd_ = memfd_create("fuzz-input", 0);
    if (fd_ < 0) throw std::runtime_error("memfd_create failed");
    WriteAll(fd_, bytes);
    lseek(fd_, 0, SEEK_SET);
  } else {
    // A reader that stops early closes its end: the writer then gets EPIPE,
    // not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
    fd_ = ends[0];
    writer_ = ends[1];
    feeder_ = std::thread([this, bytes] {
      WriteAll(writer_, bytes);
      close(writer_);
    });
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryInput::~MemoryInput() {
  close(fd_);
  if (feeder_.joinable()) feeder_.join();
}

}  // namespace fuzz
