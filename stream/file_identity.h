// Whether two operands name one file, told by identity (device and inode)
// and never by name: links, /dev/stdin and /dev/stdout, /dev/fd/N and
// /proc/self/fd/N all lead to the file itself, and "-" is the standard
// stream it stands for.
#ifndef LEVELWISE_STREAM_FILE_IDENTITY_H
#define LEVELWISE_STREAM_FILE_IDENTITY_H

#include <sys/stat.h>

#include <optional>
#include <string>

namespace stream {

// The file `operand` names, with "-" standing for the descriptor
// `standard_fd`; nothing when there is none (yet).
std::optional<struct stat> FileStatus(const std::string& operand, int standard_fd);

// True when both are one file that two uses in a run cannot share: a regular
// file or a pipe. A device or a socket takes any number of readers and
// writers, so it is never one file here.
bool SameFile(const struct stat& a, const struct stat& b);

}  // namespace stream

#endif
