#include "report/decision_report.h"

#include <algorithm>

#include <sys/stat.h>

#include <iterator>
#include <stdexcept>
#include <string_view>

#include "pictures/png_file.h"
#include "report/decision_plot.h"
#include "report/output_check.h"
#include "report/report_settings.h"
#include "report/source_statistics.h"
#include "shared/tool_error.h"
#include "stream/stream_error.h"
#include "stream/text.h"

namespace tonewright {

namespace {

// Two names of one file, by name or once links are followed. A device such
// as /dev/null takes any number of writers, so it is never one file here.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  const bool found = stat(a.c_str(), &first) == 0;
  if (found && S_ISCHR(first.st_mode)) return false;
  return a == b || (found && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
                    first.st_ino == second.st_ino);
}

struct Target {
  std::string_view name;
  const std::string* path;  // none when not given
};

const std::string* Given(const std::optional<std::string>& operand) {
  return operand ? &*operand : nullptr;
}

// A report written over INPUT would destroy it, and one that shares a file
// with OUTPUT or the other report would replace it. Standard output was
// settled with the command line.
void RefuseSharedFiles(const CommandLine& line) {
  const Target targets[] = {{"INPUT", &line.input},
                            {"OUTPUT", &line.output},
                            {"--report", Given(line.report)},
                            {"--plot", Given(line.plot)}};
  for (size_t i = 2; i < std::size(targets); ++i) {
    const std::string* operand = targets[i].path;
    if (!operand || *operand == "-") continue;
    for (size_t j = 0; j < i; ++j) {
      const std::string* other = targets[j].path;
      if (!other || *other == "-") continue;
      if (SameFile(*operand, *other)) {
        throw ToolError(std::string(targets[i].name) + " is the same file as " +
                        std::string(targets[j].name) + " (" + stream::Printable(*operand) +
                        "); write to another file");
      }
    }
  }
}

std::unique_ptr<stream::OutputFile> Open(const std::optional<std::string>& operand) {
  if (!operand) return nullptr;
  return std::make_unique<stream::OutputFile>(*operand);
}

void WriteText(stream::OutputFile& file, const std::string& text) {
  file.WriteRecord(text.data(), text.size());
}

}  // namespace

DecisionReport::DecisionReport(const CommandLine& line, const PluginSession& session,
                               const std::vector<embedded_host::NamedArgument>& named,
                               const VideoInfo& vi) {
  if (!line.report && !line.plot) return;
  const correction::FilterSettings settings =
      ReportedSettings(*session.function, named, session.path);
  RefuseSharedFiles(line);
  replay_.emplace(
      Replay{correction::FrameCorrection(settings), vi, session.path, SettingsCaption(settings)});
  report_ = Open(line.report);
  plot_ = Open(line.plot);
}

void DecisionReport::Record(int n, const PVideoFrame& source, const PVideoFrame& output) {
  if (!replay_) return;
  correction::FrameCorrection& correction = replay_->correction;
  const correction::FrameStatistics stats =
      SourceStatistics(source, replay_->vi, correction.settings().measure_mode);
  const correction::CorrectionDecision decision = correction.Next(stats);
  const int64_t request = static_cast<int64_t>(rows_.size());
  if (!OutputFollowsDecision(output, source, replay_->vi, decision, correction.settings())) {
    throw ToolError("the output of request " + std::to_string(request) + " (frame " +
                    std::to_string(n) + ") differs from the correction replayed for the report: " +
                    stream::Printable(replay_->plugin_path) +
                    " does not correct as this tool's Levelwise does");
  }
  rows_.push_back(MakeReportRow(request, n, stats, decision));
}

void DecisionReport::Write(int64_t frames_written) {
  const size_t kept = std::min(rows_.size(), static_cast<size_t>(frames_written));
  rows_.resize(kept);
  if (report_) {
    std::string text = CsvHeader();
    for (const ReportRow& row : rows_)
      text += CsvLine(row);
    WriteText(*report_, text);
  }
  if (!plot_) return;
  std::vector<uint8_t> png;
  try {
    png = pictures::EncodePng(PlotDecisions(rows_, replay_->caption));
  } catch (const std::runtime_error& error) {
    throw ToolError("cannot draw " + stream::Printable(plot_->name()) + ": " + error.what());
  }
  plot_->WriteRecord(png.data(), png.size());
}

void DecisionReport::Commit(int64_t frames_written) {
  if (!replay_) return;
  Write(frames_written);
  if (report_) report_->Commit();
  if (plot_) plot_->Commit();
}

// As OUTPUT after a failure: a file that existed stays as it was, a new one
// keeps the requests whose frames were written.
std::string DecisionReport::KeepAfterFailure(int64_t frames_written) {
  if (!replay_) return "";
  std::string message;
  try {
    Write(frames_written);
  } catch (const std::exception& error) {
    message += std::string("; ") + error.what();
  }
  for (stream::OutputFile* file : {report_.get(), plot_.get()}) {
    if (!file) continue;
    try {
      using Left = stream::OutputFile::Left;
      const Left left = file->Abandon();
      if (left == Left::AsItWas) message += "; " + file->name() + " left as it was";
      if (left == Left::Appeared) {
        message += "; nothing kept: " + file->name() + " appeared during the run";
      }
    } catch (const std::exception& error) {
      message += std::string("; ") + error.what();
    }
  }
  return message;
}

}  // namespace tonewright
