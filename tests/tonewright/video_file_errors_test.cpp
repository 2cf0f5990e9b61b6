// What cannot be read or written is one line and exit status 1 (2 for an
// encoder option that does not exist), and leaves no OUTPUT behind, or an
// existing one as it was: an encoded file is of use only whole. kill -9 in
// the middle of a run leaves nothing either.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tool_run.h"
#include "video_clips.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ under AddressSanitizer; Clang reports it through __has_feature,
// tested only where __has_feature exists so the #if still parses elsewhere.
#define VIDEO_FILE_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIDEO_FILE_TESTS_UNDER_ASAN 1
#endif
#endif

namespace {

#ifdef VIDEO_FILE_TESTS_UNDER_ASAN
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif

// Its text differs from anything the tool writes, so reading it back unchanged shows a failed run
// left an existing OUTPUT alone.
const std::string kPrecious = "an existing file that a failed run must leave as it was";

// One failing run: the command line is args, then INPUT, then OUTPUT, and the run must exit with
// status and print a single line containing says.
struct BadCase {
  const char* name;
  // Makes INPUT in the folder from the clip of video and sound, clip.mkv.
  std::function<std::string(const ScratchFolder&)> input;
  const char* output;  // in the folder
  const char* args;
  int status;
  const char* says;  // part of the line
};

std::string TheClip(const ScratchFolder& folder) {
  return folder.Path("clip.mkv");
}

// An AVI file whose video codec is one no library knows: the tag of its
// MPEG-4 video renamed.
std::string UnknownCodec(const ScratchFolder& folder) {
  Ffmpeg("-i " + Quote(TheClip(folder)) + " -map 0:v -c:v mpeg4 -vtag XVID " +
         Quote(folder.Path("known.avi")));
  std::string bytes = folder.Read("known.avi");
  // Both spellings of the tag are overwritten with ZZZZ, which is also four bytes, so no offset or
  // size inside the AVI shifts; after a replacement the next search from the same position no
  // longer matches there, so the loop moves on.
  for (const std::string tag : {"XVID", "xvid"}) {
    for (size_t at = bytes.find(tag); at != std::string::npos; at = bytes.find(tag, at))
      bytes.replace(at, tag.size(), "ZZZZ");
  }
  return folder.Write("unknown.avi", bytes);
}

std::vector<BadCase> BadCases() {
  return {
      {"not media", [](const ScratchFolder& f) { return f.Write("junk.mp4", "not a video"); },
       "out.mp4", "", 1, "junk.mp4: not a media file the FFmpeg libraries can read"},
      {"no video stream",
       [](const ScratchFolder& f) {
         // Copies only the sound out of the clip, giving a Matroska audio file with no video.
         Ffmpeg("-i " + Quote(TheClip(f)) + " -map 0:a -c copy " + Quote(f.Path("sound.mka")));
         return f.Path("sound.mka");
       },
       "out.mp4", "", 1, "sound.mka has no video stream"},
      {"no decoder", UnknownCodec, "out.mkv", "", 1, "(codec unknown, tag ZZZZ)"},
      {"no such stream", TheClip, "out.mkv", "--video-stream 7", 1, "clip.mkv has no stream 7"},
      {"no frame decodes",
       [](const ScratchFolder& f) {
         // The noise bitstream filter at amount=1 damages the copied video packets without
         // re-encoding them.
         Ffmpeg("-i " + Quote(TheClip(f)) + " -map 0:v -c copy -bsf:v noise=amount=1 " +
                Quote(f.Path("noise.mkv")));
         return f.Path("noise.mkv");
       },
       // Its damaged header tells a format that is converted: -q keeps that
       // note back.
       "out.mkv", "-q", 1, "no frame could be decoded"},
      {"no such encoder", TheClip, "out.mkv", "--video-codec nosuch", 1,
       "unknown video encoder nosuch"},
      {"encoder refuses the size", TheClip, "out.mkv", "--video-codec h261", 1,
       "the encoder h261 refuses 64x48"},
      {"encoder has no such option", TheClip, "out.mkv", "--video-option nosuchkey=1", 2,
       "has no option nosuchkey"},
      {"no such container", TheClip, "out.mkv", "--container nosuch", 1,
       "unknown container nosuch"},
      {"no container by that name", TheClip, "out.xyz", "", 1,
       "cannot tell the container from the name"},
      {"container without video", TheClip, "out.mp3", "", 1, "cannot write"},
      {"stream the container cannot hold",
       [](const ScratchFolder& f) {
         // One subtitle cue, stored as ASS in Matroska; the run then asks for mp4, which the
         // expected line says cannot hold it.
         f.Write("words.srt", "1\n00:00:00,000 --> 00:00:00,500\nhello\n");
         Ffmpeg("-i " + Quote(TheClip(f)) + " -i " + Quote(f.Path("words.srt")) +
                " -map 0 -map 1 -c copy -c:s ass " + Quote(f.Path("words.mkv")));
         return f.Path("words.mkv");
       },
       "out.mp4", "--video-codec mpeg4", 1, "(subtitle, ass) cannot go into the mp4 container"},
      {"option the encoder refuses while opening", TheClip, "out.mkv",
       "--video-codec libx264 --video-option crf=20 --video-option preset=fast0", 2,
       "tonewright: the encoder libx264 does not take preset=fast0: invalid preset 'fast0'"},
      {"a cover picture",
       [](const ScratchFolder& f) {
         // The red 32x32 PNG becomes video stream 1 with the attached_pic disposition, the stream
         // that --video-stream 1 then names.
         Ffmpeg("-i " + Quote(TheClip(f)) +
                " -f lavfi -i color=c=red:size=32x32 -map 0:v -map 1:v "
                "-t 0.4 -c:v:0 mpeg4 -c:v:1 png -disposition:v:1 attached_pic -frames:v:1 1 " +
                Quote(f.Path("covered.mp4")));
         return f.Path("covered.mp4");
       },
       "out.mp4", "--video-stream 1", 1, "is a cover picture (png), not video"},
      {"frames beyond the largest taken", TheClip, "out.mkv", "--max-frame-size 32x32", 1,
       "its video is 64x48, beyond the largest frames taken (32 on a side, 1024 pixels)"},
      {"a container of the video alone, with sound", TheClip, "out.yuv", "", 1,
       "the rawvideo container holds the video alone, not stream 1"},
      {"a new order with the sound", TheClip, "out.mkv", "--order 3,2,1", 2,
       "--order reorders the video, so the input's stream 1 (audio, flac) would no longer "
       "line up with it"},
  };
}

// Counts newline characters, so text whose last line lacks a newline counts one short, and an
// empty string gives 0.
int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(VideoFileErrors, BadInputIsOneLineAndNothingIsWritten) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  // Each case runs twice: once into a fresh OUTPUT name and once over a file already holding
  // kPrecious.
  for (const BadCase& c : BadCases()) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (existing ? ", over an existing OUTPUT" : ""));
      ScratchFolder folder;
      // The 64x48 size is what the h261 and --max-frame-size lines quote; 0.4 s at 25 frames a
      // second gives 10 frames, beside flac sound as stream 1.
      Ffmpeg(
          "-f lavfi -i testsrc2=size=64x48:rate=25 -f lavfi -i sine -t 0.4 -c:v ffv1 "
          "-c:a flac " +
          Quote(TheClip(folder)));
      const std::string input = c.input(folder);
      if (existing) folder.Write(c.output, kPrecious);
      // Taken after INPUT and any existing OUTPUT exist, so the comparison sees only what the
      // tool's run left.
      const std::vector<std::string> before = folder.Names();
      const ToolResult run = RunToolLine(
          folder, std::string(c.args) + " " + Quote(input) + " " + Quote(folder.Path(c.output)));
      EXPECT_EQ(run.status, c.status);
      EXPECT_EQ(CountLines(run.errors), 1) << run.errors;
      EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
      std::vector<std::string> after = folder.Names();
      // errors.txt and status.txt are left out of the comparison; every other name must match the
      // listing from before, so no partial or temporary OUTPUT may remain.
      after.erase(std::remove(after.begin(), after.end(), "errors.txt"), after.end());
      after.erase(std::remove(after.begin(), after.end(), "status.txt"), after.end());
      EXPECT_EQ(after, before);
      if (existing) {
        EXPECT_EQ(folder.Read(c.output), kPrecious);
      }
    }
  }
}

TEST(VideoFileErrors, LeavingOutTheStreamsAContainerCannotHoldIsAChoice) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  folder.Write("words.srt", "1\n00:00:00,000 --> 00:00:00,500\nhello\n");
  Ffmpeg("-f lavfi -i testsrc2=size=64x48:rate=25 -i " + Quote(folder.Path("words.srt")) +
         " -t 0.4 -map 0 -map 1 -c:v ffv1 -c:s ass " + Quote(folder.Path("words.mkv")));
  const std::string out = folder.Path("out.mp4");
  const ToolResult run =
      RunToolLine(folder, "-q --drop-streams subtitle --video-codec mpeg4 " +
                              Quote(folder.Path("words.mkv")) + " " + Quote(out));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Probe(out, "", "stream=codec_type"), "codec_type=video\n");
}

// Whether the process has a file open whose name in `folder` is gone or
// never was: OUTPUT being made.
bool StagesAFile(pid_t pid, const std::string& folder) {
  // Each entry of /proc/PID/fd is a symbolic link to an open file, and on Linux the target of a
  // file with no name left ends in " (deleted)".
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* listing = opendir(fds.c_str());
  if (!listing) return false;
  bool found = false;
  while (const dirent* entry = readdir(listing)) {
    char target[4096];
    // readlink does not end the text with a NUL, so the string is built from the returned length;
    // the . and .. entries are not links, give -1 and are skipped.
    const ssize_t length = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
    if (length <= 0) continue;
    const std::string path(target, static_cast<size_t>(length));
    // rfind with position 0 tests that the path starts with the folder.
    found |= path.rfind(folder, 0) == 0 && path.find("(deleted)") != std::string::npos;
  }
  closedir(listing);
  return found;
}

TEST(VideoFileErrors, KillLeavesAnExistingOutputAsItWasAndNoOtherFile) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mkv");
  // A long clip, so the run is still going while the loop below looks for its staged file.
  Ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25 -frames:v 600 -c:v mpeg4 " + Quote(clip));
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an existing OUTPUT" : "a new OUTPUT");
    if (existing) folder.Write("out.mkv", kPrecious);
    const std::vector<std::string> before = folder.Names();
    ToolProcess tool({"-q", "--video-codec", "ffv1", clip, folder.Path("out.mkv")},
                     ToolProcess::Output::Inherited);
    bool staged = false;
    // Polls up to 20000 times with 500 µs pauses, about 10 s of waiting, until the tool holds an
    // unnamed file in the folder.
    for (int tries = 0; tries < 20000 && !staged; ++tries) {
      staged = StagesAFile(tool.pid(), folder.Path(""));
      if (!staged) usleep(500);
    }
    ASSERT_TRUE(staged) << "the run ended before its output could be seen being made";
    tool.Kill();
    // The listing must equal the one from before the run, so the kill leaves neither a partial
    // OUTPUT nor any other new name.
    EXPECT_EQ(folder.Names(), before);
    if (existing) {
      EXPECT_EQ(folder.Read("out.mkv"), kPrecious);
    }
  }
}

// The tool's peak resident memory in MiB over a run of `args`.
long PeakMiB(const std::vector<std::string>& args) {
  // Runs the tool in a forked child so wait4 can return that child's resource usage, including its
  // peak resident set.
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv = {const_cast<char*>(TONEWRIGHT_PATH)};
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(TONEWRIGHT_PATH, argv.data());
    // Reached only if execv fails; _exit keeps the child from running the test process's exit
    // handlers, and status 127 fails the expectation below.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // On Linux ru_maxrss is in KiB, so dividing by 1024 gives whole MiB, rounded down.
  return usage.ru_maxrss / 1024;
}

TEST(VideoFileErrors, MemoryStaysTheSameHoweverLongTheFile) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  if (kUnderAsan) GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
  ScratchFolder folder;
  // Each frame takes 112.5 KiB decoded: the long clip's frames, held, would
  // take 130 MiB.
  const auto peak = [&](int frames) {
    const std::string clip = folder.Path("clip" + std::to_string(frames) + ".mkv");
    Ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine -frames:v " +
           std::to_string(frames) + " -t " + std::to_string(frames / 25) +
           " -c:v mpeg4 -c:a flac " + Quote(clip));
    // Both runs write the same out.mkv; each run's peak is measured on its own.
    return PeakMiB({"-q", "--video-codec", "mpeg4", clip, folder.Path("out.mkv")});
  };
  const long short_run = peak(50);
  const long long_run = peak(1200);
  // 1200 frames at 112.5 KiB each come to about 132 MiB, so staying within 40 MiB of the 50-frame
  // run shows the frames are not held for the whole file.
  EXPECT_LT(long_run, short_run + 40)
      << "50 frames: " << short_run << " MiB, 1200 frames: " << long_run << " MiB";
}

}  // namespace
