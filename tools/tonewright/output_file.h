// The OUTPUT operand opened for writing. A regular file, or a new one, is
// written as a temporary file beside it and renamed over it at the end, so
// the file is never seen half-made and an interrupted run leaves an existing
// file as it was. Standard output, a pipe or a device is written directly.
// Either way only whole records count as written.
#ifndef LEVELWISE_TONEWRIGHT_OUTPUT_FILE_H
#define LEVELWISE_TONEWRIGHT_OUTPUT_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

class OutputFile {
 public:
  // Throws ToolError when the file cannot be created.
  explicit OutputFile(const std::string& operand);
  // Removes the temporary file unless Commit() has run.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& name() const { return name_; }
  // Writes one whole record (a header or a frame); throws ToolError when it
  // cannot, in which case the record does not count.
  void WriteRecord(const void* data, size_t size);
  // Makes the records written so far the output, cutting off any part of a
  // record that failed. Throws ToolError when that fails.
  void Commit();

 private:
  void OpenTemporary(const std::string& path);

  std::string name_;
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool owned_ = false;
  int64_t complete_bytes_ = 0;
};

#endif
