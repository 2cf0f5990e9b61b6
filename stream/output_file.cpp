#include "stream/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "stream/standard_streams.h"
#include "stream/stream_error.h"
#include "stream/unnamed_file.h"

namespace stream {

namespace {

// The temporary files' paths, for the signal handler to remove on Ctrl-C or
// termination: a slot for each output a run may have open at once (the
// frames, a report, a plot). Fixed storage: a handler may not allocate. A slot
// is in use while its first byte is not 0, which is written last.
char pending_temporaries[4][4096];

extern "C" void RemoveTemporariesAndDie(int signal_number) {
  for (const char* path : pending_temporaries) {
    if (path[0] != '\0') unlink(path);
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void WatchTemporary(const std::string& path) {
  if (path.empty() || path.size() >= sizeof(pending_temporaries[0])) return;
  for (char* slot : pending_temporaries) {
    if (slot[0] != '\0') continue;
    std::memcpy(slot + 1, path.c_str() + 1, path.size());
    slot[0] = path[0];
    break;
  }
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored on purpose (nohup, a background job) stays ignored.
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    std::signal(signal_number, RemoveTemporariesAndDie);
  }
}

void ForgetTemporary(const std::string& path) {
  for (char* slot : pending_temporaries) {
    if (slot[0] != '\0' && path == slot) slot[0] = '\0';
  }
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside the file, in the same folder so that the rename stays
// within one file system.
std::string TemporaryName(const std::string& path, const std::string& tail) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + base + ".tonewright-" + tail;
}

// The file a path names once symbolic links are followed, dangling ones
// included, so that the rename replaces the link's target and not the link
// itself, as writing through the link would.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    std::string target(static_cast<size_t>(link.st_size) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return path;
    target.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    const bool relative = target.front() != '/' && slash != std::string::npos;
    path = relative ? path.substr(0, slash + 1) + target : target;
  }
  return path;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& operand, Staging staging, KeepPartial keep)
    : keep_(keep) {
  if (operand == "-") {
    name_ = "standard output";
    fd_ = STDOUT_FILENO;
    return;
  }
  name_ = operand;
  owned_ = true;
  struct stat existing {};
  existed_ = stat(operand.c_str(), &existing) == 0;
  // A link loop, a folder that cannot be searched and the like: the name
  // cannot be written, and must not be replaced behind the user's back.
  if (!existed_ && errno != ENOENT) throw SystemError("write", name_);
  if (existed_) RefuseClosedStream(existing);
  if (existed_ && S_ISDIR(existing.st_mode)) {
    throw StreamError("cannot write " + name_ + ": it is a directory");
  }
  if (existed_ && !S_ISREG(existing.st_mode)) {
    fd_ = open(operand.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) throw SystemError("open", name_);
    return;
  }
  path_ = FollowLinks(operand);
  folder_ = FolderOf(path_);
  if (existed_) RefuseUnwritable();
  Stage(staging, existed_ ? existing.st_mode & 07777 : NewFileMode());
  if (existed_) KeepOwner(existing);
}

// A name for a standard stream the caller closed would reach the pipe that
// holds its place: the frames would go nowhere.
void OutputFile::RefuseClosedStream(const struct stat& existing) const {
  if (const auto stream = ClosedStandardStream(existing)) {
    throw StreamError("cannot write " + name_ + ": " + *stream + " is closed");
  }
}

// Replacing goes through the folder, which the file's own permissions do not
// guard: a file the user could not write in place is not replaced either.
void OutputFile::RefuseUnwritable() const {
  if (faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
    throw SystemError("replace", name_);
  }
}

// The new file is made by this user; it takes the old one's owner and group
// where the system allows (root), and a file whose owner it cannot take is
// not replaced; a group the user is not in may be lost. The mode is set
// afterwards, as a change of owner clears the set-user-ID bits.
void OutputFile::KeepOwner(const struct stat& existing) {
  if (fchown(fd_, existing.st_uid, existing.st_gid) != 0 && existing.st_uid != geteuid()) {
    Discard();
    close(fd_);
    fd_ = -1;
    throw StreamError("cannot replace " + name_ + ": it belongs to another user");
  }
  fchmod(fd_, existing.st_mode & 07777);
}

void OutputFile::Stage(Staging staging, mode_t mode) {
  staged_ = true;
  if (staging == Staging::Unnamed) {
    fd_ = OpenUnnamedFile(folder_, mode);
    if (fd_ >= 0) {
      unnamed_ = true;
      return;
    }
    if (errno != EOPNOTSUPP) CannotCreate();
  }
  OpenNamed(mode);
}

void OutputFile::OpenNamed(mode_t mode) {
  std::string pattern = TemporaryName(path_, "XXXXXX");
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) CannotCreate();
  temporary_ = pattern;
  WatchTemporary(temporary_);
  fchmod(fd_, mode);
}

// Replacing a file means making a new one beside it; when the folder allows
// no new file, the message says so rather than blame the file.
void OutputFile::CannotCreate() const {
  if (!existed_) throw SystemError("create", name_);
  const char* reason = std::strerror(errno);
  throw StreamError("cannot replace " + name_ + ": no new file can be made in its folder " +
                    folder_ + ": " + reason);
}

OutputFile::~OutputFile() {
  if (staged_) Discard();
  if (owned_ && fd_ >= 0) close(fd_);
}

void OutputFile::WriteRecord(const void* data, size_t size) {
  const ConstByteSpan bytes(static_cast<const uint8_t*>(data), size);
  WriteRecord(std::span<const ConstByteSpan>(&bytes, 1));
}

void OutputFile::WriteRecord(std::span<const ConstByteSpan> pieces) {
  const Transfer written = WritePieces(fd_, pieces);
  if (written.error != 0) {
    errno = written.error;
    throw SystemError("write", name_);
  }
  complete_bytes_ += static_cast<int64_t>(written.bytes);
}

void OutputFile::Commit() {
  if (staged_) Publish();
}

OutputFile::Left OutputFile::Abandon() {
  if (!staged_) return Left::Written;
  if (existed_) {
    Discard();
    return Left::AsItWas;
  }
  if (keep_ == KeepPartial::No || written_directly_) {
    Discard();
    return Left::Nothing;
  }
  return KeepWithoutReplacing();
}

// A failed run found no file under OUTPUT's name; it keeps its whole records
// there only while that is still so. A file made there since, perhaps by a
// run that succeeded, is another program's and stays.
OutputFile::Left OutputFile::KeepWithoutReplacing() {
  if (ftruncate(fd_, static_cast<off_t>(complete_bytes_)) != 0) throw SystemError("finish", name_);
  const bool linked = LinkWithoutReplacing();
  Discard();
  return linked ? Left::Partial : Left::Appeared;
}

// Links never replace: the name is taken only if nothing has it. A file
// system without hard links may still rename without replacing.
bool OutputFile::LinkWithoutReplacing() {
  int result = unnamed_ ? NameUnnamedFile(fd_, path_) : link(temporary_.c_str(), path_.c_str());
  if (result != 0 && !unnamed_ && (errno == EPERM || errno == EOPNOTSUPP)) {
    result = renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE);
  }
  if (result == 0) return true;
  if (errno == EEXIST) return false;
  throw SystemError("finish", name_);
}

void OutputFile::Publish() {
  if (!written_directly_ && ftruncate(fd_, static_cast<off_t>(complete_bytes_)) != 0) {
    throw SystemError("finish", name_);
  }
  if (!unnamed_) {
    if (rename(temporary_.c_str(), path_.c_str()) != 0) throw SystemError("finish", name_);
    ForgetTemporary(temporary_);
  } else if (existed_ || NameUnnamedFile(fd_, path_) != 0) {
    if (!existed_ && errno != EEXIST) throw SystemError("finish", name_);
    NameAndReplace();
  }
  staged_ = false;
}

// An unnamed file replaces an existing one by taking a temporary name beside
// it, then renaming over it: OUTPUT is the old file or the new one at every
// moment.
void OutputFile::NameAndReplace() {
  std::string temporary;
  for (int attempt = 0;; ++attempt) {
    temporary = TemporaryName(path_, std::to_string(getpid()) + "-" + std::to_string(attempt));
    if (NameUnnamedFile(fd_, temporary) == 0) break;
    if (errno != EEXIST || attempt == 100) throw SystemError("finish", name_);
  }
  WatchTemporary(temporary);
  if (rename(temporary.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    ForgetTemporary(temporary);
    errno = error;
    throw SystemError("finish", name_);
  }
  ForgetTemporary(temporary);
}

void OutputFile::Discard() {
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    ForgetTemporary(temporary_);
    temporary_.clear();
  }
  staged_ = false;
}

}  // namespace stream
