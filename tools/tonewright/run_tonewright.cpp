#include "run_tonewright.h"

#include <unistd.h>

#include <cstdio>
#include <limits>
#include <memory>

#include "filter_arguments.h"
#include "frame_order.h"
#include "help_text.h"
#include "input_file.h"
#include "measure_keyword.h"
#include "number_text.h"
#include "output_file.h"
#include "plugin_location.h"
#include "plugin_session.h"
#include "progress.h"
#include "same_file.h"
#include "sequential_supply.h"
#include "spooled_supply.h"
#include "stream_clip.h"
#include "stream_input.h"
#include "stream_writer.h"
#include "tool_error.h"

namespace {

std::string FramesWritten(int64_t count) {
  return Counted(count, "frame") + " written";
}

void Warn(const std::string& text) {
  std::fprintf(stderr, "tonewright: %s\n", text.c_str());
}

// Reads as far as the highest frame asked for, so a number outside the clip
// is found before anything is written.
void CheckOrderFits(const FrameOrder& order, SpooledSupply& supply) {
  if (supply.Has(HighestFrame(order))) return;
  const int64_t count = supply.frames_found();
  const int outside = *FirstOutside(order, count);
  const std::string frames = count == 0 ? "no frames" : "frames 0-" + std::to_string(count - 1);
  throw ToolError("--order names frame " + std::to_string(outside) + ", outside the clip (" +
                  frames + ")");
}

// A pipe's length is known only at its end: until then the clip claims every
// frame number, and the run stops where the stream does.
int ClipLength(const StreamInput& stream, const std::optional<FrameOrder>& order,
               const SpooledSupply* spooled) {
  if (const auto known = stream.reader->KnownFrameCount()) {
    return static_cast<int>(std::min<int64_t>(*known, std::numeric_limits<int>::max()));
  }
  if (order) return static_cast<int>(spooled->frames_found());
  return std::numeric_limits<int>::max();
}

int64_t RunFrames(PluginSession& session, const PClip& filter, FrameSupply& supply,
                  FrameSequence sequence, StreamWriter& writer, Progress& progress) {
  while (const auto n = sequence.Next()) {
    if (!supply.Has(*n)) break;
    const PVideoFrame frame = filter->GetFrame(*n, &session.env);
    writer.WriteFrame(frame, *supply.Frame(*n));
    progress.Update(writer.frames_written());
  }
  supply.ReadRest();
  return writer.frames_written();
}

// Keeps the whole frames written before a failure, and says how many.
[[noreturn]] void FailAfter(const std::string& problem, OutputFile& output, int64_t written) {
  std::string message = problem;
  try {
    output.Commit();
  } catch (const ToolError& error) {
    message += "; " + std::string(error.what());
  }
  throw ToolError(message + "; " + FramesWritten(written));
}

void WriteStream(PluginSession& session, const PClip& filter, FrameSupply& supply,
                 const StreamInput& stream, const std::optional<FrameOrder>& order,
                 const CommandLine& line) {
  OutputFile output(line.output);
  StreamWriter writer(output, stream.format);
  const auto total =
      order ? std::optional<int64_t>(OrderLength(*order)) : stream.reader->KnownFrameCount();
  Progress progress(!line.quiet && isatty(STDERR_FILENO), total);
  try {
    writer.WriteHeader(stream.header);
    progress.Finish(RunFrames(session, filter, supply, FrameSequence(order), writer, progress));
  } catch (const ToolError& error) {
    progress.Finish(writer.frames_written());
    FailAfter(error.what(), output, writer.frames_written());
  } catch (const AvisynthError& error) {
    progress.Finish(writer.frames_written());
    FailAfter(std::string("the filter failed: \"") + error.msg + "\"", output,
              writer.frames_written());
  }
  output.Commit();
}

void FilterStream(PluginSession& session, const std::vector<embedded_host::NamedArgument>& named,
                  const std::optional<FrameOrder>& order, const CommandLine& line) {
  InputFile input(line.input);
  if (IsSameFile(input.status(), line.output)) {
    throw ToolError("OUTPUT is the same file as INPUT (" + input.name() +
                    "); write to another file");
  }
  StreamInput stream = OpenStream(input, line);
  std::unique_ptr<SpooledSupply> spooled;
  std::unique_ptr<SequentialSupply> sequential;
  FrameSupply* supply = nullptr;
  if (order) {
    spooled = std::make_unique<SpooledSupply>(*stream.reader, input, stream.format.FrameBytes());
    CheckOrderFits(*order, *spooled);
    supply = spooled.get();
  } else {
    sequential = std::make_unique<SequentialSupply>(*stream.reader);
    supply = sequential.get();
  }
  const bool top_field_first = stream.header && stream.header->top_field_first;
  const PClip source = new StreamClip(stream.format, ClipLength(stream, order, spooled.get()),
                                      top_field_first, *supply);
  const PClip filter = CreateFilter(session, source, named);
  WriteStream(session, filter, *supply, stream, order, line);
}

}  // namespace

int RunTonewright(const CommandLine& line) {
  const auto order =
      line.order ? std::optional<FrameOrder>(ParseFrameOrder(*line.order)) : std::nullopt;
  PluginSession session(LocatePlugin(line.plugin));
  if (line.help) {
    std::fputs(HelpText(*session.function).c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("tonewright %s\nplug-in %s: %s\n", TONEWRIGHT_VERSION, session.path.c_str(),
                session.description ? session.description : "");
    return 0;
  }
  const auto named = BindFilterArguments(*session.function, line.filter_options, session.env);
  if (const auto warning = MeasureKeywordWarning(named)) Warn(*warning);
  FilterStream(session, named, order, line);
  return 0;
}
