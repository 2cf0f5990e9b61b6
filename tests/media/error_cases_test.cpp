// Each input, output or option the library cannot use gets one line that
// names it, of the right kind (MediaError for a file or what the libraries
// can do, UsageError for a command-line mistake), and nothing is written:
// everything the sink can refuse is refused before its first byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "media/media_error.h"
#include "media/media_sink.h"
#include "media/media_source.h"
#include "media_clips.h"

namespace {

// Which exception type a case expects; the test records the type it caught and compares the two.
enum class Kind { Media, Usage };

// One refusal: how to build the input, what to ask of the source and sink, and the single line
// that must come back.
struct ErrorCase {
  const char* name;
  // Makes the input in the folder; returns its path.
  std::function<std::string(const ScratchFolder&)> input;
  // Passed as MediaSource's stream argument; nullopt names no stream.
  std::optional<int> stream;
  // With no container setting, its extension is what the sink goes by, as out.wav yields the
  // message about the wav container.
  const char* output;  // its name in the folder
  // Applied to a default SinkSettings before the sink is built; Nothing keeps every default.
  std::function<void(media::SinkSettings&)> settings;
  Kind kind;
  // The message, with {input} and {output} standing for the paths; one
  // ending in '*' is how the message starts (the rest is the libraries' own
  // words).
  const char* message;
  // Left nullptr for cases any build can run; otherwise the case skips where HaveEncoder does not
  // find the name.
  const char* needs_encoder = nullptr;  // skipped where the libraries lack it
};

// The odd 65x37 size is what EncoderRefusesTheSize's message quotes, and the pcm audio becomes
// stream 1, so NoSuchStream reads "0 to 1" and StreamNotVideo names pcm_s16le.
std::string Clip(const ScratchFolder& folder) {
  const std::string clip = folder.Path("clip.mkv");
  Ffmpeg(
      "-f lavfi -i testsrc=size=65x37:rate=10 -f lavfi -i sine -t 0.5 -pix_fmt yuv420p "
      "-c:v ffv1 -c:a pcm_s16le " +
      Quote(clip));
  return clip;
}

// The srt file becomes stream 1 as a subrip subtitle, with one cue inside the 0.5 s of video.
std::string ClipWithSubtitles(const ScratchFolder& folder) {
  const std::string clip = folder.Path("subtitled.mkv");
  Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10 -i " +
         Quote(folder.Write("s.srt", "1\n00:00:00,000 --> 00:00:00,400\nHello\n\n")) +
         " -t 0.5 -pix_fmt yuv420p -c:v ffv1 -c:s srt " + Quote(clip));
  return clip;
}

// Stream 1 is a second video stream, one PNG frame marked attached_pic, so CoverPicture checks
// that a stream of video type is still refused when it is a cover.
std::string ClipWithCover(const ScratchFolder& folder) {
  const std::string clip = folder.Path("covered.mp4");
  Ffmpeg(
      "-f lavfi -i testsrc=size=64x48:rate=10 -f lavfi -i color=c=red:size=32x32 -map 0:v "
      "-map 1:v -t 0.5 -c:v:0 mpeg4 -c:v:1 png -disposition:v:1 attached_pic -frames:v:1 1 " +
      Quote(clip));
  return clip;
}

// The mov muxer turns -timecode into a tmcd data stream at index 1, which the matroska output then
// refuses.
std::string ClipWithTimecode(const ScratchFolder& folder) {
  const std::string clip = folder.Path("timecode.mov");
  Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10 -t 0.5 -c:v mpeg4 -timecode 01:00:00:00 " +
         Quote(clip));
  return clip;
}

// The attached bytes only need to exist; Matroska keeps them as an attachment stream, which mp4
// cannot hold.
std::string ClipWithAttachment(const ScratchFolder& folder) {
  const std::string clip = folder.Path("attached.mkv");
  Ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10 -t 0.5 -c:v ffv1 -attach " +
         Quote(folder.Write("font.ttf", "not really a font")) +
         " -metadata:s:t mimetype=application/x-truetype-font " + Quote(clip));
  return clip;
}

// Settings hook for cases whose input or output name alone is refused.
void Nothing(media::SinkSettings&) {}

// Each case's name becomes its test name, so the names must stay unique and use only letters and
// digits.
const ErrorCase kCases[] = {
    {"NotMedia",
     [](const ScratchFolder& f) { return f.Write("notes.txt", "just some words\nand more\n"); },
     std::nullopt, "out.mkv", Nothing, Kind::Media,
     "{input}: not a media file the FFmpeg libraries can read (Invalid data found when "
     "processing input)"},
    {"Missing", [](const ScratchFolder& f) { return f.Path("missing.mp4"); }, std::nullopt,
     "out.mkv", Nothing, Kind::Media, "cannot open {input}: No such file or directory"},
    {"NoVideoStream",
     [](const ScratchFolder& f) {
       // Audio-only Matroska, so the source finds streams but no video among them.
       Ffmpeg("-f lavfi -i sine -t 0.5 -c:a pcm_s16le " + Quote(f.Path("sound.mka")));
       return f.Path("sound.mka");
     },
     std::nullopt, "out.mkv", Nothing, Kind::Media, "{input} has no video stream"},
    {"NoSuchStream", Clip, 5, "out.mkv", Nothing, Kind::Media,
     "{input} has no stream 5 (its streams are 0 to 1)"},
    {"StreamNotVideo", Clip, 1, "out.mkv", Nothing, Kind::Media,
     "stream 1 of {input} is audio (pcm_s16le), not video"},
    {"NoDecoder",
     [](const ScratchFolder& f) {
       // -strict -1 lets the ffmpeg program write a tag it does not know, so reading back finds
       // codec unknown with tag ZZZZ.
       Ffmpeg(
           "-f lavfi -i testsrc=size=64x48:rate=10 -frames:v 2 -c:v rawvideo -vtag ZZZZ "
           "-strict -1 " +
           Quote(f.Path("odd.avi")));
       return f.Path("odd.avi");
     },
     std::nullopt, "out.mkv", Nothing, Kind::Media,
     "no decoder for stream 0 of {input} (codec unknown, tag ZZZZ) in the FFmpeg libraries"},
    {"UnknownEncoder", Clip, std::nullopt, "out.mkv",
     [](media::SinkSettings& s) { s.video_codec = "nosuchcodec"; }, Kind::Media,
     "unknown video encoder nosuchcodec (`ffmpeg -encoders` lists those the FFmpeg libraries "
     "have)"},
    {"NotAVideoEncoder", Clip, std::nullopt, "out.mkv",
     [](media::SinkSettings& s) { s.video_codec = "aac"; }, Kind::Media,
     "aac is not a video encoder"},
    {"EncoderRefusesTheSize", Clip, std::nullopt, "out.avi",
     [](media::SinkSettings& s) { s.video_codec = "h261"; }, Kind::Media,
     "the encoder h261 refuses 65x37 yuv420p at 10 fps: Invalid argument (*"},
    {"UnknownContainer", Clip, std::nullopt, "out.mkv",
     [](media::SinkSettings& s) { s.container = "nosuchmuxer"; }, Kind::Media,
     "unknown container nosuchmuxer (`ffmpeg -muxers` lists those the FFmpeg libraries "
     "write)"},
    {"NameTellsNoContainer", Clip, std::nullopt, "out.nosuchextension", Nothing, Kind::Media,
     "cannot tell the container from the name {output}; name it (--container mp4, matroska, "
     "...)"},
    {"ContainerWithoutVideo", Clip, std::nullopt, "out.wav", Nothing, Kind::Media,
     "the wav container holds no video"},
    {"ContainerOfFilesOfItsOwn", Clip, std::nullopt, "out.png", Nothing, Kind::Media,
     "the image2 container writes files of its own, not one OUTPUT"},
    {"ContainerRefusesTheCodec", Clip, std::nullopt, "out.mp4",
     [](media::SinkSettings& s) {
       // Audio is dropped so the only thing the mp4 container can refuse is the ffv1 video itself.
       s.video_codec = "ffv1";
       s.drop = media::ParseDropKinds("audio");
     },
     Kind::Media, "the mp4 container cannot hold ffv1 video (from the encoder ffv1)"},
    {"StreamTheContainerCannotHold", ClipWithSubtitles, std::nullopt, "out.mp4",
     [](media::SinkSettings& s) { s.video_codec = "mpeg4"; }, Kind::Media,
     "stream 1 of {input} (subtitle, subrip) cannot go into the mp4 container; "
     "--drop-streams subtitle leaves such streams out"},
    {"UnknownEncoderOption", Clip, std::nullopt, "out.mkv",
     [](media::SinkSettings& s) {
       // mpeg4 names an encoder that exists, so the unknown option is the only fault.
       s.video_codec = "mpeg4";
       s.video_options = {{"nosuchoption", "1"}};
     },
     Kind::Usage,
     "the encoder mpeg4 has no option nosuchoption (`ffmpeg -h encoder=mpeg4` lists them)"},
    {"OptionValueNotTaken", Clip, std::nullopt, "out.mkv",
     [](media::SinkSettings& s) {
       s.video_codec = "mpeg4";
       s.video_options = {{"b", "lots"}};
     },
     Kind::Usage, "the encoder mpeg4 does not take b=lots: Invalid argument"},
    {"OptionRefusedWhileOpening", ClipWithSubtitles, std::nullopt, "out.mkv",
     [](media::SinkSettings& s) {
       // crf=20 is accepted; preset=fast0 is only rejected when libx264 opens, and the message
       // must name that one option.
       s.video_codec = "libx264";
       s.video_options = {{"crf", "20"}, {"preset", "fast0"}};
     },
     Kind::Usage, "the encoder libx264 does not take preset=fast0: invalid preset 'fast0'",
     "libx264"},
    {"CoverPicture", ClipWithCover, 1, "out.mp4", Nothing, Kind::Media,
     "stream 1 of {input} is a cover picture (png), not video"},
    {"FramesBeyondTheLargest",
     [](const ScratchFolder& f) {
       // 16400 is over the 16384 side limit while 16400x16 stays far under the pixel limit, so the
       // side check alone must refuse it.
       Ffmpeg("-f lavfi -i color=size=16400x16 -frames:v 1 -c:v ffv1 " + Quote(f.Path("wide.mkv")));
       return f.Path("wide.mkv");
     },
     std::nullopt, "out.mkv", Nothing, Kind::Media,
     "{input}: its video is 16400x16, beyond the largest frames taken (16384 on a side, 33554432 "
     "pixels); --max-frame-size WxH raises the limit"},
    {"ContainerOfTheVideoAlone", Clip, std::nullopt, "out.yuv", Nothing, Kind::Media,
     "the rawvideo container holds the video alone, not stream 1 of {input} (audio, "
     "pcm_s16le); --drop-streams all leaves the other streams out"},
    {"TimecodeBeyondQuickTime", ClipWithTimecode, std::nullopt, "out.mkv",
     [](media::SinkSettings& s) { s.video_codec = "ffv1"; }, Kind::Media,
     "stream 1 of {input} (data, tmcd) cannot go into the matroska container; --drop-streams "
     "data leaves such streams out"},
    {"AttachmentBeyondMatroska", ClipWithAttachment, std::nullopt, "out.mp4",
     [](media::SinkSettings& s) { s.video_codec = "mpeg4"; }, Kind::Media,
     "stream 1 of {input} (attachment, ttf) cannot go into the mp4 container; --drop-streams "
     "attachment leaves such streams out"},
};

// Prints only the name when gtest shows a parameter, instead of a byte dump of the struct with its
// std::function members.
void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.name;
}

// Only the first occurrence is replaced, which is enough because each placeholder appears at most
// once in a message; text without the placeholder comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  if (const size_t at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class ErrorCases : public testing::TestWithParam<ErrorCase> {};

// Both constructors run inside one try, so the test covers refusals from the source as well as the
// sink; no frame is written in any case.
TEST_P(ErrorCases, OneLineAndNothingWritten) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "needs the ffmpeg and ffprobe programs";
  const ErrorCase& error_case = GetParam();
  if (error_case.needs_encoder && !HaveEncoder(error_case.needs_encoder))
    GTEST_SKIP() << "the FFmpeg libraries have no " << error_case.needs_encoder;
  ScratchFolder folder;
  // Builds the input in the folder; Missing only returns a path it never creates.
  const std::string input = error_case.input(folder);
  const std::string output = folder.Path(error_case.output);
  media::SinkSettings settings;
  error_case.settings(settings);

  std::string message;
  std::optional<Kind> kind;
  // The output is created and truncated before the source and sink exist, as a caller would do, so
  // its size afterwards shows whether anything was written before the refusal.
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // Source and sink die at the end of this block, so bytes written while they are destroyed also
  // count toward the size checked below.
  try {
    media::MediaSource source(input, error_case.stream);
    media::MediaSink sink(fd, output, source.video(), &source, settings);
  } catch (const media::MediaError& error) {
    message = error.what();
    kind = Kind::Media;
  } catch (const media::UsageError& error) {
    message = error.what();
    kind = Kind::Usage;
  }
  // Size is read through the still-open descriptor before closing it.
  struct stat written {};
  fstat(fd, &written);
  close(fd);

  // Stops here when neither constructor threw; an exception of another type escapes the test body
  // and gtest reports it as a failure.
  ASSERT_TRUE(kind.has_value()) << "no error";
  EXPECT_EQ(*kind, error_case.kind);
  std::string expected =
      Replaced(Replaced(error_case.message, "{input}", input), "{output}", output);
  // A trailing '*' makes the comparison a prefix check: for h261 only the text up to "(" is
  // compared, the rest being the libraries' wording.
  if (expected.back() == '*') {
    expected.pop_back();
    EXPECT_EQ(message.substr(0, expected.size()), expected);
  } else {
    EXPECT_EQ(message, expected);
  }
  // Every message must be a single line.
  EXPECT_EQ(message.find('\n'), std::string::npos);
  // Size zero proves the refusal came before the sink's first byte.
  EXPECT_EQ(written.st_size, 0);
}

// One test per entry of kCases, named after the case, e.g.
// Inputs/ErrorCases.OneLineAndNothingWritten/NotMedia.
INSTANTIATE_TEST_SUITE_P(Inputs, ErrorCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A command-line word and the UsageError text it must produce.
struct WordCase {
  const char* text;
  const char* message;
};

// Runs with no skip: only the parsing functions are called, not the ffmpeg programs.
TEST(ErrorCases, MistakenWordsAreUsageErrors) {
  // A missing '=' and an empty key are both refused.
  const WordCase options[] = {
      {"crf", "encoder option \"crf\" is not KEY=VALUE"},
      {"=18", "encoder option \"=18\" is not KEY=VALUE"},
  };
  for (const WordCase& c : options) {
    try {
      // Reaching ADD_FAILURE means the parse accepted the text.
      media::ParseVideoOption(c.text);
      ADD_FAILURE() << c.text;
    } catch (const media::UsageError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // Only the first '=' splits, so the value keeps its own '=' and ':' characters intact.
  EXPECT_EQ(media::ParseVideoOption("x264-params=keyint=50:bframes=2"),
            (std::pair<std::string, std::string>{"x264-params", "keyint=50:bframes=2"}));
  try {
    // A kind outside the listed five is refused, and the message lists them.
    media::ParseDropKinds("sound");
    ADD_FAILURE() << "sound";
  } catch (const media::UsageError& error) {
    EXPECT_STREQ(error.what(),
                 "unknown kind of stream to drop: \"sound\" (audio, subtitle, data, attachment "
                 "or all)");
  }
}

}  // namespace
