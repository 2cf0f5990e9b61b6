// Collects the time per frame of every benchmark as it is reported, adds the
// ratio to the matching copy baseline measured earlier in the same run, and
// prints the summary tables and the goals at the end.
#ifndef LEVELWISE_BENCH_SPEED_SUMMARY_H
#define LEVELWISE_BENCH_SPEED_SUMMARY_H

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "correction/filter_settings.h"
#include "frame_formats.h"

enum class Measure {
  kHostShare,     // source frame and new frame, nothing written
  kCopyBaseline,  // source frame, new frame, row copies: a plain copying filter
  kRequest,       // the filter's full GetFrame
  kStageCopy,     // row copies between plain buffers
  kStatistics,
  kDecision,  // per format only: it does not depend on the size
  kMaps,      // per format only
  kOutput,
  kVapourSynthLinear,    // the VapourSynth plug-in in the test core, frames in order
  kVapourSynthLinear10,  // the same at 10 bits
  kVapourSynthLinear16,  // and at 16 bits
  kVapourSynthSeek,      // its first request of frame 500 of a 1,000-frame scene
  kVapourSynthInFlight,  // the plug-in, frames in order with several in flight, per thread count
  kTableMapInFlight,     // the same for the one-pass table map, the yardstick
  kKernelMapInFlight,    // and for a table map through the correction's map kernel
};

// What a registered benchmark measures; `format.width` is 0 for measures
// that do not depend on the size.
struct Subject {
  BenchFormat format;
  Measure measure;
  int threads = 0;  // the test core's worker threads, for the measures per thread count
};

// The name to register the benchmark of `subject` under; the reporter knows
// the subject again by it.
std::string NameOf(const Subject& subject);

inline constexpr correction::MeasureMode kBenchmarkedModes[] = {correction::MeasureMode::Max,
                                                                correction::MeasureMode::Average,
                                                                correction::MeasureMode::Median};

// The name to register the statistics of one kernel set on a 1920x1080
// frame of `format` ("YV12", "RGB32") in `mode` under; the summary compares
// the sets by it.
std::string StatisticsVariantName(const char* format, correction::MeasureMode mode,
                                  const char* set);

// Adds the fastest repetition as a statistic ("min"). On a shared machine
// other work only ever adds time, so with repetitions the summary takes the
// fastest, then the median, then the one run there is.
void AddFastestStatistic(benchmark::internal::Benchmark* benchmark);

// Registers `body` on one frame of `format` under the name of its subject,
// in milliseconds of real time with the fastest repetition added.
void RegisterFrameBenchmark(Measure measure, const BenchFormat& format,
                            void (*body)(benchmark::State&, const BenchFormat&));

// The same for a measure per thread count, `body` given the count.
void RegisterThreadsBenchmark(Measure measure, const BenchFormat& format, int threads,
                              void (*body)(benchmark::State&, const BenchFormat&, int));

// The thread counts of the threads sweep, and the frames it keeps requested.
inline constexpr int kSweptThreads[] = {1, 2, 4};
inline constexpr int kFramesInFlight = 4;

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Plain text, so that the output can be kept in files and documents.
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  void PrintSummary(std::ostream& out) const;

 private:
  std::optional<double> Nanoseconds(const Subject& subject) const;
  std::optional<double> Milliseconds(const Subject& subject) const;

  struct Timing {
    double nanoseconds;  // per frame
    int preference;      // which kind of run it came from; higher replaces lower
  };
  std::optional<double> Microseconds(const std::string& name) const;
  void PrintStatisticsVariants(std::ostream& out) const;
  void PrintThreadsSweep(std::ostream& out) const;

  std::map<std::string, Timing> timings_;  // by benchmark name
};

#endif
