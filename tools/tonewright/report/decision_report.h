// What --report and --plot write. The plug-in's own correction code is run
// again beside the plug-in, with the settings it was given, on the same
// source frames in the same request order, so every request's statistics
// and decision are the ones the plug-in had. Each frame the plug-in returns
// is checked against the replayed decision, so the report cannot tell
// anything but what the plug-in did.
//
// The report and the plot are written like OUTPUT: under a temporary name,
// renamed at the end together with OUTPUT, and after a failure during the run
// they keep the requests whose frames were written.
#ifndef LEVELWISE_TONEWRIGHT_REPORT_DECISION_REPORT_H
#define LEVELWISE_TONEWRIGHT_REPORT_DECISION_REPORT_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avisynth.h"
#include "embedded_host/script_environment.h"
#include "report/frame_replay.h"
#include "report/report_files.h"
#include "report/report_table.h"
#include "stream/output_file.h"
#include "stream/stream_format.h"

namespace tonewright {

class DecisionReport {
 public:
  // Does nothing, now or later, when `files` names neither file. Otherwise
  // the settings the plug-in at `plugin_path` was given through `function`
  // are rebuilt and both files opened here, so a plug-in that cannot be
  // replayed or a file that cannot be written is refused before any frame
  // is processed: ToolError or stream::StreamError.
  DecisionReport(const ReportFiles& files, const embedded_host::RegisteredFunction& function,
                 const std::string& plugin_path,
                 const std::vector<embedded_host::NamedArgument>& named,
                 const stream::StreamFormat& format);

  // The next request, for frame `n`, before its output frame is written.
  // Throws ToolError when `output` is not what the replayed decision gives
  // for `source`.
  void Record(int n, const PVideoFrame& source, const PVideoFrame& output);

  // Writes the report and the plot of the first `frames_written` requests,
  // those whose frames are in the output, without making them the files yet:
  // a run's files are made together once every one is complete, so a report
  // that cannot be written (a full disk, /dev/full) leaves OUTPUT as it was.
  // Throws stream::StreamError or ToolError when that fails.
  void Finish(int64_t frames_written);
  // Makes what Finish wrote the files; throws stream::StreamError when that
  // fails.
  void Commit();
  // The same after a failure of the run, by the rules of OUTPUT: a file that
  // existed stays as it was, a new one keeps those requests. Returns what the
  // error line should add: "; NAME left as it was" for each file kept, and
  // any failure to keep one.
  std::string KeepAfterFailure(int64_t frames_written);

 private:
  void Write(int64_t frames_written);

  struct Replay {
    FrameReplay frames;
    std::string plugin_path;
    std::string caption;
  };

  std::optional<Replay> replay_;
  std::unique_ptr<stream::OutputFile> report_;
  std::unique_ptr<stream::OutputFile> plot_;
  std::vector<ReportRow> rows_;
  // Each file is written once, by Finish or else after a failure.
  bool report_written_ = false;
  bool plot_written_ = false;
};

}  // namespace tonewright

#endif
