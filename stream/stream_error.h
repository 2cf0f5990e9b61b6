// A failure to read or write a stream: one line that names the file and says
// what is wrong, for the program to report as it stands.
#ifndef LEVELWISE_STREAM_STREAM_ERROR_H
#define LEVELWISE_STREAM_STREAM_ERROR_H

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace stream {

struct StreamError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "cannot open NAME: No such file or directory": a system call on a file
// failed, and errno says why.
inline StreamError SystemError(const std::string& what, const std::string& name) {
  const char* reason = std::strerror(errno);  // before any allocation can touch errno
  return StreamError("cannot " + what + " " + name + ": " + reason);
}

}  // namespace stream

#endif
