// The tool's own options, listed once. The command line is read by this
// table, and the help, the hint for a misspelt option, the manual page and
// the bash completion are made from it (write_texts.cpp makes the last two
// when the tool is built).
#ifndef LEVELWISE_TONEWRIGHT_COMMAND_TOOL_OPTIONS_H
#define LEVELWISE_TONEWRIGHT_COMMAND_TOOL_OPTIONS_H

#include <span>
#include <string>
#include <string_view>

namespace tonewright {

// The words --format takes, indexed by stream::StreamKind.
inline constexpr const char* kStreamKindKeywords[] = {"y4m", "bgra"};
// The kinds of a video file's other streams --drop-streams leaves out.
inline constexpr const char* kDropKeywords[] = {"audio", "subtitle", "data", "attachment", "all"};

// True in a build with FFmpeg's libraries, which read and write video files.
#ifdef TONEWRIGHT_VIDEO_FILES
inline constexpr bool kVideoFiles = true;
#else
inline constexpr bool kVideoFiles = false;
#endif

enum class ToolOptionId {
  Format,
  Size,
  Fps,
  VideoStream,
  MaxFrameSize,
  Container,
  VideoCodec,
  VideoOption,
  DropStreams,
  Order,
  Report,
  Plot,
  Plugin,
  Quiet,
  Help,
  Version
};

struct ToolOption {
  ToolOptionId id;
  std::string_view name;  // without its dashes
  char short_name = 0;    // 'q' for -q
  // What the value is, as the help shows it ("WxH"); empty for an option
  // that takes keywords, or none.
  std::string_view placeholder = {};
  std::span<const char* const> keywords = {};  // the words the value is one of
  bool names_file = false;                     // the value is a file's name
  bool repeatable = false;                     // may be given more than once
  bool video_files = false;                    // only in a build that reads video files
  std::string_view help;                       // the help's lines, split by '\n'
  std::string_view manual;                     // the manual page's paragraph, in roff
};

// The options this build reads: those for video files only where it has
// FFmpeg's libraries.
std::span<const ToolOption> ToolOptions();
// The option of that long name in this build, or null.
const ToolOption* FindToolOption(std::string_view name);
// True for an option of video files that this build, without FFmpeg's
// libraries, does not read.
bool IsMissingVideoFileOption(std::string_view name);

inline bool TakesValue(const ToolOption& option) {
  return !option.placeholder.empty() || !option.keywords.empty();
}
// "y4m|bgra", "WxH"; empty for an option that takes no value.
std::string ValueText(const ToolOption& option);

}  // namespace tonewright

#endif
