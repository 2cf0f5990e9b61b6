/*
 * Turns tonewright's arguments into a CommandLine in one pass. Parser walks the words in order:
 * '-' and words not starting with '-' become INPUT and then OUTPUT, and '--' makes every later
 * word an operand. Long options are looked up among the tool options, and any other long name is
 * kept, with its value, as a filter option; short options are flags. Each tool option's text goes
 * through its own parser, which throws UsageError quoting the text. ParseCommandLine then checks
 * the rules that join options, which can only be judged once every word is read.
 */
#include "command/command_line.h"

#include <iterator>
#include <limits>
#include <numeric>
#include <set>
#include <utility>

#include "command/tool_options.h"
#include "command/word_list.h"
#include "shared/tool_error.h"
#include "stream/text.h"

namespace tonewright {

using stream::FrameSize;
using stream::kLargestDimension;
using stream::ParseInteger;
using stream::Rate;
using stream::StreamKind;

namespace {

struct OptionWord {
  std::string name;
  std::optional<std::string> attached;  // the text after '=' in --name=value
};

// Splits at the first '=', so --video-option=crf=18 gives the name video-option and the value
// crf=18. --name= gives an empty value, not a missing one.
OptionWord SplitOption(const std::string& arg) {
  const std::string body = arg.substr(2);
  const size_t equals = body.find('=');
  if (equals == std::string::npos) return {body, std::nullopt};
  return {body.substr(0, equals), body.substr(equals + 1)};
}

// The rate as given, or nothing when either part is not positive or does not
// fit the stream's int fields.
std::optional<Rate> FittingRate(int64_t numerator, int64_t denominator) {
  constexpr int64_t kLargest = std::numeric_limits<int>::max();
  if (numerator < 1 || denominator < 1 || numerator > kLargest || denominator > kLargest) {
    return std::nullopt;
  }
  return Rate{static_cast<unsigned>(numerator), static_cast<unsigned>(denominator)};
}

FrameSize ParseSize(const std::string& text, const std::string& option = "--size",
                    int64_t largest = kLargestDimension) {
  // Without an 'x', the width part is the whole text and the height is missing, which is refused;
  // 1920x1080 gives 1920 and 1080.
  const size_t x = text.find('x');
  const auto width = ParseInteger(std::string_view(text).substr(0, x));
  const auto height =
      x == std::string::npos ? std::nullopt : ParseInteger(std::string_view(text).substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > largest || *height > largest) {
    throw UsageError(option + " takes WIDTHxHEIGHT, each 1 to " + std::to_string(largest) +
                     ", not \"" + text + "\"");
  }
  return {static_cast<int>(*width), static_cast<int>(*height)};
}

std::optional<Rate> ParseFraction(const std::string& text) {
  const size_t slash = text.find('/');
  const auto numerator = ParseInteger(std::string_view(text).substr(0, slash));
  // A bare number is a rate over 1, so 25 is 25/1; a fraction is kept as written, so 30000/1001
  // stays unreduced.
  const auto denominator = slash == std::string::npos
                               ? std::optional<int64_t>(1)
                               : ParseInteger(std::string_view(text).substr(slash + 1));
  if (!numerator || !denominator) return std::nullopt;
  return FittingRate(*numerator, *denominator);
}

// 29.97 is exactly 2997/100: a rate written with a decimal point means the
// decimal fraction it spells, not the nearest broadcast rate (29.97 is not
// 30000/1001). At most nine decimals, so that the denominator stays an int.
std::optional<Rate> ParseDecimal(const std::string& text) {
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string decimals = text.substr(point + 1);
  constexpr size_t kMostDecimals = 9;
  const auto digits_only = [](const std::string& part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits_only(whole) || !digits_only(decimals) || decimals.size() > kMostDecimals) {
    return std::nullopt;
  }
  int64_t denominator = 1;
  for (size_t i = 0; i < decimals.size(); ++i)
    denominator *= 10;
  const auto integer = ParseInteger(whole);
  const auto fraction = ParseInteger(decimals);
  // With the whole part at most 2^31-1 and at most nine decimals, the numerator stays under about
  // 2.15e18, inside int64. For example, 29.97 gives 29 x 100 + 97 = 2997 over 100.
  if (!integer || !fraction || *integer > std::numeric_limits<int>::max()) return std::nullopt;
  const int64_t numerator = *integer * denominator + *fraction;
  const int64_t common = std::gcd(numerator, denominator);  // 25.0 is 25/1
  return FittingRate(numerator / common, denominator / common);
}

Rate ParseRate(const std::string& text) {
  // A '.' anywhere sends the text to ParseDecimal, so 30000/1001.5 is refused there, because its
  // whole part is not all digits.
  const auto rate = text.find('.') == std::string::npos ? ParseFraction(text) : ParseDecimal(text);
  if (!rate) {
    throw UsageError("--fps takes N, N/D or a decimal such as 29.97, all positive, not \"" + text +
                     "\"");
  }
  return *rate;
}

StreamKind ParseKind(const std::string& text) {
  for (size_t kind = 0; kind < std::size(kStreamKindKeywords); ++kind) {
    // The keyword's index is taken as the StreamKind value, so kStreamKindKeywords must list the
    // kinds in the enum's order. Matching is case-sensitive.
    if (text == kStreamKindKeywords[kind]) return StreamKind(kind);
  }
  throw UsageError("--format takes " + JoinWords(kStreamKindKeywords, " or ") + ", not \"" + text +
                   "\"");
}

int ParseStreamIndex(const std::string& text) {
  const auto index = ParseInteger(text);
  if (!index || *index < 0 || *index > std::numeric_limits<int>::max()) {
    throw UsageError("--video-stream takes a stream number, 0 or more, not \"" + text + "\"");
  }
  return static_cast<int>(*index);
}

std::pair<std::string, std::string> ParseVideoOption(const std::string& text) {
  const size_t equals = text.find('=');
  // An empty key is refused, but an empty value is kept: crf= gives the pair crf and "".
  if (equals == std::string::npos || equals == 0) {
    throw UsageError("--video-option takes KEY=VALUE, not \"" + text + "\"");
  }
  return {text.substr(0, equals), text.substr(equals + 1)};
}

std::string ParseDropKind(const std::string& text) {
  for (const char* keyword : kDropKeywords) {
    if (text == keyword) return text;
  }
  throw UsageError("--drop-streams takes " + JoinWords(kDropKeywords, ", ", " or ") + ", not \"" +
                   text + "\"");
}

// Standard output can carry the frames, the report or the plot, but only one
// of them. (Files named twice are refused when they are opened.)
void RefuseSharedStandardOutput(const CommandLine& line) {
  // The frames claim standard output first, then --report, then --plot, and the second claimant is
  // named in the error: with OUTPUT - and --plot -, the message names --plot and the frames. An
  // absent option compares unequal to "-" and is skipped.
  std::string user = line.output == "-" ? "the frames" : "";
  const std::pair<const char*, const std::optional<std::string>&> extras[] = {
      {"--report", line.report}, {"--plot", line.plot}};
  for (const auto& [option, operand] : extras) {
    if (operand != "-") continue;
    if (!user.empty()) {
      throw UsageError(std::string(option) + " - would share standard output with " + user +
                       "; name a file for one of them");
    }
    user = option;
  }
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  CommandLine Parse() {
    bool options_ended = false;
    while (next_ < args_.size()) {
      const std::string& arg = args_[next_++];
      // rfind at position 0 tests for a leading '-'. A lone '-' (standard input or output) and any
      // plain word are therefore operands, as is every word once '--' has been seen.
      if (options_ended || arg == "-" || arg.rfind('-', 0) != 0) {
        AddOperand(arg);
      } else if (arg == "--") {
        options_ended = true;
      } else if (arg.rfind("--", 0) == 0) {
        TakeLongOption(SplitOption(arg));
      } else {
        TakeShortOption(arg);
      }
    }
    return line_;
  }

 private:
  void AddOperand(const std::string& arg) {
    if (operands_ == 0) line_.input = arg;
    if (operands_ == 1) line_.output = arg;
    // A third operand is refused; the first two fill input and output in order.
    if (operands_ >= 2)
      throw UsageError("unexpected operand \"" + arg + "\" after INPUT and OUTPUT");
    ++operands_;
  }

  // Short options are flags: -q, -h.
  void TakeShortOption(const std::string& arg) {
    for (const ToolOption& option : ToolOptions()) {
      // Only a word of exactly two characters matches, so bundled flags such as -qh are unknown.
      if (option.short_name && arg.size() == 2 && arg[1] == option.short_name) {
        return Take(option.id, "");
      }
    }
    throw UsageError("unknown option " + arg);
  }

  void TakeLongOption(const OptionWord& word) {
    const ToolOption* option = FindToolOption(word.name);
    // This is checked before the filter-option fallback, so that a video-file option in a build
    // without video files is refused by name rather than passed to the filter.
    if (!option && IsMissingVideoFileOption(word.name)) {
      throw UsageError("--" + word.name +
                       " is for video files, which this build reads and writes only with "
                       "FFmpeg's libraries; it has none");
    }
    if (!option) {
      // Unknown names go to the filter with the attached value or else the next word, whatever
      // that word is: --name --quiet gives the filter option name the value --quiet.
      line_.filter_options.push_back({word.name, OptionalValue(word)});
    } else if (TakesValue(*option)) {
      Take(option->id, RequireValue(*option, word));
    } else {
      // Flags never enter given_, so repeating one is accepted and has the same effect as giving
      // it once.
      if (word.attached) throw UsageError("--" + word.name + " takes no value");
      Take(option->id, "");
    }
  }

  // A flag's value is empty.
  void Take(ToolOptionId id, const std::string& value) {
    switch (id) {
      case ToolOptionId::Format:
        line_.kind = ParseKind(value);
        break;
      case ToolOptionId::Size:
        line_.size = ParseSize(value);
        break;
      case ToolOptionId::Fps:
        line_.fps = ParseRate(value);
        break;
      case ToolOptionId::VideoStream:
        line_.video_stream = ParseStreamIndex(value);
        break;
      case ToolOptionId::MaxFrameSize:
        line_.max_frame_size = ParseSize(value, "--max-frame-size", 1 << 20);
        break;
      case ToolOptionId::Container:
        line_.container = value;
        break;
      case ToolOptionId::VideoCodec:
        line_.video_codec = value;
        break;
      case ToolOptionId::VideoOption:
        line_.video_options.push_back(ParseVideoOption(value));
        break;
      case ToolOptionId::DropStreams:
        line_.drop_streams.push_back(ParseDropKind(value));
        break;
      case ToolOptionId::Order:
        line_.order = value;
        break;
      case ToolOptionId::Report:
        line_.report = value;
        break;
      case ToolOptionId::Plot:
        line_.plot = value;
        break;
      case ToolOptionId::Plugin:
        line_.plugin = value;
        break;
      case ToolOptionId::Quiet:
        line_.quiet = true;
        break;
      case ToolOptionId::Help:
        line_.help = true;
        break;
      case ToolOptionId::Version:
        line_.version = true;
        break;
    }
  }

  // Advances next_ when it takes the following word, so that word is not read again as an operand
  // or option.
  std::optional<std::string> OptionalValue(const OptionWord& word) {
    if (word.attached) return word.attached;
    if (next_ < args_.size()) return args_[next_++];
    return std::nullopt;
  }

  // A tool option's value; each tool option may be given once, unless it
  // is repeatable.
  std::string RequireValue(const ToolOption& option, const OptionWord& word) {
    // The name is recorded before the value is looked for. Repeatable options are recorded too but
    // never refused.
    if (!given_.insert(word.name).second && !option.repeatable) {
      throw UsageError("--" + word.name + " is given twice");
    }
    const auto value = OptionalValue(word);
    if (!value) throw UsageError("--" + word.name + " needs a value");
    return *value;
  }

  const std::vector<std::string>& args_;
  // Index of the next word, shared by the main loop and OptionalValue.
  size_t next_ = 0;
  int operands_ = 0;
  std::set<std::string> given_;  // tool options that take a value
  CommandLine line_;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line = Parser(args).Parse();
  // Checked after the whole line is read, since --format and --size may come in either order.
  if (line.kind == StreamKind::Bgra && !line.size) {
    throw UsageError("--format bgra needs --size WIDTHxHEIGHT");
  }
  if (line.kind == StreamKind::Y4m && (line.size || line.fps)) {
    throw UsageError("--size and --fps are for --format bgra; a YUV4MPEG2 stream carries its own");
  }
  RefuseSharedStandardOutput(line);
  return line;
}

}  // namespace tonewright
