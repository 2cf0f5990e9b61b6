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

std::string Pad(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// "  --size WxH         frame size of a bgra stream", further lines of the
// text under its first.
std::string OptionLines(const ToolOption& option) {
  std::string usage = option.short_name ? std::string("-") + option.short_name + ", " : "";
  usage += "--" + std::string(option.name);
  if (TakesValue(option)) usage += " " + ValueText(option);
  std::string lines = "  " + Pad(usage, kNameColumn) + "  ";
  for (const char c : option.help) {
    lines += c;
    if (c == '\n') lines.append(kNameColumn + 4, ' ');
  }
  return lines + "\n";
}

std::string Usage() {
  std::string text =
      "Usage: tonewright [options] [INPUT [OUTPUT]]\n"
      "Runs the Levelwise filter over a video stream. INPUT and OUTPUT default to\n"
      "standard input and output; '-' names them too.\n"
      "\n"
      "Tool options:\n";
  for (const ToolOption& option : ToolOptions())
    text += OptionLines(option);
  return text + "\n";
}

constexpr char kExitStatus[] =
    "\nExit status: 0 on success, 1 when the input, the plug-in or the output fails,\n"
    "2 for a mistake on the command line.\n";

std::string ParameterLines(const std::vector<ParameterNote>& notes,
                           const embedded_host::Parameter& parameter) {
  const std::string usage = "--" + parameter.name + " " + embedded_host::TypeName(parameter.type);
  const ParameterNote* note = FindNote(notes, parameter.name);
  if (!note) return "  " + usage + "\n";
  return "  " + Pad(usage, 24) + "default " + note->default_text + "\n      " + note->meaning +
         "\n";
}

}  // namespace

std::string HelpText(const embedded_host::RegisteredFunction& function) {
  std::string text = Usage();
  text += "Filter options (" + function.name + ", as the plug-in registers them; '-' may\n" +
          "stand for '_' in a name):\n";
  const std::vector<ParameterNote> notes = ParameterNotes();
  for (const embedded_host::Parameter& parameter : function.parameters) {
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
  return Usage() +
         "Filter options: see tonewright --help. To correct a video, pipe it through:\n"
         "  ffmpeg -i in.mp4 -pix_fmt yuv420p -f yuv4mpegpipe - | tonewright | ffmpeg -i - "
         "out.mp4\n";
}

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
