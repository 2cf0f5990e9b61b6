// The OUTPUT operand opened for writing. A regular file, or a new one, is
// written as a temporary file beside it and renamed over it at the end, so
// the file is never seen half-made and an interrupted run leaves an existing
// file as it was. Standard output, a pipe or a device is written directly.
// Either way only whole records count as written.
//
// Both are deliberate, not leftovers to simplify into a plain write. The
// rename is pinned by OutputFile.OnlyACommittedOutputReplacesTheFile, by
// OutputTarget.AnExistingFileIsReplacedWholeAndKeepsItsPermissions and by
// ErrorCases, which checks that a failed run leaves an existing OUTPUT as it
// was and no temporary file behind; the whole records by
// ErrorCases.BadInputIsNamedAndOnlyCompleteFramesAreWritten.
#ifndef LEVELWISE_STREAM_OUTPUT_FILE_H
#define LEVELWISE_STREAM_OUTPUT_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace stream {

class OutputFile {
 public:
  // Throws StreamError when the file cannot be created.
  explicit OutputFile(const std::string& operand);
  // Removes the temporary file unless Commit() has run.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& name() const { return name_; }
  // Writes one whole record (a header or a frame); throws StreamError when it
  // cannot, in which case the record does not count.
  void WriteRecord(const void* data, size_t size);
  // Makes the records written so far the output, cutting off any part of a
  // record that failed. Throws StreamError when that fails.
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

}  // namespace stream

#endif
