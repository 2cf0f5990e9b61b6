// Files that have no name in any folder: made with O_TMPFILE on Linux, they
// vanish with their last descriptor however the process ends, kill -9 and
// the out-of-memory killer included, and one can still be given a name when
// its contents are complete.
#ifndef LEVELWISE_STREAM_UNNAMED_FILE_H
#define LEVELWISE_STREAM_UNNAMED_FILE_H

#include <sys/types.h>

#include <string>

namespace stream {

// A new file in `folder` with no name, open for reading and writing, or -1
// with errno set. errno is EOPNOTSUPP where the system or the folder's file
// system makes no such files, or where the file could never be given a name
// (no /proc).
int OpenUnnamedFile(const std::string& folder, mode_t mode);

// Gives the file open on `fd`, made by OpenUnnamedFile, the name `path`;
// -1 with errno set when it cannot (EEXIST when `path` exists).
int NameUnnamedFile(int fd, const std::string& path);

// Scratch space in `folder` that nobody else sees: an unnamed file, or where
// there is none, a file removed from the folder as soon as it is made.
// -1 with errno set when neither can be made.
int OpenScratchFile(const std::string& folder);

}  // namespace stream

#endif
