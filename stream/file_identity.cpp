/*
 * Finds a file's status by path, or by descriptor for "-", and compares two statuses by device and
 * inode, counting a character device or socket as never one file.
 */
#include "stream/file_identity.h"

#include <unistd.h>

namespace stream {

std::optional<struct stat> FileStatus(const std::string& operand, int standard_fd) {
  struct stat status {};
  const int found = operand == "-" ? fstat(standard_fd, &status) : stat(operand.c_str(), &status);
  if (found != 0) return std::nullopt;
  return status;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  const bool shared = S_ISCHR(a.st_mode) || S_ISSOCK(a.st_mode);
  return !shared && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace stream
