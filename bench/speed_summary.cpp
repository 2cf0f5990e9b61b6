/*
 * Turns benchmark runs into the per-frame tables and goal verdicts printed after the run.
 * Registration builds every name through NameOf or StatisticsVariantName, which record in two
 * static registries what each name stands for. ReportRuns maps each reported run back to its
 * Subject or variant, keeps one time per name in timings_, adds the x_copy column and hands the
 * runs to the console reporter. PrintSummary reads only timings_, rebuilding each cell's name to
 * look it up, so a benchmark that never ran or failed prints as "-" and its goals as not measured.
 */
#include "speed_summary.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>

#include "correction/kernels.h"

namespace {

// Upper limits for the goals that PrintGoal checks, each a ratio of two times;
// kMinTwoThreadSpeedUp alone is a lower bound, checked by PrintLowerBound.
constexpr double kMaxRequestOverCopy = 1.6;
constexpr double kMaxGrowth = 4.5;
constexpr double kMaxOutputOverCopy = 2.0;
constexpr double kMaxVapourSynthOverRequest = 1.2;
constexpr double kMax10BitOver8Bit = 2.0;
constexpr double kMax16BitOver8Bit = 2.5;
constexpr double kMinTwoThreadSpeedUp = 1.7;
constexpr double kMaxOverTableMap = 1.25;

// The first part of every registered name; the strings must stay distinct, since timings_ and the
// subject registry are keyed by the full name.
const char* MeasureName(Measure measure) {
  switch (measure) {
    case Measure::kHostShare:
      return "host";
    case Measure::kCopyBaseline:
      return "copy";
    case Measure::kRequest:
      return "request";
    case Measure::kStageCopy:
      return "stage/copy";
    case Measure::kStatistics:
      return "stage/statistics";
    case Measure::kDecision:
      return "stage/decision";
    case Measure::kMaps:
      return "stage/maps";
    case Measure::kOutput:
      return "stage/output";
    case Measure::kVapourSynthLinear:
      return "vapoursynth/linear";
    case Measure::kVapourSynthLinear10:
      return "vapoursynth/linear10bit";
    case Measure::kVapourSynthLinear16:
      return "vapoursynth/linear16bit";
    case Measure::kVapourSynthSeek:
      return "vapoursynth/seek500of1000";
    case Measure::kVapourSynthInFlight:
      return "vapoursynth/inflight";
    case Measure::kTableMapInFlight:
      return "vapoursynth/tablemap";
    case Measure::kKernelMapInFlight:
      return "vapoursynth/kernelmap";
  }
  // Reached only for a value outside the enumerators listed above.
  return "?";
}

// Statistics per frame at 1920x1080 of the prototype that the kernels were
// modelled on, AVX-512, in ms: max, average, median.
struct PrototypeFigures {
  const char* format;
  double ms[3];
};
// PrintSummary indexes the three figures by the measuring mode's numeric value, so their order
// must follow the enumerator order of MeasureMode.
constexpr PrototypeFigures kPrototype[] = {{"YV12", {0.088, 0.091, 0.111}},
                                           {"RGB32", {0.17, 0.21, 0.34}}};
// Limits for the AVX-512 VBMI time over the prototype figure, and for AVX2 over AVX-512 VBMI.
constexpr double kMaxOverPrototype = 1.5;
constexpr double kMaxAVX2OverAVX512 = 2.5;

const char* ModeName(correction::MeasureMode mode) {
  // Indexes kMeasureKeywords by the mode's numeric value; the result becomes one component of a
  // variant name.
  return correction::kMeasureKeywords[static_cast<int>(mode)];
}

// Names of the kernel-variant statistics benchmarks; ReportRuns times these by processor time and
// every other name by wall-clock time. A function-local static, so it exists when registration
// runs, before main makes the reporter.
std::set<std::string>& VariantNames() {
  static std::set<std::string> names;
  return names;
}

// Maps each name made by NameOf to its Subject; a later call with the same name overwrites the
// entry, and the lookups in PrintSummary add entries too.
std::map<std::string, Subject>& Subjects() {
  static std::map<std::string, Subject> subjects;
  return subjects;
}

// Returns a copy, so the caller's Subject does not depend on the map staying unchanged.
std::optional<Subject> SubjectNamed(const std::string& name) {
  const auto found = Subjects().find(name);
  if (found == Subjects().end()) return std::nullopt;
  return found->second;
}

// The copy that a measure is compared with, if any.
std::optional<Measure> BaselineOf(Measure measure) {
  // Only the full request and the output stage have a baseline; every other measure gets none and
  // so no x_copy column.
  if (measure == Measure::kRequest) return Measure::kCopyBaseline;
  if (measure == Measure::kOutput) return Measure::kStageCopy;
  return std::nullopt;
}

// How far a run stands for its benchmark: the fastest repetition over the
// median over a single run; 0 for runs left out (failed ones, other
// aggregates).
int Preference(const benchmark::BenchmarkReporter::Run& run) {
  // With Repetitions(20) and the "min" statistic, each repetition ranks 1, the median 2 and the
  // min 3, while mean and the other aggregates rank 0; ReportRuns keeps the highest seen.
  if (run.error_occurred) return 0;
  if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Iteration) return 1;
  if (run.aggregate_name == "median") return 2;
  if (run.aggregate_name == "min") return 3;
  return 0;
}

double Fastest(const std::vector<double>& values) {
  // Serves as the custom "min" statistic over the repetitions' times; an empty list gives 0.0
  // instead of dereferencing end().
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// Wall-clock time, or processor time for the kernel variants that ask for it
// (their benchmarks do not use real time).
double NanosecondsPerIteration(const benchmark::BenchmarkReporter::Run& run, bool processor) {
  // The adjusted time is per iteration in run.time_unit; dividing by the unit's multiplier gives
  // seconds. E.g. 2.5 in milliseconds gives 2.5 / 1e3 * 1e9 = 2.5e6 ns.
  const double time = processor ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
  return time / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
}

std::string Fixed(std::optional<double> value, int decimals) {
  // A missing value prints as "-"; any other prints in fixed point with `decimals` digits, e.g.
  // 1.23456 at 2 gives "1.23".
  if (!value) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  return text;
}

std::optional<double> Ratio(std::optional<double> a, std::optional<double> b) {
  // Absent when either side is missing or the divisor is zero or negative, e.g. (request - host) /
  // (copy - host) when the copy took no longer than the host share, so such cells print "-"
  // instead of dividing by zero or giving a negative ratio.
  if (!a || !b || *b <= 0) return std::nullopt;
  return *a / *b;
}

std::optional<double> Difference(std::optional<double> a, std::optional<double> b) {
  // Missing if either side is; the sign is kept, so a negative difference used as a divisor makes
  // Ratio absent.
  if (!a || !b) return std::nullopt;
  return *a - *b;
}

BenchFormat PerFormat(const BenchFormat& format) {
  // Width and height 0 make NameOf leave the size out, so a per-format measure such as the
  // decision is named "stage/decision/YV12" whatever the size.
  return {format.name, format.pixel_type, 0, 0};
}

BenchFormat Sized(const char* name, int width, int height) {
  // Returns the benchmarked format of that name and size when there is one; otherwise one with
  // pixel type 0, whose name is still the same, because NameOf uses only name, width and height.
  for (const BenchFormat& format : BenchmarkedFormats()) {
    if (std::string(format.name) == name && format.width == width && format.height == height)
      return format;
  }
  return {name, 0, width, height};
}

void PrintGoal(std::ostream& out, const std::string& what, std::optional<double> value,
               double limit) {
  // A value exactly at the limit counts as met.
  const char* verdict = !value ? "not measured" : *value <= limit ? "met" : "NOT met";
  out << "- " << what << ": " << Fixed(value, 2) << " (goal <= " << Fixed(limit, 2)
      << "): " << verdict << "\n";
}

void PrintLowerBound(std::ostream& out, const std::string& what, std::optional<double> value,
                     double bound) {
  // A value equal to the bound counts as met.
  const char* verdict = !value ? "not measured" : *value >= bound ? "met" : "NOT met";
  out << "- " << what << ": " << Fixed(value, 2) << " (goal >= " << Fixed(bound, 2)
      << "): " << verdict << "\n";
}

}  // namespace

std::string NameOf(const Subject& subject) {
  // E.g. {YV12 1920x1080, kRequest} gives "request/YV12/1920x1080"; with width 0 the size is left
  // out, and with threads above 0 "/threads:N" follows. Every call records the subject under the
  // name, so SubjectNamed knows every name built here.
  std::string name = MeasureName(subject.measure);
  name += "/";
  name += subject.format.width > 0 ? FormatLabel(subject.format) : subject.format.name;
  if (subject.threads > 0) name += "/threads:" + std::to_string(subject.threads);
  Subjects()[name] = subject;
  return name;
}

std::string StatisticsVariantName(const char* format, correction::MeasureMode mode,
                                  const char* set) {
  // E.g. "kernel/statistics/YV12/median/AVX2"; recording the name makes ReportRuns treat the run
  // as a variant and time it by processor time.
  std::string name = std::string("kernel/statistics/") + format + "/" + ModeName(mode) + "/" + set;
  VariantNames().insert(name);
  return name;
}

void AddFastestStatistic(benchmark::internal::Benchmark* benchmark) {
  // Adds a "min" aggregate over the repetitions, which Preference ranks above the median.
  benchmark->ComputeStatistics("min", Fastest);
}

void RegisterFrameBenchmark(Measure measure, const BenchFormat& format,
                            void (*body)(benchmark::State&, const BenchFormat&)) {
  // Registered under the NameOf name, so the reporter can map the run back to its measure and
  // format; whole frames are timed in milliseconds of wall-clock time.
  benchmark::RegisterBenchmark(NameOf({format, measure}).c_str(), body, format)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Apply(AddFastestStatistic);
}

void RegisterThreadsBenchmark(Measure measure, const BenchFormat& format, int threads,
                              void (*body)(benchmark::State&, const BenchFormat&, int)) {
  // As RegisterFrameBenchmark, but with a thread count in the Subject, so the name ends in
  // "/threads:N" and PrintThreadsSweep can look it up per count.
  benchmark::RegisterBenchmark(NameOf({format, measure, threads}).c_str(), body, format, threads)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Apply(AddFastestStatistic);
}

// Each run is shown with its ratio to the copy of the same kind of run.
void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  // A copy, so the x_copy counters can be added without changing the runs the library passed in.
  std::vector<Run> shown = runs;
  for (Run& run : shown) {
    const std::optional<Subject> subject = SubjectNamed(run.run_name.function_name);
    const bool variant = VariantNames().count(run.run_name.function_name) != 0;
    const int preference = Preference(run);
    // Runs with no recorded name, failed runs and unranked aggregates are still printed but not
    // timed.
    if ((!subject && !variant) || preference == 0) continue;
    const double ns = NanosecondsPerIteration(run, variant);
    Timing& timing = timings_[run.run_name.function_name];
    // Among runs of one name the highest-ranked kind wins; at equal rank the later run replaces
    // the earlier, so the last repetition stands until the median or min arrives.
    if (preference >= timing.preference) timing = {ns, preference};
    if (!subject) continue;
    const std::optional<Measure> baseline = BaselineOf(subject->measure);
    if (!baseline) continue;
    // The ratio is added only when the baseline was already timed with the same kind of run, e.g.
    // a request's min against the copy's min; the frame request benchmarks register each format's
    // copy before its request.
    const auto copy = timings_.find(NameOf({subject->format, *baseline}));
    if (copy != timings_.end() && copy->second.preference == preference)
      run.counters["x_copy"] = benchmark::Counter(ns / copy->second.nanoseconds);
  }
  ConsoleReporter::ReportRuns(shown);
}

std::optional<double> SummaryReporter::Nanoseconds(const Subject& subject) const {
  // NameOf rebuilds the registered name from the subject; absent if that benchmark never produced
  // a timed run.
  const auto found = timings_.find(NameOf(subject));
  if (found == timings_.end()) return std::nullopt;
  return found->second.nanoseconds;
}

std::optional<double> SummaryReporter::Microseconds(const std::string& name) const {
  const auto found = timings_.find(name);
  if (found == timings_.end()) return std::nullopt;
  // Variant timings are stored in nanoseconds of processor time; the variants table shows
  // microseconds.
  return found->second.nanoseconds / 1e3;
}

// One row per format and mode, one column per kernel set, and the goals
// that compare the widest sets with the prototype and with each other.
void SummaryReporter::PrintStatisticsVariants(std::ostream& out) const {
  // One column per kernel set in KernelSets order, and the cells below walk the sets in that same
  // order.
  const auto sets = correction::KernelSets();
  out << "\nStatistics per kernel set, 1920x1080, one frame in the cache, processor time per "
         "frame (us)\n\n| format | p |";
  for (const correction::KernelSet& set : sets)
    out << " " << set.name << " |";
  out << "\n|---|---|";
  for (size_t i = 0; i < sets.size(); ++i)
    out << "---|";
  out << "\n";
  for (const PrototypeFigures& format : kPrototype) {
    for (const correction::MeasureMode mode : kBenchmarkedModes) {
      // Rows come from kPrototype's formats, so only YV12 and RGB32 appear, each with every
      // benchmarked mode.
      out << "| " << format.format << " | " << ModeName(mode) << " |";
      for (const correction::KernelSet& set : sets)
        out << " " << Fixed(Microseconds(StatisticsVariantName(format.format, mode, set.name)), 1)
            << " |";
      out << "\n";
    }
  }
}

// Per thread count: the plug-in and the table maps with frames in flight,
// the plug-in's ratio to each, and how much faster each runs than on one
// thread.
void SummaryReporter::PrintThreadsSweep(std::ostream& out) const {
  const BenchFormat yv12_hd = Sized("YV12", 1920, 1080);
  // Looks up times for YV12 at 1920x1080 only, one per measure and thread count.
  const auto in_flight = [&](Measure measure, int threads) {
    return Nanoseconds({yv12_hd, measure, threads});
  };
  const auto speed_up = [&](Measure measure, int threads) {
    // Time on one thread over time on `threads`, e.g. 8 ms and 4.5 ms give x1.78; "-" if either is
    // missing.
    return Fixed(Ratio(in_flight(measure, 1), in_flight(measure, threads)), 2);
  };
  out << "\nThreads sweep through the test core, YUV420P8 1920x1080, frames in order, "
      << kFramesInFlight << " in flight, ms per frame (x: speed-up from 1 thread)\n\n"
      << "| threads | Levelwise | table map | Levelwise / table map | kernel map |"
         " Levelwise / kernel map |\n"
      << "|---|---|---|---|---|---|\n";
  for (const int threads : kSweptThreads) {
    const auto levelwise = in_flight(Measure::kVapourSynthInFlight, threads);
    const auto table = in_flight(Measure::kTableMapInFlight, threads);
    const auto kernel = in_flight(Measure::kKernelMapInFlight, threads);
    // Ratio by 1e6 turns nanoseconds into milliseconds while keeping a missing value missing.
    out << "| " << threads << " | " << Fixed(Ratio(levelwise, 1e6), 3) << " (x"
        << speed_up(Measure::kVapourSynthInFlight, threads) << ") | " << Fixed(Ratio(table, 1e6), 3)
        << " (x" << speed_up(Measure::kTableMapInFlight, threads) << ") | "
        << Fixed(Ratio(levelwise, table), 2) << " | " << Fixed(Ratio(kernel, 1e6), 3) << " (x"
        << speed_up(Measure::kKernelMapInFlight, threads) << ") | "
        << Fixed(Ratio(levelwise, kernel), 2) << " |\n";
  }
}

std::optional<double> SummaryReporter::Milliseconds(const Subject& subject) const {
  const std::optional<double> ns = Nanoseconds(subject);
  if (!ns) return std::nullopt;
  // Nanoseconds divided by 1e6; absent when the subject was never timed.
  return *ns / 1e6;
}

void SummaryReporter::PrintSummary(std::ostream& out) const {
  // Names the kernel set chosen for this processor, to read the tables below against.
  out << "\nKernels chosen for this processor: " << correction::SelectedKernels().name << "\n";

  out << "\nFull frame request through the embedded host, per frame\n\n"
      << "| format | size | request ms | ns/pixel | copy ms | request / copy | host ms |"
         " (request - host) / (copy - host) |\n"
      << "|---|---|---|---|---|---|---|---|\n";
  for (const BenchFormat& format : BenchmarkedFormats()) {
    const auto request = Milliseconds({format, Measure::kRequest});
    const auto copy = Milliseconds({format, Measure::kCopyBaseline});
    const auto host = Milliseconds({format, Measure::kHostShare});
    // Nanoseconds per pixel of the request, e.g. 2.0e6 ns over 1920x1080 = 2,073,600 pixels gives
    // 0.965.
    const auto ns_per_pixel = Ratio(Nanoseconds({format, Measure::kRequest}), PixelCount(format));
    // The last column sets the filter's own time against the copy's own time, both beyond the host
    // share: request 3, copy 2 and host 1 ms give (3 - 1) / (2 - 1) = 2.00.
    out << "| " << format.name << " | " << format.width << "x" << format.height << " | "
        << Fixed(request, 3) << " | " << Fixed(ns_per_pixel, 3) << " | " << Fixed(copy, 3) << " | "
        << Fixed(Ratio(request, copy), 2) << " | " << Fixed(host, 3) << " | "
        << Fixed(Ratio(Difference(request, host), Difference(copy, host)), 2) << " |\n";
  }

  out << "\nStages on plain buffers, per frame\n\n"
      << "| format | size | statistics ms | decision us | maps us | output ms | copy ms |"
         " output / copy |\n"
      << "|---|---|---|---|---|---|---|---|\n";
  for (const BenchFormat& format : BenchmarkedFormats()) {
    const auto output = Milliseconds({format, Measure::kOutput});
    const auto copy = Milliseconds({format, Measure::kStageCopy});
    // PerFormat drops the size, so the lookup is of the per-format name, and every size of a
    // format shows the same decision and maps times, in microseconds.
    const auto decision = Nanoseconds({PerFormat(format), Measure::kDecision});
    const auto maps = Nanoseconds({PerFormat(format), Measure::kMaps});
    out << "| " << format.name << " | " << format.width << "x" << format.height << " | "
        << Fixed(Milliseconds({format, Measure::kStatistics}), 3) << " | "
        << Fixed(Ratio(decision, 1e3), 2) << " | " << Fixed(Ratio(maps, 1e3), 2) << " | "
        << Fixed(output, 3) << " | " << Fixed(copy, 3) << " | " << Fixed(Ratio(output, copy), 2)
        << " |\n";
  }

  PrintStatisticsVariants(out);

  // The VapourSynth, bit-depth and thread comparisons use only YV12 at 1920x1080, read against the
  // AviSynth+ request of the same format.
  const BenchFormat yv12_hd = Sized("YV12", 1920, 1080);
  const auto linear = Milliseconds({yv12_hd, Measure::kVapourSynthLinear});
  const auto request = Milliseconds({yv12_hd, Measure::kRequest});
  out << "\nVapourSynth plug-in through the test core, YUV420P8 1920x1080\n\n"
      << "| linear pass ms/frame | AviSynth+ request ms/frame | linear / request |"
         " seek to frame 500 of a 1,000-frame scene, ms |\n"
      << "|---|---|---|---|\n"
      << "| " << Fixed(linear, 3) << " | " << Fixed(request, 3) << " | "
      << Fixed(Ratio(linear, request), 2) << " | "
      << Fixed(Milliseconds({yv12_hd, Measure::kVapourSynthSeek}), 1) << " |\n";
  // Both deeper passes are divided by the 8-bit linear pass.
  const auto linear10 = Milliseconds({yv12_hd, Measure::kVapourSynthLinear10});
  const auto linear16 = Milliseconds({yv12_hd, Measure::kVapourSynthLinear16});
  out << "\nThe same linear pass at 10 and 16 bits (YUV420P10, YUV420P16)\n\n"
      << "| 8-bit ms/frame | 10-bit ms/frame | 10 / 8 | 16-bit ms/frame | 16 / 8 |\n"
      << "|---|---|---|---|---|\n"
      << "| " << Fixed(linear, 3) << " | " << Fixed(linear10, 3) << " | "
      << Fixed(Ratio(linear10, linear), 2) << " | " << Fixed(linear16, 3) << " | "
      << Fixed(Ratio(linear16, linear), 2) << " |\n";

  PrintThreadsSweep(out);

  // Each cell is the 3840x2160 time over the 1920x1080 time of the same measure; there are four
  // times the pixels, so 4.0 means the time per pixel stayed the same.
  out << "\nGrowth from 1920x1080 to 3840x2160 (4.0 would be linear in pixels)\n\n"
      << "| format | request | host | copy | request - host | statistics | output |"
         " stage copy |\n"
      << "|---|---|---|---|---|---|---|---|\n";
  for (const char* name : {"YV12", "RGB32"}) {
    const BenchFormat hd = Sized(name, 1920, 1080);
    const BenchFormat uhd = Sized(name, 3840, 2160);
    const auto growth = [&](Measure measure) {
      return Fixed(Ratio(Nanoseconds({uhd, measure}), Nanoseconds({hd, measure})), 2);
    };
    // The filter's own time beyond the host share at one size, e.g. 10 - 4 = 6 ms at 3840x2160 and
    // 2 - 1 = 1 ms at 1920x1080 give a growth of 6.00.
    const auto own = [&](const BenchFormat& format) {
      return Difference(Nanoseconds({format, Measure::kRequest}),
                        Nanoseconds({format, Measure::kHostShare}));
    };
    out << "| " << name << " | " << growth(Measure::kRequest) << " | "
        << growth(Measure::kHostShare) << " | " << growth(Measure::kCopyBaseline) << " | "
        << Fixed(Ratio(own(uhd), own(hd)), 2) << " | " << growth(Measure::kStatistics) << " | "
        << growth(Measure::kOutput) << " | " << growth(Measure::kStageCopy) << " |\n";
  }

  out << "\nGoals\n\n";
  for (const char* name : {"YV12", "RGB32"}) {
    const BenchFormat hd = Sized(name, 1920, 1080);
    const BenchFormat uhd = Sized(name, 3840, 2160);
    // Goals print even when unmeasured, as "not measured", so every run lists the same goal lines.
    PrintGoal(
        out, std::string(name) + " 1920x1080 request / copy",
        Ratio(Nanoseconds({hd, Measure::kRequest}), Nanoseconds({hd, Measure::kCopyBaseline})),
        kMaxRequestOverCopy);
    PrintGoal(out, std::string(name) + " request 3840x2160 / 1920x1080",
              Ratio(Nanoseconds({uhd, Measure::kRequest}), Nanoseconds({hd, Measure::kRequest})),
              kMaxGrowth);
  }
  for (const PrototypeFigures& format : kPrototype) {
    for (const correction::MeasureMode mode : kBenchmarkedModes) {
      const std::string what = std::string(format.format) + " statistics, p=" + ModeName(mode);
      // The names "AVX-512 VBMI" and "AVX2" must match KernelSet names exactly, or these goals
      // print as not measured.
      const auto avx512 = Microseconds(StatisticsVariantName(format.format, mode, "AVX-512 VBMI"));
      const auto avx2 = Microseconds(StatisticsVariantName(format.format, mode, "AVX2"));
      // The prototype figure for this mode, converted from ms to us to match the variant timings.
      const double prototype_us = format.ms[static_cast<int>(mode)] * 1e3;
      PrintGoal(out, what + ", AVX-512 VBMI / prototype " + Fixed(prototype_us, 0) + " us",
                Ratio(avx512, prototype_us), kMaxOverPrototype);
      PrintGoal(out, what + ", AVX2 / AVX-512 VBMI", Ratio(avx2, avx512), kMaxAVX2OverAVX512);
    }
  }
  PrintGoal(out, "VapourSynth linear pass / AviSynth+ request, 1920x1080", Ratio(linear, request),
            kMaxVapourSynthOverRequest);
  PrintGoal(out, "VapourSynth linear pass, 10 bits / 8 bits", Ratio(linear10, linear),
            kMax10BitOver8Bit);
  PrintGoal(out, "VapourSynth linear pass, 16 bits / 8 bits", Ratio(linear16, linear),
            kMax16BitOver8Bit);
  const auto in_flight = [&](Measure measure, int threads) {
    return Nanoseconds({yv12_hd, measure, threads});
  };
  // One-thread time over two-thread time, so larger is better, e.g. 10 ms and 5.5 ms give 1.82.
  PrintLowerBound(out, "VapourSynth frames in flight, 1 thread / 2 threads",
                  Ratio(in_flight(Measure::kVapourSynthInFlight, 1),
                        in_flight(Measure::kVapourSynthInFlight, 2)),
                  kMinTwoThreadSpeedUp);
  for (const int threads : kSweptThreads) {
    PrintGoal(out, "VapourSynth frames in flight / table map, threads: " + std::to_string(threads),
              Ratio(in_flight(Measure::kVapourSynthInFlight, threads),
                    in_flight(Measure::kTableMapInFlight, threads)),
              kMaxOverTableMap);
  }
  // Checked for every benchmarked format and size, unlike the request goals, which cover 1920x1080
  // and the growth to 3840x2160.
  for (const BenchFormat& format : BenchmarkedFormats()) {
    PrintGoal(
        out, FormatLabel(format) + " output / copy",
        Ratio(Nanoseconds({format, Measure::kOutput}), Nanoseconds({format, Measure::kStageCopy})),
        kMaxOutputOverCopy);
  }
}
