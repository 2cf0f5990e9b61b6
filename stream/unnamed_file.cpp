#include "stream/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace stream {

int OpenUnnamedFile(const std::string& folder, mode_t mode) {
#ifdef O_TMPFILE
  // The name is given through /proc/self/fd; without /proc only a process
  // allowed to link any open file could give one.
  if (access("/proc/self/fd", F_OK) == 0) {
    const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    // Kernels and file systems without O_TMPFILE answer in one of these ways.
    if (fd < 0 && (errno == EISDIR || errno == EINVAL || errno == EOPNOTSUPP)) errno = EOPNOTSUPP;
    return fd;
  }
#else
  (void)folder;
  (void)mode;
#endif
  errno = EOPNOTSUPP;
  return -1;
}

int NameUnnamedFile(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
#ifdef AT_EMPTY_PATH
  const int error = errno;
  if (error != EEXIST && linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  errno = error;
#endif
  return -1;
}

int OpenScratchFile(const std::string& folder) {
  const int fd = OpenUnnamedFile(folder, 0600);
  if (fd >= 0 || errno != EOPNOTSUPP) return fd;
  std::string path = folder + "/tonewright-spool-XXXXXX";
  const int named = mkostemp(path.data(), O_CLOEXEC);
  if (named >= 0) unlink(path.c_str());
  return named;
}

}  // namespace stream
