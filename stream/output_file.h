// The OUTPUT operand opened for writing. A regular file, or a new one, is
// written as a file of its own in OUTPUT's folder and given OUTPUT's name at
// the end, so the file is never seen half-made:
// - a run that succeeds replaces OUTPUT with it (Commit);
// - a run that fails (Abandon) leaves an existing OUTPUT as it was and
//   discards what it wrote, or, when OUTPUT did not exist, keeps the whole
//   records written so far under OUTPUT's name, but only while nothing has
//   that name: a file another program made there meanwhile is never
//   replaced by a failed run (KeepPartial::No keeps nothing at all);
// - an existing file the user may not write, or whose owner the new file
//   could not keep, is refused when OUTPUT is opened; a replaced file keeps
//   its mode;
// - Ctrl-C, termination or kill -9 leave an existing OUTPUT as it was and no
//   file behind.
// On Linux the file has no name until the end (O_TMPFILE), so nothing is
// left even after kill -9. Where the system or the file system cannot make
// such files, it is a hidden temporary file beside OUTPUT, removed on Ctrl-C
// or termination. Standard output, a pipe or a device is written directly.
// Either way only whole records count as written.
//
// Pinned by OutputFile.CommitAndAbandonLeaveWhatTheyPromise, by OutputTarget
// and by ErrorCases, which check each kind of failure against an existing
// and a new OUTPUT.
#ifndef LEVELWISE_STREAM_OUTPUT_FILE_H
#define LEVELWISE_STREAM_OUTPUT_FILE_H

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "stream/scatter_io.h"

namespace stream {

class OutputFile {
 public:
  // How a file OUTPUT is made before it takes its name: with no name where
  // the system can, else as a hidden temporary file; or as the temporary file
  // from the start.
  enum class Staging { Unnamed, Named };
  // Whether a failed run keeps the whole records written so far in a new
  // file (Yes), or keeps nothing, for a file that is of no use unless
  // complete, such as a video container finished only at its end (No).
  enum class KeepPartial { Yes, No };
  // What Abandon left under OUTPUT's name.
  enum class Left {
    AsItWas,   // the existing file, untouched
    Partial,   // the whole records written, in a new file
    Nothing,   // no file: KeepPartial::No
    Appeared,  // a file another program made during the run, untouched
    Written,   // standard output, a pipe or a device had the records
  };

  // Throws StreamError when the file cannot be created, or is an existing
  // one that may not be replaced.
  explicit OutputFile(const std::string& operand, Staging staging = Staging::Unnamed,
                      KeepPartial keep = KeepPartial::Yes);
  // Discards the file made unless Commit() or Abandon() gave it its name.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& name() const { return name_; }
  // True when OUTPUT is an existing file that only a successful run replaces.
  bool replaces_existing() const { return staged_ && existed_; }

  // Writes one whole record (a header or a frame); throws StreamError when it
  // cannot, in which case the record does not count.
  void WriteRecord(const void* data, size_t size);
  // One record whose bytes are `pieces`, one after another.
  void WriteRecord(std::span<const ConstByteSpan> pieces);
  // A pipe's buffer made to hold up to `bytes` (stream::WidenPipe).
  void WidenPipe(size_t bytes) { stream::WidenPipe(fd_, bytes); }
  // The descriptor the file is written on, for a writer that writes and
  // seeks by itself (open for reading too where the file is staged). Bytes
  // written through it count as complete only on Commit: once it has been
  // asked for, Abandon keeps nothing of a new file, and Commit keeps the file
  // as it stands rather than cut it to the records written.
  int descriptor() const {
    written_directly_ = true;
    return fd_;
  }

  // The run succeeded: the records written become OUTPUT, cutting off any
  // part of a record that failed. Throws StreamError when that fails.
  void Commit();
  // The run failed: see the rules above. Throws StreamError when keeping the
  // whole records fails.
  Left Abandon();

 private:
  void Stage(Staging staging, mode_t mode);
  void OpenNamed(mode_t mode);
  [[noreturn]] void CannotCreate() const;
  void RefuseClosedStream(const struct stat& existing) const;
  void RefuseUnwritable() const;
  void KeepOwner(const struct stat& existing);
  void Publish();
  Left KeepWithoutReplacing();
  bool LinkWithoutReplacing();
  void NameAndReplace();
  void Discard();

  std::string name_;
  std::string path_;    // the file that takes the records, links followed
  std::string folder_;  // where that file is
  std::string temporary_;
  int fd_ = -1;
  bool owned_ = false;
  bool staged_ = false;   // a file of its own is being written, not yet named
  bool unnamed_ = false;  // and it has no name at all
  bool existed_ = false;
  KeepPartial keep_ = KeepPartial::Yes;
  mutable bool written_directly_ = false;  // through descriptor()
  int64_t complete_bytes_ = 0;
};

}  // namespace stream

#endif
