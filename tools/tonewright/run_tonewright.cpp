#include "run_tonewright.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>

#include "command/help_text.h"
#include "filter/colour_range.h"
#include "filter/option_arguments.h"
#include "filter/plugin_session.h"
#include "filter/setting_limits.h"
#include "shared/bound_settings.h"
#include "input/frame_order.h"
#include "input/source_clip.h"
#include "input/source_input.h"
#include "input/stream_source.h"
#include "operand_kinds.h"
#include "output/output_writer.h"
#include "output/progress.h"
#include "output/stream_frame_writer.h"
#include "report/decision_report.h"
#include "run_settings.h"
#include "shared/frame_layout.h"
#include "shared/tool_error.h"
#include "stream/file_identity.h"
#include "stream/input_file.h"
#include "stream/output_file.h"
#include "stream/stream_error.h"

#ifdef TONEWRIGHT_VIDEO_FILES
#include "input/media_input.h"
#include "output/media_frame_writer.h"
#endif

namespace tonewright {

namespace {

// Writing the output over the input while reading it would destroy the
// input, and writing into the pipe it comes from would feed the frames back
// in, so an OUTPUT that is the INPUT file or pipe, however named ("-" for
// standard output, redirected there too), is refused
// (ErrorCases.FilesThatCannotBeUsedAreNamed).
void RefuseSameFile(const struct stat& input, const std::string& input_name,
                    const std::string& output_operand) {
  const auto output = stream::FileStatus(output_operand, STDOUT_FILENO);
  if (output && stream::SameFile(input, *output)) {
    throw ToolError("OUTPUT is the same file as INPUT (" + input_name + "); write to another file");
  }
}

void RefuseSameFile(const stream::InputFile& input, const std::string& output_operand) {
  RefuseSameFile(input.status(), input.name(), output_operand);
}

#ifdef TONEWRIGHT_VIDEO_FILES
// A video file INPUT, which the libraries open by its name.
void RefuseSameFile(const std::string& input, const std::string& output_operand) {
  if (const auto status = stream::FileStatus(input, STDIN_FILENO))
    RefuseSameFile(*status, input, output_operand);
}
#endif

// Each frame is requested and handed to the writer before the next is read,
// which the writer writes while the next is filtered. The run is complete
// once the last frame asked for is written: with --order the input is not
// read on, so an endless or live input ends the run there too. Returns the
// frames written and sets `input_notice` to what the input has to say at its
// end.
int64_t RunFrames(PluginSession& session, const PClip& filter, FrameSupply& supply,
                  FrameSequence sequence, OutputWriter& output, Progress& progress,
                  DecisionReport& report, std::string& input_notice) {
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
  input_notice = supply.Ended();
  output.Finish();
  return output.frames_written();
}

// An output of a stream that said nothing of its range (or nothing this
// tool reads) says it is limited range, as it was taken.
void SayLimitedRange(stream::Y4mHeader& header) {
  std::erase_if(header.tags, [](const std::string& tag) { return tag.rfind("XCOLORRANGE=", 0) == 0; });
  header.tags.push_back("XCOLORRANGE=LIMITED");
}

// Frames are the only large allocations: the source frame, the filter's new
// frame, and the bytes of a first frame as they arrive.
std::string OutOfMemory(const stream::StreamFormat& format) {
  return "out of memory for a " + std::to_string(format.size.width) + "x" +
         std::to_string(format.size.height) + " frame, which takes " +
         std::to_string(format.FrameBytes()) + " bytes";
}

std::optional<int64_t> ProgressTotal(const std::optional<FrameOrder>& order,
                                     const SourceVideo& source) {
  if (order) return OrderLength(*order);
  return source.frame_count ? source.frame_count : source.frames_stated;
}

// `keep` is what `file` was opened with: a failure keeps the report's rows of
// the frames it keeps.
void WriteOutput(PluginSession& session, const PClip& filter, SourceInput& source,
                 const std::optional<FrameOrder>& order, const CommandLine& line,
                 DecisionReport& report, stream::OutputFile& file,
                 stream::OutputFile::KeepPartial keep, FrameWriter& frames) {
  OutputWriter output(file, frames);
  Progress progress(!line.quiet && isatty(STDERR_FILENO), ProgressTotal(order, source.video));
  // Once writing has begun, a failure keeps the whole frames written so far,
  // where the output is of use without its end.
  const bool keeps_partial = keep == stream::OutputFile::KeepPartial::Yes;
  const auto fail = [&](const std::string& problem) {
    const int64_t written = output.SettledFrames();
    progress.Finish(written);
    output.FailAfter(problem + report.KeepAfterFailure(keeps_partial ? written : 0));
  };
  std::string input_notice;
  try {
    output.WriteHeader();
    const int64_t written = RunFrames(session, filter, *source.supply, FrameSequence(order), output,
                                      progress, report, input_notice);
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
  if (!input_notice.empty()) ReportLine(input_notice);
}

// A video file, or a stream: see operand_kinds.h.
SourceInput OpenSource(const CommandLine& line, const FileKinds& kinds,
                       std::optional<stream::InputFile>& input) {
#ifdef TONEWRIGHT_VIDEO_FILES
  if (kinds.video_input) {
    RefuseSameFile(line.input, line.output);
    return OpenMediaInput(InputSettingsOf(line));
  }
#else
  (void)kinds;
#endif
  input.emplace(line.input);
  RefuseSameFile(*input, line.output);
  return OpenStreamSource(*input, InputSettingsOf(line));
}

// The filter over the source, written by a writer of OUTPUT's kind. A
// video file's writer is made before any frame is read, as its sink must
// be, and refuses what it cannot write before the filter is set up.
void FilterRun(PluginSession& session, std::vector<embedded_host::NamedArgument> named,
               const std::optional<FrameOrder>& order, const CommandLine& line) {
#ifdef TONEWRIGHT_VIDEO_FILES
  const FileKinds kinds = ChooseFileKinds(line);
#else
  const FileKinds kinds;
#endif
  std::optional<stream::InputFile> input;
  SourceInput source = OpenSource(line, kinds, input);
  // Notes for the user: a conversion for the filter, a limited-range
  // source's levels, taken before the report is set up, which replays what
  // the plug-in is given.
  std::vector<std::string> notes;
  if (!source.video.conversion.empty()) notes.push_back(source.video.conversion);
  if (kinds.video_input && !kinds.video_output &&
      source.video.format.kind == stream::StreamKind::Bgra) {
    notes.push_back("the video is RGB: writing raw BGRA frames of " +
                    std::to_string(source.video.format.size.width) + "x" +
                    std::to_string(source.video.format.size.height) +
                    " (read them back with --format bgra --size WxH)");
  }
  std::vector<std::string> given;
  for (const embedded_host::NamedArgument& argument : named)
    given.push_back(argument.name);
  if (const auto range_note = AddLimitedRangeLevels(
          source.video.limited_range, source.video.limited_range_tag, *session.function, named)) {
    notes.push_back(*range_note);
  }
  // A stand-in plug-in's own parameters are its own business.
  if (session.function->params == correction::kScriptSignature)
    CheckSettingLimits(BoundSettings(*session.function, named), given);
  const auto show_notes = [&] {
    if (line.quiet) return;
    for (const std::string& note : notes)
      ReportLine(note);
  };
#ifdef TONEWRIGHT_VIDEO_FILES
  // Shown once everything is set up: a file that cannot be written is one
  // line alone.
  if (kinds.video_output) {
    stream::OutputFile file(line.output, stream::OutputFile::Staging::Unnamed,
                            stream::OutputFile::KeepPartial::No);
    MediaFrameWriter frames(file, source.video, source.video_file, SinkSettingsOf(line),
                            order.has_value());
    notes.insert(notes.end(), frames.notices().begin(), frames.notices().end());
    DecisionReport report(ReportFilesOf(line), *session.function, session.path, named,
                          source.video.format);
    const PClip clip = new SourceClip(source, SourceClipLength(order, source));
    const PClip filter = CreateFilter(session, clip, named, source.video.format);
    show_notes();
    WriteOutput(session, filter, source, order, line, report, file,
                stream::OutputFile::KeepPartial::No, frames);
    return;
  }
#endif
  if (source.video.format.kind == stream::StreamKind::Rgb) {
    throw ToolError("the video is " + DescribeFormat(source.video.format) +
                    ", which no stream holds: name a video file as OUTPUT (e.g. out.mkv)");
  }
  show_notes();
  DecisionReport report(ReportFilesOf(line), *session.function, session.path, named,
                        source.video.format);
  const PClip clip = new SourceClip(source, SourceClipLength(order, source));
  const PClip filter = CreateFilter(session, clip, named, source.video.format);
  stream::OutputFile file(line.output);
  // The output's own kind is the source's (--format names it for both sides
  // of a stream run); the filter keeps the source's size and rate. Its range
  // is said, where the input left it unsaid.
  std::optional<stream::Y4mHeader> header = source.video.y4m_header;
  if (header && source.video.range_untagged) SayLimitedRange(*header);
  StreamFrameWriter frames(file, source.video.format, header);
  WriteOutput(session, filter, source, order, line, report, file,
              stream::OutputFile::KeepPartial::Yes, frames);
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
  FilterRun(session, named, order, line);
  return 0;
}

}  // namespace tonewright
