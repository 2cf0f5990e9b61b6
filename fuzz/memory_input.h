// Fuzz bytes as an input file, the two ways a stream arrives: as a regular
// file that can seek (an anonymous memory file), or as a pipe that must be
// read once, fed by a thread of its own. Either is named by a path that a
// program opens as it would open INPUT.
#ifndef LEVELWISE_FUZZ_MEMORY_INPUT_H
#define LEVELWISE_FUZZ_MEMORY_INPUT_H

#include <string>
#include <thread>

namespace fuzz {

class MemoryInput {
 public:
  MemoryInput(const std::string& bytes, bool seekable);
  // Closes the input and waits for the feeding thread, which stops once the
  // reader has gone.
  ~MemoryInput();
  MemoryInput(const MemoryInput&) = delete;
  MemoryInput& operator=(const MemoryInput&) = delete;

  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;      // the memory file, or the pipe's read end
  int writer_ = -1;  // the pipe's write end, the feeding thread's
  std::string path_;
  std::thread feeder_;
};

}  // namespace fuzz

#endif
