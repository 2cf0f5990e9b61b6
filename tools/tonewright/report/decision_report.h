// What --report and --plot write. The plug-in's own correction code is run
// again beside the plug-in, with the settings it was given, on the same
// source frames in the same request order, so every request's statistics
// and decision are the ones the plug-in had. Each frame the plug-in returns
// is checked against the replayed decision, so the report cannot tell
// anything but what the plug-in did.
//
// The report and the plot are written like OUTPUT: under a temporary name,
// renamed at the end, and after a failure during the run they keep the
// requests whose frames were written.
#ifndef LEVELWISE_TONEWRIGHT_REPORT_DECISION_REPORT_H
#define LEVELWISE_TONEWRIGHT_REPORT_DECISION_REPORT_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avisynth.h"
#include "command_line.h"
#include "correction/frame_correction.h"
#include "filter/plugin_session.h"
#include "report/report_table.h"
#include "stream/output_file.h"
#include "stream/stream_format.h"

namespace tonewright {

class DecisionReport {
 public:
  // Does nothing, now or later, when the command line asks for neither file.
  // Otherwise the settings are rebuilt and both files opened here, so a
  // plug-in that cannot be replayed or a file that cannot be written is
  // refused before any frame is processed: ToolError or stream::StreamError.
  DecisionReport(const CommandLine& line, const PluginSession& session,
                 const std::vector<embedded_host::NamedArgument>& named,
                 const stream::StreamFormat& format);

  // The next request, for frame `n`, once its output frame is written.
  // Throws ToolError when `output` is not what the replayed decision gives
  // for `source`, and stream::StreamError when the report cannot be written.
  void Record(int n, const stream::StoredFrame& source, const PVideoFrame& output);

  // Makes the report and the plot what was recorded; throws
  // stream::StreamError or ToolError when that fails.
  void Commit();
  // The same after a failure of the run: returns nothing, or the failure to
  // keep them, as "; " and the problem.
  std::string KeepAfterFailure();

 private:
  struct Replay {
    correction::FrameCorrection correction;
    stream::StreamFormat format;
    std::string plugin_path;
    std::string caption;
  };

  std::optional<Replay> replay_;
  std::unique_ptr<stream::OutputFile> report_;
  std::unique_ptr<stream::OutputFile> plot_;
  std::vector<ReportRow> plotted_;
  int64_t requests_ = 0;
};

}  // namespace tonewright

#endif
