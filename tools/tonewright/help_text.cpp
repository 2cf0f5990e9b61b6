/*
 * Builds the tool's --help, short usage and --version texts. The help lists the tool's own options
 * and then walks the plug-in's registered parameters in their registered order. Each parameter is
 * paired by name with a note holding its default and meaning. A parameter with no note still gets
 * a line with its type, and a note whose parameter the plug-in does not register never appears.
 * The variants without a plug-in show the load problem instead, passed through stream::Printable
 * like every outside text here.
 */
#include "help_text.h"

#include <cstdio>
#include <vector>

#include "correction/filter_settings.h"
#include "stream/text.h"

namespace tonewright {

namespace {

struct ParameterNote {
  const char* name;
  // This is a string built at run time from the filter's defaults, while name and meaning are
  // literals.
  std::string default_text;
  const char* meaning;
};

// An angle as a script would write it: six significant digits, so 0.14f
// reads "0.14" rather than the 0.14000000059604645 it widens to.
std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}

// Only for the help text: the plug-in's registered signature stays the
// authority on which parameters exist and of what type. The defaults are the
// filter's own.
std::vector<ParameterNote> Notes() {
  const correction::FilterSettings& defaults = correction::kDefaultSettings;
  // measure_mode indexes kMeasureKeywords, so the keyword shown as p's default follows whatever
  // the default mode is.
  const auto measure = static_cast<size_t>(defaults.measure_mode);
  return {
      {"p", correction::kMeasureKeywords[measure],
       "how a frame's level is measured: max, average or median"},
      {"min", std::to_string(defaults.min),
       "lowest output level; 16 for a stream marked XCOLORRANGE=LIMITED"},
      {"max", std::to_string(defaults.max),
       "highest output level; 235 for a stream marked XCOLORRANGE=LIMITED"},
      {"dynamicity", std::to_string(defaults.dynamicity),
       "weight of the current frame in temporal smoothing, percent"},
      {"scene", std::to_string(defaults.scene), "scene-change threshold, percent"},
      {"start", std::to_string(defaults.start), "input level where the target curve's knee starts"},
      {"end", std::to_string(defaults.end), "input level where the knee ends"},
      {"start_angle", FloatText(correction::kDefaultStartAngle),
       "knee slope at start, relative to the straight line"},
      {"end_angle", FloatText(correction::kDefaultEndAngle),
       "knee slope at end, relative to the straight line"},
  };
}

// The text ends in a blank line, so the filter options follow after a gap; kExitStatus starts with
// a newline for the same reason.
constexpr char kUsage[] =
    "Usage: tonewright [options] [INPUT [OUTPUT]]\n"
    "Runs the Levelwise filter over a video stream. INPUT and OUTPUT default to\n"
    "standard input and output; '-' names them too.\n"
    "\n"
    "Tool options:\n"
    "  --format y4m|bgra  stream format, in and out (default y4m: YUV4MPEG2 4:2:0\n"
    "                     8-bit; bgra: raw 4-byte B,G,R,A pixels, top row first)\n"
    "  --size WxH         frame size of a bgra stream\n"
    "  --fps RATE         frame rate of a bgra stream: N, N/D or a decimal such as\n"
    "                     29.97, read exactly (2997/100); default 25\n"
    "  --order LIST       request and write frames in this order, e.g. 0-99,5,5\n"
    "                     (ranges may run backwards: 9-0); default: stream order.\n"
    "                     The input is read only as far as the highest frame named.\n"
    "  --report FILE      a CSV line per frame request: the frame's own levels, whether\n"
    "                     it started a scene, the black point and gain it was written\n"
    "                     with, and whether it was corrected ('-': standard output)\n"
    "  --plot FILE.png    the same run drawn over time, 1200x600\n"
    "  --plugin PATH      the plug-in library to load\n"
    "  -q, --quiet        no progress line on a terminal, and no note about the\n"
    "                     output levels of a limited-range stream\n"
    "  -h, --help         this text\n"
    "  --version          the tool's version and the plug-in it loads\n"
    "\n";

constexpr char kExitStatus[] =
    "\nExit status: 0 on success, 1 when the input, the plug-in or the output fails,\n"
    "2 for a mistake on the command line.\n";

const ParameterNote* NoteFor(const std::vector<ParameterNote>& notes, const std::string& name) {
  for (const ParameterNote& note : notes) {
    // The match ignores case, so a parameter registered as Min still finds the min note.
    if (correction::EqualsIgnoringAsciiCase(note.name, name)) return &note;
  }
  return nullptr;
}

std::string Pad(std::string text, size_t width) {
  // Text at or past the width is returned as is; a usage of 14 characters gets 10 spaces.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string ParameterLines(const std::vector<ParameterNote>& notes,
                           const embedded_host::Parameter& parameter) {
  const std::string usage = "--" + parameter.name + " " + embedded_host::TypeName(parameter.type);
  const ParameterNote* note = NoteFor(notes, parameter.name);
  // A parameter without a note gets only its usage line, with no default or meaning.
  if (!note) return "  " + usage + "\n";
  // A parameter with a note gets two lines. The first has the usage padded to 24 characters after
  // the two-space indent, then the default. The second has the meaning, indented six spaces.
  return "  " + Pad(usage, 24) + "default " + note->default_text + "\n      " + note->meaning +
         "\n";
}

}  // namespace

std::string HelpText(const embedded_host::RegisteredFunction& function) {
  std::string text = kUsage;
  text += "Filter options (" + function.name + ", as the plug-in registers them; '-' may\n" +
          "stand for '_' in a name):\n";
  const std::vector<ParameterNote> notes = Notes();
  for (const embedded_host::Parameter& parameter : function.parameters) {
    // Unnamed parameters cannot be given as options, so they are left out of the list.
    if (!parameter.name.empty()) text += ParameterLines(notes, parameter);
  }
  return text + kExitStatus;
}

std::string HelpTextWithoutPlugin(const std::string& problem) {
  // The problem is printed where the filter options would be, so --help still works when the
  // plug-in fails to load.
  return std::string(kUsage) +
         "Filter options: not listed, since they come from the plug-in, which was not\n"
         "loaded: " +
         stream::Printable(problem) + "\n" + kExitStatus;
}

std::string UsageText() {
  // This short text needs no plug-in: it points to --help for the filter options and shows a
  // typical pipe.
  return std::string(kUsage) +
         "Filter options: see tonewright --help. To correct a video, pipe it through:\n"
         "  ffmpeg -i in.mp4 -pix_fmt yuv420p -f yuv4mpegpipe - | tonewright | ffmpeg -i - "
         "out.mp4\n";
}

std::string VersionText(const std::string& plugin_path, const char* description) {
  // TONEWRIGHT_VERSION is a string literal joined to its neighbours at compile time. A null
  // description prints as an empty pair of quotes.
  return "tonewright " TONEWRIGHT_VERSION "\nIt runs the Levelwise filter from the plug-in " +
         stream::Printable(plugin_path) + ", which describes itself as \"" +
         stream::Printable(description ? description : "") + "\".\n";
}

std::string VersionTextWithoutPlugin(const std::string& problem) {
  return "tonewright " TONEWRIGHT_VERSION "\nNo Levelwise plug-in was loaded: " +
         stream::Printable(problem) + "\n";
}

}  // namespace tonewright
