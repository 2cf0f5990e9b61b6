#include "stream/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "stream/stream_error.h"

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

// Where the temporary goes: beside the file, so the rename stays within one
// file system, and hidden.
std::string TemporaryPattern(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + base + ".tonewright-XXXXXX";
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

mode_t NewFileMode(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& operand) {
  if (operand == "-") {
    name_ = "standard output";
    fd_ = STDOUT_FILENO;
    return;
  }
  name_ = operand;
  owned_ = true;
  struct stat existing {};
  const bool exists = stat(operand.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    throw StreamError("cannot write " + name_ + ": it is a directory");
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = open(operand.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) throw SystemError("open", name_);
    return;
  }
  path_ = FollowLinks(operand);
  OpenTemporary(path_);
}

void OutputFile::OpenTemporary(const std::string& path) {
  std::string pattern = TemporaryPattern(path);
  const mode_t mode = NewFileMode(path);
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) throw SystemError("create", name_);
  temporary_ = pattern;
  WatchTemporary(temporary_);
  fchmod(fd_, mode);
}

OutputFile::~OutputFile() {
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    ForgetTemporary(temporary_);
  }
  if (owned_ && fd_ >= 0) close(fd_);
}

void OutputFile::WriteRecord(const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t wrote = write(fd_, bytes + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) throw SystemError("write", name_);
    done += static_cast<size_t>(wrote);
  }
  complete_bytes_ += static_cast<int64_t>(size);
}

void OutputFile::Commit() {
  if (temporary_.empty()) return;
  if (ftruncate(fd_, static_cast<off_t>(complete_bytes_)) != 0 ||
      rename(temporary_.c_str(), path_.c_str()) != 0) {
    throw SystemError("finish", name_);
  }
  ForgetTemporary(temporary_);
  temporary_.clear();
}

}  // namespace stream
