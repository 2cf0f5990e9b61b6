#include "run_tonewright.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>

#include "command/help_text.h"
#include "filter/colour_range.h"
#include "filter/filter_arguments.h"
#include "filter/plugin_session.h"
#include "input/frame_order.h"
#include "input/source_clip.h"
#include "input/source_input.h"
#include "input/stream_source.h"
#include "output/output_writer.h"
#include "output/progress.h"
#include "output/stream_frame_writer.h"
#include "report/decision_report.h"
#include "shared/frame_layout.h"
#include "shared/tool_error.h"
#include "stream/file_identity.h"
#include "stream/input_file.h"
#include "stream/output_file.h"
#include "stream/stream_error.h"

namespace tonewright {

namespace {

// Writing the output over the input while reading it would destroy the
// input, and writing into the pipe it comes from would feed the frames back
// in, so an OUTPUT that is the INPUT file or pipe, however named ("-" for
// standard output, redirected there too), is refused
// (ErrorCases.FilesThatCannotBeUsedAreNamed).
void RefuseSameFile(const stream::InputFile& input, const std::string& output_operand) {
  const auto output = stream::FileStatus(output_operand, STDOUT_FILENO);
  if (output && stream::SameFile(input.status(), *output)) {
    throw ToolError("OUTPUT is the same file as INPUT (" + input.name() +
                    "); write to another file");
  }
}

// Each frame is requested and handed to the writer before the next is read,
// which the writer writes while the next is filtered. The run is complete
// once the last frame asked for is written: with --order the input is not
// read on, so an endless or live input ends the run there too.
int64_t RunFrames(PluginSession& session, const PClip& filter, FrameSupply& supply,
                  FrameSequence sequence, OutputWriter& output, Progress& progress,
                  DecisionReport& report) {
  while (const auto n = sequence.Next()) {
    if (!supply.Has(*n)) break;
    const PVideoFrame frame = filter->GetFrame(*n, &session.env);
    // Checked against the replayed decision before it is written, so that a
    // report never lacks a row for a frame in the output.
    const SourceFrame& source = supply.Frame(*n);
    report.Record(*n, source.frame, frame);
    output.WriteFrame(frame, source.extras);
    progress.Update(output.frames_written());
  }
  output.Finish();
  return output.frames_written();
}

// Frames are the only large allocations: the source frame, the filter's new
// frame, and the bytes of a first frame as they arrive.
std::string OutOfMemory(const stream::StreamFormat& format) {
  return "out of memory for a " + std::to_string(format.size.width) + "x" +
         std::to_string(format.size.height) + " frame, which takes " +
         std::to_string(format.FrameBytes()) + " bytes";
}

// The output's own kind, which --format names for both sides; the filter
// keeps the source's size and rate.
stream::StreamFormat OutputFormat(const CommandLine& line, const SourceVideo& source) {
  return {line.kind, source.format.size, source.format.rate};
}

void WriteStream(PluginSession& session, const PClip& filter, SourceInput& source,
                 const std::optional<FrameOrder>& order, const CommandLine& line,
                 DecisionReport& report) {
  stream::OutputFile file(line.output);
  StreamFrameWriter frames(file, OutputFormat(line, source.video), source.video.y4m_header);
  OutputWriter output(file, frames);
  const auto total = order ? std::optional<int64_t>(OrderLength(*order)) : source.video.frame_count;
  Progress progress(!line.quiet && isatty(STDERR_FILENO), total);
  // Once writing has begun, a failure keeps the whole frames written so far.
  const auto fail = [&](const std::string& problem) {
    const int64_t written = output.SettledFrames();
    progress.Finish(written);
    output.FailAfter(problem + report.KeepAfterFailure(written));
  };
  try {
    output.WriteHeader();
    const int64_t written =
        RunFrames(session, filter, *source.supply, FrameSequence(order), output, progress, report);
    // Every file complete before any is made: a report that cannot be
    // written leaves an existing OUTPUT as it was.
    report.Finish(written);
    progress.Finish(written);
  } catch (const ToolError& error) {
    fail(error.what());
  } catch (const stream::StreamError& error) {
    fail(error.what());
  } catch (const AvisynthError& error) {
    fail(std::string("the filter failed: \"") + error.msg + "\"");
  } catch (const std::bad_alloc&) {
    fail(OutOfMemory(source.video.format));
  }
  output.Commit();
  report.Commit();
}

void FilterStream(PluginSession& session, std::vector<embedded_host::NamedArgument> named,
                  const std::optional<FrameOrder>& order, const CommandLine& line) {
  stream::InputFile input(line.input);
  RefuseSameFile(input, line.output);
  SourceInput source = OpenStreamSource(input, line);
  // Before the report is set up, which replays what the plug-in is given.
  const auto range_note =
      AddLimitedRangeLevels(source.video.limited_range, *session.function, named);
  if (range_note && !line.quiet) ReportLine(*range_note);
  DecisionReport report(line, session, named, ClipInfo(source.video.format, 0));
  const PClip clip = new SourceClip(source, SourceClipLength(order, source));
  const PClip filter = CreateFilter(session, clip, named);
  WriteStream(session, filter, source, order, line, report);
}

// --help and --version answer whether or not a plug-in can be loaded: what
// the tool is and what it looked for is what a user needs most when it
// cannot.
int Describe(const CommandLine& line) {
  std::optional<PluginSession> session;
  std::string problem;
  try {
    session.emplace(LocatePlugin(line.plugin));
  } catch (const ToolError& error) {
    problem = error.what();
  }
  std::string text;
  if (line.help) {
    text = session ? HelpText(*session->function) : HelpTextWithoutPlugin(problem);
  } else {
    text = session ? VersionText(session->path, session->description)
                   : VersionTextWithoutPlugin(problem);
  }
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace

int RunTonewright(const CommandLine& line) {
  if (line.help || line.version) return Describe(line);
  const auto order =
      line.order ? std::optional<FrameOrder>(ParseFrameOrder(*line.order)) : std::nullopt;
  // Nobody types video: waiting for it on a terminal would look like a hang.
  if (line.input == "-" && isatty(STDIN_FILENO)) {
    throw UsageError(
        "standard input is a terminal, not a video stream: name INPUT or pipe a stream in (see "
        "--help)");
  }
  PluginSession session(LocatePlugin(line.plugin));
  const auto named = BindFilterArguments(*session.function, line.filter_options, session.env);
  if (const auto warning = MeasureKeywordWarning(named)) ReportLine(*warning);
  FilterStream(session, named, order, line);
  return 0;
}

}  // namespace tonewright
