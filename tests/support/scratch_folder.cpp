/*
 * Makes a unique folder under the system temporary directory with mkdtemp, and deletes it with all
 * it holds on destruction. Write, Read and Names work on files named inside it.
 */
#include "support/scratch_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "levelwise-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern then holds the made folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  root_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Errors are ignored so the destructor never throws.
  std::filesystem::remove_all(root_, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  // The unnamed stream is closed at the end of this statement, so a Read after Write sees the
  // bytes; a failed write is not reported.
  std::ofstream(Path(name), std::ios::binary) << bytes;
  return Path(name);
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ScratchFolder::Read(const std::string& name) const {
  // A file that cannot be opened reads as an empty string, not as an error.
  std::ifstream file(Path(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}
