// Writes the manual page or the bash completion from its template, with the
// lists of options filled in from the tool's own tables (tool_options.h) and
// the filter's table of parameters (parameter_notes.h):
//   tonewright_texts manual|completion TEMPLATE OUTPUT
// The build runs it, so that neither can fall behind the options the tool
// reads. A template without its places for the lists fails the build.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "command/parameter_notes.h"
#include "command/tool_options.h"
#include "command/word_list.h"
#include "correction/filter_parameters.h"
#include "embedded_host/signature.h"

namespace tonewright {
namespace {

// A parameter of the filter, with its note.
struct FilterParameter {
  char type;
  ParameterNote note;
};

std::vector<FilterParameter> FilterParameters() {
  std::vector<FilterParameter> parameters;
  for (const correction::FilterParameter& parameter : correction::kFilterParameters)
    parameters.push_back({parameter.script_type, NoteOf(parameter)});
  return parameters;
}

// Names and values as roff prints them literally: a '-' is a hyphen there.
std::string Roff(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '-') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Keywords are written as they are typed, other values stand for what the
// user puts there.
std::string ManualHeading(std::string_view usage, std::string_view value, bool keywords) {
  if (value.empty()) return ".B " + Roff(usage);
  return std::string(keywords ? ".BR " : ".BI ") + Roff(usage) + " \" " + Roff(value) + "\"";
}

// Lines of their own, the last without its line end: the template's line
// ends it.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::string ManualEntry(const std::string& heading, std::string_view paragraph) {
  return ".TP\n" + heading + "\n" + std::string(paragraph);
}

std::string ManualToolOptions() {
  std::vector<std::string> entries;
  for (const ToolOption& option : ToolOptions()) {
    const std::string name = "--" + std::string(option.name);
    const std::string heading =
        option.short_name
            ? ".BR " + Roff(std::string("-") + option.short_name) + " \", \" " + Roff(name)
            : ManualHeading(name, ValueText(option), !option.keywords.empty());
    entries.push_back(ManualEntry(heading, option.manual));
  }
  return Lines(entries);
}

std::string TypeValue(char type) {
  std::string value = embedded_host::TypeName(type);
  for (char& c : value)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return value;
}

std::string ManualFilterOptions() {
  std::vector<std::string> entries;
  for (const FilterParameter& parameter : FilterParameters()) {
    const ParameterNote& note = parameter.note;
    const bool keywords = !note.keywords.empty();
    const std::string value = keywords ? JoinWords(note.keywords, "|") : TypeValue(parameter.type);
    entries.push_back(
        ManualEntry(ManualHeading("--" + std::string(note.name), value, keywords), note.manual));
  }
  return Lines(entries);
}

// A filter parameter's names on the command line: start_angle is also
// start-angle.
std::vector<std::string> Spellings(std::string_view name) {
  std::vector<std::string> spellings = {"--" + std::string(name)};
  std::string dashed = spellings.front();
  for (char& c : dashed)
    c = c == '_' ? '-' : c;
  if (dashed != spellings.front()) spellings.push_back(dashed);
  return spellings;
}

// Words joined by `between`, broken before a word that would pass the 100th
// column: the line keeps what `between` has before its trailing blanks, and
// `line_end`, and the next starts with `next`.
std::string Wrapped(const std::vector<std::string>& words, size_t column, std::string_view between,
                    std::string_view line_end, std::string_view next) {
  constexpr size_t kWidth = 100;
  const std::string_view kept = between.substr(0, between.find_last_not_of(' ') + 1);
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0 && column + between.size() + words[i].size() + line_end.size() > kWidth) {
      text += std::string(kept) + std::string(line_end) + "\n" + std::string(next);
      column = next.size();
    } else if (i > 0) {
      text += between;
      column += between.size();
    }
    text += words[i];
    column += words[i].size();
  }
  return text;
}

std::string CompletionOptions() {
  std::vector<std::string> words;
  for (const ToolOption& option : ToolOptions()) {
    if (option.short_name) words.push_back(std::string("-") + option.short_name);
    words.push_back("--" + std::string(option.name));
  }
  std::vector<std::string> dashed;
  for (const FilterParameter& parameter : FilterParameters()) {
    const std::vector<std::string> spellings = Spellings(parameter.note.name);
    words.push_back(spellings.front());
    dashed.insert(dashed.end(), spellings.begin() + 1, spellings.end());
  }
  words.insert(words.end(), dashed.begin(), dashed.end());
  return Wrapped(words, std::string_view("  local options=\"").size(), " ", "", "    ");
}

// "    --report | --plot)" and what the completion does after them.
std::string CaseArm(const std::vector<std::string>& options, std::string_view action) {
  return "    " + Wrapped(options, 4, " | ", " \\", "      ") + ")\n" + std::string(action) +
         "      return\n      ;;";
}

std::string WordsArm(const std::vector<std::string>& options,
                     std::span<const char* const> keywords) {
  return CaseArm(options, "      COMPREPLY=($(compgen -W \"" + JoinWords(keywords, " ") +
                              "\" -- \"$current\"))\n");
}

// After an option that takes keywords, they are offered; after one that
// takes a file, file names; after any other value, nothing.
std::string CompletionValues() {
  std::vector<std::string> arms;
  std::vector<std::string> files;
  std::vector<std::string> others;
  for (const ToolOption& option : ToolOptions()) {
    const std::string name = "--" + std::string(option.name);
    if (!option.keywords.empty()) {
      arms.push_back(WordsArm({name}, option.keywords));
    } else if (option.names_file) {
      files.push_back(name);
    } else if (TakesValue(option)) {
      others.push_back(name);
    }
  }
  std::vector<std::string> dashed;
  for (const FilterParameter& parameter : FilterParameters()) {
    const std::vector<std::string> spellings = Spellings(parameter.note.name);
    if (!parameter.note.keywords.empty()) {
      arms.push_back(WordsArm(spellings, parameter.note.keywords));
      continue;
    }
    others.push_back(spellings.front());
    dashed.insert(dashed.end(), spellings.begin() + 1, spellings.end());
  }
  others.insert(others.end(), dashed.begin(), dashed.end());
  if (!files.empty())
    arms.push_back(CaseArm(files, "      COMPREPLY=($(compgen -f -- \"$current\"))\n"));
  if (!others.empty()) arms.push_back(CaseArm(others, ""));
  return Lines(arms);
}

// What INPUT and OUTPUT can be, as the build reads and writes them.
std::string ManualOperands() {
  const std::string streams = R"(INPUT and OUTPUT default to standard input and standard output;
.B \-
names them too.
A YUV4MPEG2 stream (4:2:0, 4:2:2, 4:4:4 or monochrome, 8 to 16 bits) goes in
and out by default, in the same format, so the tool
sits between two
.BR ffmpeg (1)
commands; with
.B \-\-format bgra
raw BGRA frames do.)";
  if (!kVideoFiles) {
    return streams + R"(
.PP
Video files need FFmpeg's libraries, which this build of the tool lacks:
convert them into a stream and back with
.BR ffmpeg (1).)";
  }
  return R"(A video file INPUT, any that FFmpeg's libraries read (told by its content), is
decoded, its frames in presentation order with their own timestamps, at
their own depth (8 to 16 bits) and chroma layout (4:2:0, 4:2:2, 4:4:4, grey
or RGB); other layouts (semi\-planar, 4:1:1, packed) are converted to the
nearest of these without losing a bit, and the tool says so. A video file
OUTPUT is encoded into the container its name tells, by the input's own codec
where the container takes it (else libx264), at the input's depth, keeping
the video's timestamps and colour description, with every other stream of
INPUT (sound, subtitles, data, attachments, chapters, metadata) copied packet
for packet. It appears only when complete:
a failed or interrupted run leaves nothing, and an existing OUTPUT as it was.
.PP
.nf
.RS
tonewright in.mp4 out.mp4
.RE
.fi
.PP
)" + streams +
         R"( A name ending in
.BR .y4m ,
a pipe, content starting with
.B YUV4MPEG2
and
.B \-\-format bgra
are streams too.)";
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The template's one place for the list.
void Fill(std::string& text, const std::string& place, const std::string& list) {
  const size_t at = text.find(place);
  if (at == std::string::npos || text.find(place, at + 1) != std::string::npos) {
    throw std::runtime_error("the template needs " + place + " once");
  }
  text.replace(at, place.size(), list);
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

int Run(const std::vector<std::string>& args) {
  if (args.size() != 3 || (args[0] != "manual" && args[0] != "completion")) {
    std::fputs("usage: tonewright_texts manual|completion TEMPLATE OUTPUT\n", stderr);
    return 2;
  }
  std::string text = FileText(args[1]);
  if (args[0] == "manual") {
    Fill(text, "@OPERANDS@", ManualOperands());
    Fill(text, "@TOOL_OPTIONS@", ManualToolOptions());
    Fill(text, "@FILTER_OPTIONS@", ManualFilterOptions());
  } else {
    Fill(text, "@OPTIONS@", CompletionOptions());
    Fill(text, "@VALUES@", CompletionValues());
  }
  Write(args[2], text);
  return 0;
}

}  // namespace
}  // namespace tonewright

int main(int argc, char** argv) {
  try {
    return tonewright::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tonewright_texts: %s\n", error.what());
    return 1;
  }
}
