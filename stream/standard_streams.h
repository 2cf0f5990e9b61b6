// Standard streams the caller closed (`>&-`, `<&-`). Each is taken by a pipe
// of its own, open for reading only, before any file is opened: no file the
// program opens can then land on descriptor 1 and receive the output,
// writing to a closed standard output fails plainly, and a name that leads
// to the stream (/dev/stdout, /dev/fd/1, /proc/self/fd/1, a link to one of
// them) is told apart from every other file by that pipe's identity.
#ifndef LEVELWISE_STREAM_STANDARD_STREAMS_H
#define LEVELWISE_STREAM_STANDARD_STREAMS_H

#include <sys/stat.h>

#include <optional>
#include <string>

namespace stream {

// Takes descriptors 0, 1 and 2 that are closed; call once, first thing.
void OccupyClosedStandardStreams();

// "standard output" and the like when `status` (from stat or fstat) is that
// of a standard stream the caller closed.
std::optional<std::string> ClosedStandardStream(const struct stat& status);

}  // namespace stream

#endif
