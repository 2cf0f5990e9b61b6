// The two kinds of failure the media library reports, each one line that
// names the file, the stream or the option concerned: a problem with the
// input, the output or what the libraries can do (a tool's exit status 1),
// and a mistake in what the caller asked for, such as an encoder option that
// does not exist (a command-line mistake, exit status 2).
#ifndef LEVELWISE_MEDIA_MEDIA_ERROR_H
#define LEVELWISE_MEDIA_MEDIA_ERROR_H

#include <stdexcept>

namespace media {

struct MediaError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace media

#endif
