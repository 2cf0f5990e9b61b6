// A fresh folder for a test that works on files, removed afterwards, with
// file helpers. Host-free, for the stream library's tests and the tool's.
#ifndef LEVELWISE_TESTS_SCRATCH_FOLDER_H
#define LEVELWISE_TESTS_SCRATCH_FOLDER_H

#include <filesystem>
#include <string>
#include <vector>

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  // The names of the files in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path root_;
};

#endif
