// Memory does not grow with the length of a clip: a pass-through of 30
// seconds of video and sound peaks where one of 4 seconds does, so nothing
// (frames, packets waiting for the muxer, other streams' packets waiting
// for the video) piles up over a run. Each run is the pass-through program
// in a process of its own, whose peak resident size the kernel reports.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "media_clips.h"

#if defined(__SANITIZE_ADDRESS__)
#define MEDIA_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEDIA_TESTS_UNDER_ASAN 1
#endif
#endif

namespace {

#ifdef MEDIA_TESTS_UNDER_ASAN
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif

// The pass-through program's peak resident size in KiB for one run.
long PeakKib(const std::string& input, const std::string& output) {
  const pid_t child = fork();
  if (child == 0) {
    execl(MEDIA_PASSTHROUGH_PATH, MEDIA_PASSTHROUGH_PATH, "--video-codec", "mpeg4",
          "--video-option", "b=2M", input.c_str(), output.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

TEST(Memory, PeakDoesNotGrowWithTheClip) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  if (kUnderAsan) GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
  ScratchFolder folder;
  const std::string source =
      "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine "
      "-c:v mpeg4 -q:v 2 -c:a aac -t ";
  Ffmpeg(source + "4 " + Quote(folder.Path("short.mkv")));
  Ffmpeg(source + "30 " + Quote(folder.Path("long.mkv")));

  const long short_peak = PeakKib(folder.Path("short.mkv"), folder.Path("short-out.mkv"));
  const long long_peak = PeakKib(folder.Path("long.mkv"), folder.Path("long-out.mkv"));
  ASSERT_GT(short_peak, 0);
  ASSERT_GT(long_peak, 0);
  // 750 frames of 115 KB each, or even their packets of some 9 KB, would
  // add more than this; from run to run the peak moves by a few hundred KiB.
  EXPECT_LT(long_peak, short_peak + 4 * 1024) << short_peak << " KiB for 4 s";
  EXPECT_EQ(PacketHashes(folder.Path("long-out.mkv"), "a"),
            PacketHashes(folder.Path("long.mkv"), "a"));
}

}  // namespace
