/*
 * Decides from the command line, the file system and INPUT's first bytes whether INPUT and OUTPUT
 * are video files or streams. It then rejects options meant for a video file on a side that is a
 * stream. OUTPUT's kind depends on INPUT's, so INPUT is decided first.
 */
#include "operand_kinds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "media/file_kinds.h"
#include "script_names/ascii_case.h"
#include "shared/tool_error.h"

namespace tonewright {

namespace {

constexpr std::string_view kY4mSignature = "YUV4MPEG2";

bool IsStreamName(const std::string& name) {
  constexpr std::string_view kExtension = ".y4m";
  // The length test keeps a name that is only ".y4m" from counting as a stream name.
  return name == "-" ||
         (name.size() > kExtension.size() &&
          script_names::EqualsIgnoringAsciiCase(
              std::string_view(name).substr(name.size() - kExtension.size()), kExtension));
}

// A pipe, a device or a socket: read or written as it comes, as a stream.
bool IsStreamFile(const std::string& path) {
  struct stat status {};
  // A path that does not exist yet, such as an output still to be made, fails stat and is not a
  // stream file.
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

bool StartsAsY4m(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char start[kY4mSignature.size()] = {};
  // A file shorter than the signature, or a read that returns less, counts as not YUV4MPEG2.
  const ssize_t got = read(fd, start, sizeof start);
  close(fd);
  return got == static_cast<ssize_t>(sizeof start) &&
         std::string_view(start, sizeof start) == kY4mSignature;
}

// A file named as a container is one, so that what is wrong with it is said
// as of a video file.
bool IsVideoInput(const CommandLine& line) {
  // Any kind other than Y4m, as with --format bgra, makes INPUT a stream whatever its name or
  // content.
  if (line.kind != stream::StreamKind::Y4m || IsStreamName(line.input) ||
      IsStreamFile(line.input) || StartsAsY4m(line.input)) {
    return false;
  }
  return media::IsMediaFile(line.input) || media::NamesContainer(line.input);
}

bool IsVideoOutput(const CommandLine& line, bool video_input) {
  if (IsStreamName(line.output) || IsStreamFile(line.output)) return false;
  // With a video file INPUT, an OUTPUT such as out.bin still becomes a video file.
  return video_input || line.container || media::NamesContainer(line.output);
}

// The first option of OUTPUT's video file that the command line gives.
const char* OutputFileOption(const CommandLine& line) {
  if (line.container) return "--container";
  if (line.video_codec) return "--video-codec";
  if (!line.video_options.empty()) return "--video-option";
  if (!line.drop_streams.empty()) return "--drop-streams";
  return nullptr;
}

}  // namespace

FileKinds ChooseFileKinds(const CommandLine& line) {
  FileKinds kinds;
  kinds.video_input = IsVideoInput(line);
  kinds.video_output = IsVideoOutput(line, kinds.video_input);
  if (line.video_stream && !kinds.video_input) {
    throw UsageError("--video-stream is for a video file INPUT; " + line.input +
                     " is read as a YUV4MPEG2 or raw BGRA stream");
  }
  // Only the first such option is named, in the order container, codec, option, drop-streams.
  if (const char* option = OutputFileOption(line); option && !kinds.video_output) {
    throw UsageError(std::string(option) + " is for a video file OUTPUT; " +
                     (line.output == "-" ? std::string("standard output") : line.output) +
                     " is written as a YUV4MPEG2 or raw BGRA stream");
  }
  // Reached only with a video OUTPUT, because --drop-streams on a stream OUTPUT has already thrown
  // above.
  if (!line.drop_streams.empty() && !kinds.video_input) {
    throw UsageError("--drop-streams is for the other streams of a video file INPUT; " +
                     line.input + " has none");
  }
  return kinds;
}

}  // namespace tonewright
