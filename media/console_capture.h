// What a library writes to the console (standard error) itself, past the
// FFmpeg libraries' log: x264 names a bad preset there before the libraries
// can say anything. While a capture lives, standard error goes to a file of
// its own; its lines are then the caller's to report, once, their way.
#ifndef LEVELWISE_MEDIA_CONSOLE_CAPTURE_H
#define LEVELWISE_MEDIA_CONSOLE_CAPTURE_H

#include <string>
#include <vector>

namespace media {

class ConsoleCapture {
 public:
  // Where standard error cannot be redirected, nothing is captured and the
  // lines reach the console as before.
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // Restores standard error and gives the lines written meanwhile, without
  // their line ends.
  std::vector<std::string> Lines();

 private:
  int saved_ = -1;
  int file_ = -1;
};

}  // namespace media

#endif
