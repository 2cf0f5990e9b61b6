// Memory follows the bytes that arrive: a header that announces a huge frame
// costs nothing unless the frame's bytes come, running out of memory is one
// line naming the frame, and frames whose rows lie past 2 GiB in memory are
// filled and written where they belong. Memory is checked through the
// process's peak and, outside AddressSanitizer (which reserves terabytes of
// address space for itself), an address-space limit set in the child.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "tool_run.h"

#if defined(__SANITIZE_ADDRESS__)
#define TONEWRIGHT_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TONEWRIGHT_TESTS_UNDER_ASAN 1
#endif
#endif

namespace {

#ifdef TONEWRIGHT_TESTS_UNDER_ASAN
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif

constexpr long kMiB = 1024 * 1024;

struct LimitedResult {
  int status = -1;
  std::string errors;
  long peak_mib = 0;
};

// The tool with `args`, standard input a pipe that carries `input`, standard
// output OUTPUT's file (or /dev/null), and at most `address_space` bytes of
// address space when given.
LimitedResult RunLimited(const ScratchFolder& folder, const std::string& input,
                         const std::vector<std::string>& args, std::optional<rlim_t> address_space,
                         const std::string& output = "/dev/null") {
  int in[2];
  EXPECT_EQ(pipe(in), 0);
  const std::string errors = folder.Path("errors.txt");
  const pid_t child = fork();
  if (child == 0) {
    if (address_space) {
      const rlimit limit{*address_space, *address_space};
      setrlimit(RLIMIT_AS, &limit);
    }
    dup2(in[0], STDIN_FILENO);
    close(in[0]);
    close(in[1]);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv = {const_cast<char*>(TONEWRIGHT_PATH)};
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(TONEWRIGHT_PATH, argv.data());
    _exit(127);
  }
  close(in[0]);
  // The inputs here fit a pipe's buffer. A tool that never reads them closes
  // the pipe, which must not end the test.
  signal(SIGPIPE, SIG_IGN);
  if (write(in[1], input.data(), input.size()) < 0) ADD_FAILURE() << "cannot feed the tool";
  close(in[1]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  LimitedResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.errors = folder.Read("errors.txt");
  result.peak_mib = usage.ru_maxrss / 1024;
  return result;
}

// A file of `size` bytes that takes no room on disk: zeros, but for what is
// written at the start.
std::string SparseFile(const ScratchFolder& folder, const std::string& name,
                       const std::string& start, off_t size) {
  const std::string path = folder.Write(name, start);
  EXPECT_EQ(truncate(path.c_str(), size), 0);
  return path;
}

struct TinyInputCase {
  const char* name;
  std::string input;
  std::vector<std::string> args;
  std::string message;
};

// Under the limit a whole-frame buffer for the announced size cannot even be
// reserved, so only a tool that allocates as the bytes come gets to say what
// is wrong with the input; the peak shows the same without the limit.
TEST(Memory, ATinyInputNeverBalloons) {
  const std::string huge_y4m = "YUV4MPEG2 W32768 H32768 F25:1 C420jpeg XCOLORRANGE=FULL\nFRAME\n";
  const std::vector<std::string> huge_bgra = {"--format", "bgra", "--size", "32768x32768"};
  std::vector<std::string> huge_bgra_ordered = huge_bgra;
  huge_bgra_ordered.insert(huge_bgra_ordered.end(), {"--order", "0"});
  const std::vector<TinyInputCase> cases = {
      {"YUV4MPEG2 frame of 1.6 GB, 3 bytes of it",
       huge_y4m + "abc",
       {},
       "standard input: truncated last frame: frame 0 has 3 of 1610612736 bytes; 0 frames "
       "written"},
      {"raw frame of 4.3 GB, 4 bytes of it", "abcd", huge_bgra,
       "standard input: the stream ends inside frame 0 (4 of 4294967296 bytes): a raw bgra "
       "stream must be a whole number of frames; 0 frames written"},
      {"raw frame of 4.3 GB, 4 bytes of it, with --order", "abcd", huge_bgra_ordered,
       "standard input: the stream ends inside frame 0 (4 of 4294967296 bytes): a raw bgra "
       "stream must be a whole number of frames"},
      {"YUV4MPEG2 frame of 1.6 GB, 3 bytes of it, with --order",
       huge_y4m + "abc",
       {"--order", "0"},
       "standard input: truncated last frame: frame 0 has 3 of 1610612736 bytes"},
  };
  for (const TinyInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const auto limit = kUnderAsan ? std::nullopt : std::optional<rlim_t>(512 * kMiB);
    const LimitedResult result = RunLimited(folder, c.input, c.args, limit);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "tonewright: " + c.message + "\n");
    EXPECT_LT(result.peak_mib, 256);
  }
}

// A regular file's size says whether a frame's bytes are there: a file that
// holds a frame gets its host frame at once, and one that is cut short is
// read as it comes, like a pipe.
TEST(Memory, AFileCutShortIsReadAsItComes) {
  ScratchFolder folder;
  const std::string path = folder.Write(
      "input.y4m", "YUV4MPEG2 W32768 H32768 F25:1 C420jpeg XCOLORRANGE=FULL\nFRAME\nabc");
  const auto limit = kUnderAsan ? std::nullopt : std::optional<rlim_t>(512 * kMiB);
  const LimitedResult result = RunLimited(folder, "", {path, "-"}, limit);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "tonewright: " + path +
                               ": truncated last frame: frame 0 has 3 of 1610612736 bytes; 0 "
                               "frames written\n");
  EXPECT_LT(result.peak_mib, 256);
}

struct OutOfMemoryCase {
  const char* name;
  bool output_exists;
  std::string ending;  // "{output}" stands for OUTPUT's path
};

// A frame of 1 GiB whose bytes are all there, under a limit of 512 MiB: one
// line naming the frame and its bytes, and OUTPUT treated as after any other
// failure during the run.
TEST(Memory, RunningOutOfMemoryNamesTheFrame) {
  if (kUnderAsan) GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
  const std::vector<OutOfMemoryCase> cases = {
      {"to a new file", false, "0 frames written"},
      {"over an existing file", true, "{output} left as it was"},
  };
  for (const OutOfMemoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string input = SparseFile(folder, "input.raw", "", off_t{1} << 30);
    const std::string output = folder.Path("output.raw");
    if (c.output_exists) folder.Write("output.raw", "precious");
    const LimitedResult result = RunLimited(
        folder, "", {"--format", "bgra", "--size", "16384x16384", input, output}, 512 * kMiB);
    EXPECT_EQ(result.status, 1);
    std::string ending = c.ending;
    if (c.output_exists) ending.replace(0, 8, output);
    EXPECT_EQ(result.errors,
              "tonewright: out of memory for a 16384x16384 frame, which takes 1073741824 bytes; " +
                  ending + "\n");
    EXPECT_TRUE(std::filesystem::exists(output)) << "the frames before the failure, none";
    EXPECT_EQ(folder.Read("output.raw"), c.output_exists ? "precious" : "");
  }
}

// What the system can give a new process without swapping, as /proc/meminfo
// says (MemAvailable), and within this process's address-space limit, which
// the tool inherits; nothing where neither says.
std::optional<long long> AvailableMemory() {
  std::optional<long long> available;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long long kib = 0;
  while (meminfo >> key >> kib) {
    meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    if (key == "MemAvailable:") available = kib * 1024;
  }
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const auto bytes = static_cast<long long>(limit.rlim_cur);
    available = available ? std::min(*available, bytes) : bytes;
  }
  return available;
}

// Raw rows are 128 KiB at this width, so the rows of the bottom half of the
// host frame lie past 2 GiB from its start: every row offset must be formed
// in 64 bits. The stand-in plug-in passes the frame through, so the output,
// read here from a pipe, must be the input, each marked row in its place.
TEST(LargeFrames, RowsPast2GiBLandWhereTheyBelong) {
  constexpr int kWidth = 32768;
  constexpr int kHeight = 16385;
  constexpr off_t kRow = off_t{kWidth} * 4;
  constexpr off_t kFrame = kRow * kHeight;
  // The tool holds the one frame, and a little besides.
  constexpr long long kNeeded = kFrame + 512 * kMiB;
  if (const std::optional<long long> available = AvailableMemory();
      available && *available < kNeeded) {
    GTEST_SKIP() << "a 2 GiB frame needs " << kNeeded / kMiB << " MiB of memory; "
                 << *available / kMiB << " MiB are available";
  }
  ScratchFolder folder;
  const std::string input = SparseFile(folder, "input.raw", "", kFrame);
  const std::vector<std::pair<off_t, std::string>> marks = {
      {0, "top row"}, {kRow * 8192 + 100, "middle row"}, {kFrame - kRow, "bottom row"}};
  const int fd = open(input.c_str(), O_WRONLY);
  for (const auto& [offset, text] : marks)
    EXPECT_EQ(pwrite(fd, text.data(), text.size(), offset), static_cast<ssize_t>(text.size()));
  close(fd);
  const std::string command = Tool() + " --plugin " + Quote(FAKE_PLUGIN_PATH) +
                              " --format bgra --size 32768x16385 " + Quote(input) + " 2>" +
                              Quote(folder.Path("errors.txt"));
  FILE* tool = popen(command.c_str(), "r");
  ASSERT_NE(tool, nullptr);
  std::vector<char> chunk(1 << 20);
  off_t at = 0;
  std::vector<std::string> found(marks.size());
  while (const size_t got = std::fread(chunk.data(), 1, chunk.size(), tool)) {
    for (size_t i = 0; i < marks.size(); ++i) {
      const off_t begin = std::max(at, marks[i].first);
      const off_t end =
          std::min<off_t>(at + static_cast<off_t>(got),
                          marks[i].first + static_cast<off_t>(marks[i].second.size()));
      if (begin < end)
        found[i].append(chunk.data() + (begin - at), static_cast<size_t>(end - begin));
    }
    at += static_cast<off_t>(got);
  }
  EXPECT_EQ(WEXITSTATUS(pclose(tool)), 0) << folder.Read("errors.txt");
  EXPECT_EQ(at, kFrame);
  for (size_t i = 0; i < marks.size(); ++i)
    EXPECT_EQ(found[i], marks[i].second);
}

}  // namespace
