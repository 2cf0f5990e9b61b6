/*
 * Builds the tool's texts from the option table and the plug-in's registered signature. Usage is
 * shared by all three entry points: the usage line, this build's operand paragraph, then one block
 * per entry of ToolOptions(). HelpText adds a line for each registered parameter, with default and
 * meaning taken from ParameterNotes() when a note of that name exists. The WithoutPlugin variants
 * and VersionText print the problem or path through stream::Printable, and both help variants end
 * with the exit-status paragraph.
 */
#include "command/help_text.h"

#include <vector>

#include "command/parameter_notes.h"
#include "command/tool_options.h"
#include "stream/text.h"

namespace tonewright {

namespace {

// The help's column of option names, as wide as the longest; two spaces
// follow it.
constexpr size_t kNameColumn = 17;

// Only ever lengthens: a text already at or past the width comes back unchanged, so an overlong
// usage in ParameterLines runs straight into "default" with no space.
std::string Pad(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// "  --size WxH         frame size of a bgra stream", further lines of the
// text under its first.
std::string OptionLines(const ToolOption& option) {
  // A short name adds a prefix, as in "-q, --quiet"; an option whose short_name is 0 gets none.
  std::string usage = option.short_name ? std::string("-") + option.short_name + ", " : "";
  usage += "--" + std::string(option.name);
  if (TakesValue(option)) usage += " " + ValueText(option);
  // A name too long for the column has its text on the lines below.
  std::string lines = "  " + usage;
  // Either branch starts the help at column kNameColumn + 4 = 21. For example, "--size WxH" is 10
  // characters, so it is followed by 17 + 2 - 10 = 9 spaces (2 + 10 + 9 = 21). "--max-frame-size
  // WxH" is 20 characters, more than 17, so it gets a newline and 21 spaces instead.
  lines += usage.size() > kNameColumn ? "\n" + std::string(kNameColumn + 4, ' ')
                                      : std::string(kNameColumn + 2 - usage.size(), ' ');
  // Each '\n' inside the help is followed by the same 21-space indent, so continuation lines sit
  // under the first. The table's help strings do not end in '\n', so no trailing indent is left.
  for (const char c : option.help) {
    lines += c;
    if (c == '\n') lines.append(kNameColumn + 4, ' ');
  }
  return lines + "\n";
}

// What INPUT and OUTPUT can be in this build.
constexpr const char* kOperands =
    kVideoFiles ? "Runs the Levelwise filter over a video file or stream. A video file INPUT\n"
                  "(any the FFmpeg libraries read) is decoded; a video file OUTPUT is encoded,\n"
                  "with every other stream of INPUT copied. YUV4MPEG2 and raw BGRA streams go\n"
                  "through '-' (standard input and output, the defaults), .y4m files, pipes\n"
                  "and --format bgra.\n"
                : "Runs the Levelwise filter over a YUV4MPEG2 or raw BGRA video stream. INPUT\n"
                  "and OUTPUT default to standard input and output; '-' names them too.\n"
                  "Video files (tonewright in.mp4 out.mp4) need FFmpeg's libraries, which this\n"
                  "build lacks: convert them with ffmpeg into a stream and back.\n";

// The options come in ToolOptions() order, which leaves out the video-file ones in a build without
// FFmpeg, so the help never lists an option the parser would refuse.
std::string Usage() {
  std::string text = std::string("Usage: tonewright [options] [INPUT [OUTPUT]]\n") + kOperands +
                     "\n"
                     "Tool options:\n";
  for (const ToolOption& option : ToolOptions())
    text += OptionLines(option);
  return text + "\n";
}

// The leading newline leaves a blank line between the last listed option or parameter and this
// paragraph.
constexpr char kExitStatus[] =
    "\nExit status: 0 on success, 1 when the input, the plug-in or the output fails,\n"
    "2 for a mistake on the command line.\n";

// The usage "--name type" is padded to 24 columns before "default". The meaning goes on a second
// line indented six spaces. A parameter the table has no note for gets only its usage line.
std::string ParameterLines(const std::vector<ParameterNote>& notes,
                           const embedded_host::Parameter& parameter) {
  const std::string usage = "--" + parameter.name + " " + embedded_host::TypeName(parameter.type);
  // Names are matched without regard to ASCII case.
  const ParameterNote* note = FindNote(notes, parameter.name);
  if (!note) return "  " + usage + "\n";
  return "  " + Pad(usage, 24) + "default " + note->default_text + "\n      " + note->meaning +
         "\n";
}

}  // namespace

// Parameters are listed in the plug-in's registration order, not the table's.
std::string HelpText(const embedded_host::RegisteredFunction& function) {
  std::string text = Usage();
  text += "Filter options (" + function.name + ", as the plug-in registers them; '-' may\n" +
          "stand for '_' in a name):\n";
  const std::vector<ParameterNote> notes = ParameterNotes();
  for (const embedded_host::Parameter& parameter : function.parameters) {
    // A registered parameter with an empty name has no option to give it, so it is left out.
    if (!parameter.name.empty()) text += ParameterLines(notes, parameter);
  }
  return text + kExitStatus;
}

std::string HelpTextWithoutPlugin(const std::string& problem) {
  return Usage() +
         "Filter options: not listed, since they come from the plug-in, which was not\n"
         "loaded: " +
         stream::Printable(problem) + "\n" + kExitStatus;
}

std::string UsageText() {
  const std::string pipe =
      "  ffmpeg -i in.mp4 -pix_fmt yuv420p -f yuv4mpegpipe - | tonewright | ffmpeg -i - "
      "out.mp4\n";
  if (kVideoFiles) {
    return Usage() +
           "Filter options: see tonewright --help. To correct a video, keeping its sound:\n"
           "  tonewright in.mp4 out.mp4\n"
           "or pipe a stream through:\n" +
           pipe;
  }
  return Usage() + "Filter options: see tonewright --help. To correct a video, pipe it through:\n" +
         pipe;
}

// TONEWRIGHT_VERSION is pasted in as a string literal at compile time. A null description prints
// as empty quotes.
std::string VersionText(const std::string& plugin_path, const char* description) {
  return "tonewright " TONEWRIGHT_VERSION "\nIt runs the Levelwise filter from the plug-in " +
         stream::Printable(plugin_path) + ", which describes itself as \"" +
         stream::Printable(description ? description : "") + "\".\n";
}

std::string VersionTextWithoutPlugin(const std::string& problem) {
  return "tonewright " TONEWRIGHT_VERSION "\nNo Levelwise plug-in was loaded: " +
         stream::Printable(problem) + "\n";
}

}  // namespace tonewright
