// The command line split into the tool's own options (tool_options.h), the
// INPUT and OUTPUT operands and the rest, which name the filter's arguments.
// Filter arguments are only collected here: their names and types come from
// the plug-in's registered signature once it is loaded.
#ifndef LEVELWISE_TONEWRIGHT_COMMAND_COMMAND_LINE_H
#define LEVELWISE_TONEWRIGHT_COMMAND_COMMAND_LINE_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stream/stream_format.h"

namespace tonewright {

// An option that is not one of the tool's own, as written: `--start-angle 0.2`
// gives name "start-angle" and text "0.2". The text is missing when the option
// ends the command line.
struct FilterOption {
  std::string name;
  std::optional<std::string> text;
};

struct CommandLine {
  std::string input = "-";
  std::string output = "-";
  std::optional<std::string> plugin;
  stream::StreamKind kind = stream::StreamKind::Y4m;
  std::optional<stream::FrameSize> size;
  std::optional<stream::Rate> fps;
  // A video file's: the stream to correct, OUTPUT's container and encoder,
  // the encoder's KEY=VALUE options in order, and the kinds of other streams
  // left out (--drop-streams words).
  std::optional<int> video_stream;
  std::optional<stream::FrameSize> max_frame_size;
  std::optional<std::string> container;
  std::optional<std::string> video_codec;
  std::vector<std::pair<std::string, std::string>> video_options;
  std::vector<std::string> drop_streams;
  std::optional<std::string> order;
  std::optional<std::string> report;  // --report FILE: the per-request CSV
  std::optional<std::string> plot;    // --plot FILE.png: the same run drawn
  bool quiet = false;
  bool help = false;
  bool version = false;
  std::vector<FilterOption> filter_options;
};

// Throws UsageError naming the first option it cannot make sense of.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace tonewright

#endif
