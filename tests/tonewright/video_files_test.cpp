// Video files in and out: the filter's frames are those of the stream path
// on the same decoded frames, the file keeps what it had besides (other
// streams packet for packet, timestamps, colour tags), and the notes and
// the damage count are one line each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_run.h"
#include "video_clips.h"

namespace {

// A dim, low-contrast picture that the filter changes.
std::string Source(const std::string& size, int frames) {
  // Ends in a space so the case's encoding options and output name can be appended directly.
  return "-f lavfi -i testsrc2=size=" + size + ":rate=25 -frames:v " + std::to_string(frames) +
         " -vf eq=contrast=0.5:brightness=-0.2 ";
}

struct SourceCase {
  const char* name;
  const char* size;
  const char* encoding;      // the clip's pixel format and codec
  const char* filter_input;  // what the filter takes, as the stream path gets it
  const char* conversion;    // the note that says so, or ""
};

// Each layout and depth as decoded; RGB of 8 bits, and semi-planar 4:2:0,
// converted as the ffmpeg program converts them.
constexpr SourceCase kSources[] = {
    {"4:2:0 8-bit, as decoded", "64x48", "-pix_fmt yuv420p -c:v ffv1", "yuv420p", ""},
    {"odd size", "63x47", "-pix_fmt yuv420p -c:v ffv1", "yuv420p", ""},
    {"10-bit", "64x48", "-pix_fmt yuv420p10le -c:v ffv1", "yuv420p10le", ""},
    {"4:2:2 12-bit, odd size", "63x47", "-pix_fmt yuv422p12le -c:v ffv1", "yuv422p12le", ""},
    {"4:4:4", "64x48", "-pix_fmt yuv444p -c:v ffv1", "yuv444p", ""},
    {"grey 16-bit", "64x48", "-pix_fmt gray16le -c:v ffv1", "gray16le", ""},
    {"semi-planar", "64x48", "-pix_fmt nv12 -c:v rawvideo -f nut", "yuv420p",
     "converting nv12 to yuv420p for the filter"},
    {"RGB", "64x48", "-pix_fmt rgb24 -c:v png", "bgra", "converting rgb24 to bgra"},
};

// The stream path's output for what `ffmpeg -pix_fmt FORMAT` makes of the
// clip, as frame hashes; its report is stream.csv.
std::vector<std::string> StreamPathFrames(const ScratchFolder& folder, const std::string& clip,
                                          const SourceCase& c) {
  // RGB reaches the tool as raw bgra with its format and size given, since a y4m stream carries
  // only grey and YUV; the other cases use y4m, where -strict -1 lets ffmpeg write the deeper
  // formats.
  const bool bgra = std::string(c.filter_input) == "bgra";
  const std::string made = folder.Path(bgra ? "stream.raw" : "stream.y4m");
  // The pipe reproduces the stream path: ffmpeg decodes the clip frame for frame into the format
  // the filter takes, and the tool's stderr and exit status, as the pipeline's last command, go to
  // errors.txt and status.txt.
  const ToolResult run =
      RunShell(folder, "ffmpeg -v error -nostdin -i " + Quote(clip) +
                           " -map 0:v -fps_mode passthrough -strict -1 -pix_fmt " + c.filter_input +
                           " -f " + (bgra ? "rawvideo" : "yuv4mpegpipe") + " - | " + Tool() +
                           " -q --report " + Quote(folder.Path("stream.csv")) + " " +
                           (bgra ? std::string("--format bgra --size ") + c.size : "") + " > " +
                           Quote(made) + " 2>" + Quote(folder.Path("errors.txt")) + "; echo $? >" +
                           Quote(folder.Path("status.txt")));
  EXPECT_EQ(run.status, 0) << run.errors;
  // Raw video has no header, so its format and size must be given again to read it back.
  return FrameHashes(
      bgra ? "-f rawvideo -pix_fmt bgra -s " + std::string(c.size) + " -i " + Quote(made)
           : "-i " + Quote(made),
      c.filter_input);
}

// --report tells the same decisions too.
TEST(VideoFiles, LosslessOutputHoldsTheStreamPathsFrames) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  for (const SourceCase& c : kSources) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string clip = folder.Path("clip.mkv");
    const std::string out = folder.Path("out.mkv");
    Ffmpeg(Source(c.size, 12) + c.encoding + " " + Quote(clip));
    const ToolResult run =
        RunToolLine(folder, Quote(clip) + " " + Quote(out) + " --video-codec ffv1 --report " +
                                Quote(folder.Path("file.csv")));
    ASSERT_EQ(run.status, 0) << run.errors;
    // find("") is 0, so for cases with no conversion note this only requires the run to succeed,
    // not that stderr is empty.
    EXPECT_NE(run.errors.find(c.conversion), std::string::npos) << run.errors;
    const std::vector<std::string> ours = FrameHashes("-i " + Quote(out), c.filter_input);
    EXPECT_EQ(ours.size(), 12u);
    // The same frames as the stream path, which had its input converted by the ffmpeg program
    // rather than inside the tool.
    EXPECT_EQ(ours, StreamPathFrames(folder, clip, c));
    EXPECT_EQ(folder.Read("file.csv"), folder.Read("stream.csv"));
    // Hashes of the untouched clip must differ, or a filter that copied its input would pass.
    EXPECT_NE(ours, FrameHashes("-i " + Quote(clip), c.filter_input)) << "nothing was corrected";
  }
}

TEST(VideoFiles, NotesAreALineEachAndQuietKeepsThemBack) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mkv");
  // yuva420p, with its alpha plane, and an explicit tv range draw the two notes in the order
  // checked below.
  Ffmpeg(Source("64x48", 3) + "-pix_fmt yuva420p -color_range tv -c:v ffv1 " + Quote(clip));
  const std::string run = Quote(clip) + " " + Quote(folder.Path("out.mkv")) + " --video-codec ffv1";
  const ToolResult noted = RunToolLine(folder, run);
  EXPECT_EQ(noted.status, 0);
  EXPECT_EQ(noted.errors,
            "tonewright: converting yuva420p to yuv420p for the filter\n"
            "tonewright: limited-range input (color_range=tv): taking --min 16 and --max 235; "
            "give --min and --max to choose otherwise\n");
  // The same command with -q: the same successful status and not one byte on stderr.
  const ToolResult quiet = RunToolLine(folder, "-q " + run);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.errors, "");
}

TEST(VideoFiles, SoundTimestampsAndTagsAreKept) {
  if (!HaveFfmpeg() || !HaveEncoder("libx264")) GTEST_SKIP() << "needs ffmpeg with libx264";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mp4");
  const std::string out = folder.Path("out.mp4");
  // Frames 2, then 3 ticks of 1/25 s apart: a variable rate.
  Ffmpeg(
      "-f lavfi -i testsrc2=size=64x48:rate=25 -f lavfi -i sine=frequency=300 -t 2 "
      "-vf \"eq=contrast=0.5,setpts='(N*2+max(N-8,0))/25/TB'\" "
      "-fps_mode passthrough -frames:v 24 -pix_fmt yuv420p -c:v libx264 -c:a aac "
      "-color_primaries bt709 -color_trc bt709 -colorspace bt709 -color_range tv "
      "-metadata:s:v:0 language=fra -metadata:s:a:0 language=eng -metadata title=Clip " +
      Quote(clip));
  const ToolResult run = RunToolLine(folder, "-q " + Quote(clip) + " " + Quote(out));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");

  // Sound is compared packet by packet, so the tool must pass the aac packets through unchanged.
  const std::vector<std::string> sound = PacketHashes(clip, "a:0");
  // More than ten packets, so the comparison cannot pass on an empty stream.
  EXPECT_GT(sound.size(), 10u);
  EXPECT_EQ(PacketHashes(out, "a:0"), sound);
  // With that setpts, frame 8 sits at 16/25 s and frame 9 at 19/25 s, so equal times show the
  // irregular spacing survived rather than a fixed 25 fps.
  EXPECT_EQ(VideoTimes(out), VideoTimes(clip));
  const std::string described =
      "stream=codec_name,pix_fmt,color_range,color_space,color_transfer,color_primaries:"
      "stream_tags=language";
  // Codec, pixel format, the four colour fields and the language tag must all read back as in the
  // input.
  EXPECT_EQ(Probe(out, "v:0", described), Probe(clip, "v:0", described));
  EXPECT_EQ(Probe(out, "a:0", "stream_tags=language"), "TAG:language=eng\n");
  EXPECT_EQ(Probe(out, "", "format_tags=title"), "TAG:title=Clip\n");
}

TEST(VideoFiles, OrderWritesTheFramesAskedForOnePeriodApartAndNoOtherStream) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.mkv");
  const std::string out = folder.Path("out.mkv");
  Ffmpeg(
      "-f lavfi -i testsrc2=size=64x48:rate=25 -f lavfi -i sine -frames:v 12 -t 1 "
      "-vf eq=contrast=0.5:brightness=-0.2 -pix_fmt yuv420p -c:v ffv1 -c:a flac " +
      Quote(clip));
  // The sound would no longer line up: said, unless asked for.
  const ToolResult refused = RunToolLine(
      folder, "--order 5,3,0-2 " + Quote(clip) + " " + Quote(out) + " --video-codec ffv1");
  // Refused with status 2 and one line that names the way out.
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.errors,
            "tonewright: --order reorders the video, so the input's stream 1 (audio, flac) would "
            "no longer line up with it; --drop-streams all writes the video alone\n");
  const ToolResult run = RunToolLine(folder, "--order 5,3,0-2 " + Quote(clip) + " " + Quote(out) +
                                                 " --video-codec ffv1 --drop-streams all");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The same order applied on the stream path, whose output the file's frames must match.
  const ToolResult stream =
      RunShell(folder, "ffmpeg -v quiet -nostdin -i " + Quote(clip) +
                           " -map 0:v -fps_mode passthrough -f yuv4mpegpipe - | " + Tool() +
                           " -q --order 5,3,0-2 > " + Quote(folder.Path("stream.y4m")) + " 2>" +
                           Quote(folder.Path("errors.txt")) + "; echo $? >" +
                           Quote(folder.Path("status.txt")));
  ASSERT_EQ(stream.status, 0) << stream.errors;
  EXPECT_EQ(FrameHashes("-i " + Quote(out), "yuv420p"),
            FrameHashes("-i " + Quote(folder.Path("stream.y4m")), "yuv420p"));
  std::vector<double> times;
  for (const std::string& time : VideoTimes(out))
    times.push_back(std::stod(time));
  // 5,3,0-2 asks for five frames, 5, 3, 0, 1 and 2, written 1/25 s apart from 0 whatever their
  // times in the clip.
  EXPECT_EQ(times, (std::vector<double>{0, 0.04, 0.08, 0.12, 0.16}));
  // --drop-streams all leaves the video as the only stream; the flac sound is gone.
  EXPECT_EQ(Probe(out, "", "stream=codec_type"), "codec_type=video\n");
}

TEST(VideoFiles, AStreamBecomesAVideoFile) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string clip = folder.Path("clip.y4m");
  Ffmpeg(Source("64x48", 8) + "-pix_fmt yuv420p " + Quote(clip));
  const std::string out = folder.Path("out.mkv");
  // INPUT "-" makes the tool read the y4m clip from standard input, redirected here by the shell.
  const ToolResult run =
      RunToolLine(folder, "-q - " + Quote(out) + " --video-codec ffv1 < " + Quote(clip));
  ASSERT_EQ(run.status, 0) << run.errors;
  // The tool run again from file to y4m gives the stream path's frames for the same input.
  const ToolResult stream =
      RunToolLine(folder, "-q " + Quote(clip) + " " + Quote(folder.Path("stream.y4m")));
  ASSERT_EQ(stream.status, 0) << stream.errors;
  EXPECT_EQ(FrameHashes("-i " + Quote(out), "yuv420p"),
            FrameHashes("-i " + Quote(folder.Path("stream.y4m")), "yuv420p"));
  // The 25 frames a second of the y4m header carry into the video file's frame rate.
  EXPECT_EQ(Probe(out, "v:0", "stream=r_frame_rate"), "r_frame_rate=25/1\n");
}

TEST(VideoFiles, DamagedPacketsAreCountedInOneLineAtTheEnd) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  ScratchFolder folder;
  const std::string damaged = folder.Path("damaged.ts");
  MakeDamagedClip(folder.Path("clip.ts"), damaged);
  const std::string out = folder.Path("out.mkv");
  const ToolResult run =
      RunToolLine(folder, "-q " + Quote(damaged) + " " + Quote(out) + " --video-codec ffv1");
  // Damage is not an error: the run succeeds with status 0.
  EXPECT_EQ(run.status, 0);
  const std::string ending = " skipped or concealed, as the ffmpeg program does\n";
  // rfind with position 0 checks that the line starts with the tool's prefix and the damaged
  // file's path.
  EXPECT_EQ(run.errors.rfind("tonewright: " + damaged + ": ", 0), 0u) << run.errors;
  // The only newline is the last character, so all the damage is reported as one line.
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  EXPECT_EQ(run.errors.substr(run.errors.size() - ending.size()), ending);
  EXPECT_NE(run.errors.find(" damaged packet"), std::string::npos);
  // As many frames as the ffmpeg program itself decodes from the damaged file: damaged packets are
  // skipped or concealed, not ended on.
  EXPECT_EQ(FrameHashes("-i " + Quote(out), "yuv420p").size(),
            FrameHashes("-i " + Quote(damaged), "yuv420p").size());
}

}  // namespace
