#include "report/decision_report.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "pictures/png_file.h"
#include "report/decision_plot.h"
#include "report/report_settings.h"
#include "shared/tool_error.h"
#include "stream/file_identity.h"
#include "stream/stream_error.h"
#include "stream/text.h"

namespace tonewright {

namespace {

struct Target {
  std::string_view name;
  const std::optional<std::string>& operand;
  int standard_fd;  // what "-" stands for
};

std::string Shown(const std::string& operand, int standard_fd) {
  if (operand != "-") return stream::Printable(operand);
  return standard_fd == STDIN_FILENO ? "standard input" : "standard output";
}

// A report written over INPUT would destroy it, one written into INPUT's pipe
// would feed itself back in, and one that shares a file or a pipe with OUTPUT
// or the other report would replace it or be mixed into it. Files are told
// apart by identity, so no spelling (a link, /dev/stdin, /dev/stdout,
// /dev/fd/N, "-") gets past. Both on "-" was settled with the command line;
// two files that do not exist yet can only be compared by name.
bool Shared(const Target& a, const Target& b) {
  if (!a.operand || !b.operand) return false;
  const auto first = stream::FileStatus(*a.operand, a.standard_fd);
  const auto second = stream::FileStatus(*b.operand, b.standard_fd);
  if (first && second) return stream::SameFile(*first, *second);
  return !first && !second && *a.operand == *b.operand;
}

void RefuseSharedFiles(const ReportFiles& files) {
  const std::optional<std::string> input = files.input;
  const std::optional<std::string> output = files.output;
  const Target targets[] = {{"INPUT", input, STDIN_FILENO},
                            {"OUTPUT", output, STDOUT_FILENO},
                            {"--report", files.report, STDOUT_FILENO},
                            {"--plot", files.plot, STDOUT_FILENO}};
  for (size_t i = 2; i < std::size(targets); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (Shared(targets[i], targets[j])) {
        throw ToolError(
            std::string(targets[i].name) + " is the same file as " + std::string(targets[j].name) +
            " (" + Shown(*targets[i].operand, targets[i].standard_fd) + "); write to another file");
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

DecisionReport::DecisionReport(const ReportFiles& files,
                               const embedded_host::RegisteredFunction& function,
                               const std::string& plugin_path,
                               const std::vector<embedded_host::NamedArgument>& named,
                               const stream::StreamFormat& format) {
  if (!files.report && !files.plot) return;
  const correction::FilterSettings settings = ReportedSettings(function, named, plugin_path);
  RefuseSharedFiles(files);
  replay_.emplace(Replay{FrameReplay(settings, format), plugin_path, SettingsCaption(settings)});
  report_ = Open(files.report);
  plot_ = Open(files.plot);
}

void DecisionReport::Record(int n, const PVideoFrame& source, const PVideoFrame& output) {
  if (!replay_) return;
  const FrameReplay::Request replayed = replay_->frames.Next(source, output);
  const int64_t request = static_cast<int64_t>(rows_.size());
  if (!replayed.output_matches) {
    throw ToolError("the output of request " + std::to_string(request) + " (frame " +
                    std::to_string(n) + ") differs from the correction replayed for the report: " +
                    stream::Printable(replay_->plugin_path) +
                    " does not correct as this tool's Levelwise does");
  }
  rows_.push_back(MakeReportRow(request, n, replayed.corrected.stats, replayed.corrected.decision));
}

void DecisionReport::Write(int64_t frames_written) {
  const size_t kept = std::min(rows_.size(), static_cast<size_t>(frames_written));
  rows_.resize(kept);
  if (report_ && !report_written_) {
    report_written_ = true;
    std::string text = CsvHeader();
    for (const ReportRow& row : rows_)
      text += CsvLine(row);
    WriteText(*report_, text);
  }
  if (!plot_ || plot_written_) return;
  plot_written_ = true;
  std::vector<uint8_t> png;
  try {
    png = pictures::EncodePng(PlotDecisions(rows_, replay_->caption));
  } catch (const std::runtime_error& error) {
    throw ToolError("cannot draw " + stream::Printable(plot_->name()) + ": " + error.what());
  }
  plot_->WriteRecord(png.data(), png.size());
}

void DecisionReport::Finish(int64_t frames_written) {
  if (replay_) Write(frames_written);
}

void DecisionReport::Commit() {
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
