// The parts behind --report and --plot: the settings rebuilt from the bound
// arguments, the statistics of a stream frame, the replay's check of an
// output frame, the CSV lines and the plot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "embedded_host/frames.h"
#include "end_to_end/reference_filter.h"
#include "report/decision_plot.h"
#include "report/frame_replay.h"
#include "report/report_settings.h"
#include "report/report_table.h"
#include "shared/frame_layout.h"
#include "shared/host_frame_planes.h"
#include "shared/tool_error.h"

namespace tonewright {
namespace {

using correction::CorrectionDecision;
using correction::FilterSettings;
using correction::MeasureMode;
using embedded_host::NamedArgument;
using stream::StreamFormat;
using stream::StreamKind;

// Registered only so that the environment holds the signatures ReportedSettings reads.
AVSValue __cdecl Unused(AVSValue args, void*, IScriptEnvironment*) {
  return args;
}

class ReportSettings : public testing::Test {
 protected:
  ReportSettings() {
    // Levelwise gets the signature the replay expects, and Other gets a different one so the
    // refusal can be tested.
    env.AddFunction("Levelwise", correction::kScriptSignature, Unused, nullptr);
    env.AddFunction("Other", "c[p]s[min]i", Unused, nullptr);
  }

  FilterSettings Rebuilt(const std::vector<NamedArgument>& named) {
    // The bound arguments are read against Levelwise's registered signature; lib.so is only the
    // library name a refusal would quote.
    return ReportedSettings(*env.FindFunction("Levelwise"), named, "lib.so");
  }

  embedded_host::ScriptEnvironment env;
};

// As the plug-in reads them: defaults for what is absent, floats in single
// precision, ints where a float is declared, any unknown keyword as average.
TEST_F(ReportSettings, AreTheOnesThePlugInReads) {
  // With nothing given every field takes its default; the angles equal 0.14f and 0.02f widened to
  // double.
  const FilterSettings defaults = Rebuilt({});
  EXPECT_EQ(defaults.measure_mode, MeasureMode::Max);
  EXPECT_EQ(defaults.start_angle, 0.14000000059604645);
  EXPECT_EQ(defaults.end_angle, 0.019999999552965164);
  EXPECT_EQ(defaults.dynamicity, 5);

  // Every parameter is given, including values such as min -3 and max 300, which come back as
  // given.
  const FilterSettings given = Rebuilt({{"p", AVSValue("MEDIAN")},
                                        {"min", AVSValue(-3)},
                                        {"max", AVSValue(300)},
                                        {"dynamicity", AVSValue(40)},
                                        {"scene", AVSValue(0)},
                                        {"start", AVSValue(7)},
                                        {"end", AVSValue(99)},
                                        {"start_angle", AVSValue(0.3)},
                                        {"end_angle", AVSValue(2)}});
  EXPECT_EQ(given.measure_mode, MeasureMode::Median);
  EXPECT_EQ(given.min, -3);
  EXPECT_EQ(given.max, 300);
  EXPECT_EQ(given.dynamicity, 40);
  EXPECT_EQ(given.scene, 0);
  EXPECT_EQ(given.start, 7);
  EXPECT_EQ(given.end, 99);
  // 0.3 is passed as a double but read back as 0.3f widened, since the parameter is single
  // precision.
  EXPECT_EQ(given.start_angle, double{0.3f});
  // The int 2 given for a float parameter reads back as 2.0.
  EXPECT_EQ(given.end_angle, 2.0);

  // A misspelt keyword falls to average, not to the max default, while MEDIAN above matched
  // without regard to case.
  EXPECT_EQ(Rebuilt({{"p", AVSValue("medain")}}).measure_mode, MeasureMode::Average);
}

TEST_F(ReportSettings, AnotherSignatureCannotBeReplayed) {
  try {
    ReportedSettings(*env.FindFunction("Other"), {}, "other.so");
    // ADD_FAILURE records a failure without leaving the test, so a call that returns instead of
    // throwing is reported.
    ADD_FAILURE() << "no error";
  } catch (const ToolError& error) {
    // The message gives the Levelwise signature the replay expects, the library name passed in,
    // and the signature that library registered.
    EXPECT_EQ(std::string(error.what()), std::string("--report and --plot replay Levelwise(") +
                                             correction::kScriptSignature +
                                             "), but other.so registers Levelwise(c[p]s[min]i)");
  }
}

TEST(SettingsCaption, NamesTheMainSettingsAndWhatElseDiffers) {
  FilterSettings settings;
  // The five main settings are always named; any other setting that differs from its default is
  // appended, as end and start_angle are below.
  EXPECT_EQ(SettingsCaption(settings), "p=max min=0 max=255 dynamicity=5 scene=20");
  settings.measure_mode = MeasureMode::Average;
  settings.end = 200;
  settings.start_angle = 0.5;
  EXPECT_EQ(SettingsCaption(settings),
            "p=average min=0 max=255 dynamicity=5 scene=20 end=200 start_angle=0.5");
}

// A host frame holding `source`, as the tool's supplies make it: the samples
// a host frame has room for, the rest of an odd-size frame kept aside.
PVideoFrame HostFrame(const stream::StoredFrame& source, const StreamFormat& format) {
  SourceFrame held;
  std::vector<stream::ByteSpan> pieces;
  // PrepareSourceFrame sets up held and the spans to fill, ScatterBytes spreads source.bytes over
  // those spans, and held keeps the frame that is returned.
  PrepareSourceFrame(format, held, pieces);
  ScatterBytes(source.bytes, pieces);
  return held.frame;
}

correction::FrameStatistics StatisticsOf(const stream::StoredFrame& source,
                                         const StreamFormat& format, MeasureMode mode) {
  // Statistics are taken from the host frame's planes, so samples the host frame does not hold are
  // never measured.
  const correction::FramePlanes planes = HostFramePlanes(HostFrame(source, format), format);
  correction::PlainFrame frame{planes};
  return correction::GatherStatistics(planes.format, mode, correction::SelectedKernels(), frame);
}

// A 3x3 YUV4MPEG2 frame: luma 10, 20, ... 90, and 2x2 samples per chroma
// plane of which a host frame holds only the first.
stream::StoredFrame OddYuvFrame(uint8_t u_extra, uint8_t v_extra) {
  stream::StoredFrame frame;
  // Nine luma bytes for the 3x3 picture, then four bytes per chroma plane, of which only the
  // first, 100 for U and 160 for V, fits in a host frame.
  frame.bytes = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  frame.bytes.insert(frame.bytes.end(), {100, u_extra, u_extra, u_extra});
  frame.bytes.insert(frame.bytes.end(), {160, v_extra, v_extra, v_extra});
  return frame;
}

TEST(HostFramePlanes, HoldOnlyTheSamplesAHostFrameHolds) {
  const StreamFormat format{StreamKind::Y4m, {3, 3}, {}};
  const correction::FrameStatistics low =
      StatisticsOf(OddYuvFrame(0, 0), format, MeasureMode::Median);
  const correction::FrameStatistics high =
      StatisticsOf(OddYuvFrame(255, 255), format, MeasureMode::Median);
  // Luma 10 to 90 gives black point 10 and white point 90.
  EXPECT_EQ(low.black_point, 10);
  EXPECT_EQ(low.white_point, 90);
  EXPECT_EQ(low.measured_level, 40);
  // Extra chroma samples of 0 and 255 give the same signature, so they were never read.
  EXPECT_EQ(low.scene_signature, high.scene_signature);
  // The kept chroma samples mark entries 32 + 100/8 = 44 and 64 + 160/8 = 84.
  EXPECT_EQ(low.scene_signature[32 + 100 / 8], 1);
  EXPECT_EQ(low.scene_signature[64 + 160 / 8], 1);
}

TEST(HostFramePlanes, GiveEveryColourChannelOfBgraButNotAlpha) {
  const StreamFormat format{StreamKind::Bgra, {2, 1}, {}};
  stream::StoredFrame frame;
  // Two pixels in B, G, R, A order with colour channels 30, 40, 50 and 60, 20, 10. The alphas 0
  // and 255 would otherwise set the black and white points, which stay 10 and 60.
  frame.bytes = {30, 40, 50, 0, 60, 20, 10, 255};
  const correction::FrameStatistics stats = StatisticsOf(frame, format, MeasureMode::Average);
  EXPECT_EQ(stats.black_point, 10);
  EXPECT_EQ(stats.white_point, 60);
  EXPECT_EQ(stats.measured_level, 55);  // the brightest channels, 50 and 60
}

struct CheckCase {
  const char* name;
  StreamFormat format;
};

// A stream frame's visible bytes as the reference filter takes them.
embedded_host::FramePlanes VisiblePlanes(const PVideoFrame& frame, const StreamFormat& format) {
  // Copies each plane's rows without the padding up to the pitch: width bytes per row, or four per
  // pixel for BGRA.
  const correction::FramePlanes planes = HostFramePlanes(frame, format);
  embedded_host::FramePlanes visible;
  for (int i = 0; i < correction::PlaneCount(planes.format); ++i) {
    const correction::SourcePlane& plane = planes.planes[i];
    const int row_bytes = plane.width * (format.kind == StreamKind::Bgra ? 4 : 1);
    for (int y = 0; y < plane.height; ++y) {
      const uint8_t* row = plane.rows + y * plane.pitch;
      visible[i].insert(visible[i].end(), row, row + row_bytes);
    }
  }
  return visible;
}

// The host frame of `format` holding `planes`, the rest of it as in `like`.
PVideoFrame WithPlanes(const stream::StoredFrame& like, const StreamFormat& format,
                       const embedded_host::FramePlanes& planes) {
  // Starts from the host frame of like, so everything outside the planes matches, then overwrites
  // each plane row by row at the host pitch.
  const PVideoFrame frame = HostFrame(like, format);
  const correction::FramePlanes host = HostFramePlanes(frame, format);
  for (int i = 0; i < correction::PlaneCount(host.format); ++i) {
    const correction::SourcePlane& plane = host.planes[i];
    // Row length comes from plane size over height; the max with 1 keeps a plane of no rows from
    // dividing by zero.
    const size_t row_bytes = planes[i].size() / static_cast<size_t>(std::max(plane.height, 1));
    for (int y = 0; y < plane.height; ++y) {
      std::copy_n(planes[i].data() + y * row_bytes, row_bytes,
                  const_cast<uint8_t*>(plane.rows) + y * plane.pitch);
    }
  }
  return frame;
}

// The replay finds what the reference filter writes, and nothing else: a
// copy where the frame is corrected, or one sample changed in the last row
// of the last plane.
TEST(FrameReplay, MatchesTheRightOutputAndNoOther) {
  const CheckCase cases[] = {
      {"YV12, odd size", {StreamKind::Y4m, {5, 3}, {}}},
      {"YV12", {StreamKind::Y4m, {8, 4}, {}}},
      {"RGB32", {StreamKind::Bgra, {3, 2}, {}}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    stream::StoredFrame source;
    for (size_t i = 0; i < c.format.FrameBytes(); ++i)
      source.bytes.push_back(static_cast<uint8_t>(40 + i * 7 % 90));
    const PVideoFrame held = HostFrame(source, c.format);
    const VideoInfo vi = ClipInfo(c.format, 1);
    // The reference filter with default settings makes the expected output from the frame's
    // visible samples.
    ReferenceFilter reference({}, c.format.kind == StreamKind::Bgra, vi.width, vi.height);
    const embedded_host::FramePlanes expected = reference.Process(VisiblePlanes(held, c.format));

    // Each check uses a fresh FrameReplay, so no state from an earlier Next carries over.
    EXPECT_TRUE(FrameReplay({}, c.format)
                    .Next(held, WithPlanes(source, c.format, expected))
                    .output_matches);
    // An unchanged copy of the input must not match, because the reference corrects these frames.
    EXPECT_FALSE(FrameReplay({}, c.format).Next(held, held).output_matches);
    embedded_host::FramePlanes changed = expected;
    // Plane 2 is the last YUV plane, and BGRA has a single plane 0.
    const int last = c.format.kind == StreamKind::Bgra ? 0 : 2;
    // Flipping the low bit of the second-to-last sample changes one level near the end of that
    // plane.
    changed[last][changed[last].size() - 2] ^= 1;
    EXPECT_FALSE(
        FrameReplay({}, c.format).Next(held, WithPlanes(source, c.format, changed)).output_matches);
  }
}

struct LineCase {
  ReportRow row;
  std::string line;
};

TEST(CsvLine, WritesEveryColumnAndAGainThatReadsBackExactly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const LineCase cases[] = {
      {{0, 0, 30, 105, 105, {true, 30, 2.6266666666666665, true}},
       "0,0,30,105,105,1,30,2.6266666666666665,1\n"},
      {{7, 3, 64, 64, 64, {false, 64, 1.0, true}}, "7,3,64,64,64,1,64,1,0\n"},
      {{5000000000, 2147483647, 256, -1, -1, {true, -2147483647 - 1, 0.1, false}},
       "5000000000,2147483647,256,-1,-1,0,-2147483648,0.10000000000000001,1\n"},
      {{1, 1, 0, 0, 0, {true, 0, nan, false}}, "1,1,0,0,0,0,0,nan,1\n"},
  };
  EXPECT_EQ(CsvHeader(),
            "request,frame,black_point,white_point,measured_level,scene_change,black_point_used,"
            "gain,corrected\n");
  for (const LineCase& c : cases)
    EXPECT_EQ(CsvLine(c.row), c.line);
}

ReportRow PlotRow(int64_t request, bool scene_change, bool corrected, double gain) {
  // Every row has the same levels; only the request, frame, gain and the two flags vary.
  return {request, static_cast<int>(request), 20, 120, 90, {corrected, 25, gain, scene_change}};
}

// The marks show: a scene change or a copied frame changes the picture.
// Extreme values are drawn on the panel's edge, and an empty or one-request
// run still gives the whole picture.
TEST(PlotDecisions, MarksScenesAndCopiesAndStaysWholeWithExtremes) {
  std::vector<ReportRow> rows;
  // Forty requests, with gain rising from 1.0 to 1.0 + 0.02 * 39 = 1.78 and a scene change only at
  // the first.
  for (int64_t i = 0; i < 40; ++i)
    rows.push_back(PlotRow(i, i == 0, true, 1.0 + 0.02 * static_cast<double>(i)));
  const pictures::RgbImage plain = PlotDecisions(rows, "");
  EXPECT_EQ(plain.width, 1200);
  EXPECT_EQ(plain.height, 600);
  std::vector<ReportRow> with_cut = rows;
  with_cut[20].decision.scene_change = true;
  // Compares every pixel with the plain plot; any single difference counts.
  const auto differs = [&](const std::vector<ReportRow>& changed) {
    const pictures::RgbImage image = PlotDecisions(changed, "");
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      const pictures::Rgb a = image.pixels[i];
      const pictures::Rgb b = plain.pixels[i];
      if (a.r != b.r || a.g != b.g || a.b != b.b) return true;
    }
    return false;
  };
  EXPECT_TRUE(differs(with_cut));
  std::vector<ReportRow> with_copy = rows;
  with_copy[30].decision.apply_correction = false;
  EXPECT_TRUE(differs(with_copy));

  const double infinity = std::numeric_limits<double>::infinity();
  // An empty run, a single request, NaN, infinite and huge gains, and levels and black points at
  // the int limits must each still give the full-size picture.
  const std::vector<std::vector<ReportRow>> extremes = {
      {},
      {PlotRow(0, true, true, 2.0)},
      {PlotRow(0, true, true, std::numeric_limits<double>::quiet_NaN()),
       PlotRow(1, false, true, infinity), PlotRow(2, false, true, -infinity),
       PlotRow(3, false, true, 1e300)},
      {{0, 0, 256, -1, -1, {true, -2147483647 - 1, -5.0, true}},
       {1, 1, 0, 255, 255, {true, 2147483647, 1e-300, false}}},
  };
  for (const auto& extreme : extremes) {
    const pictures::RgbImage image = PlotDecisions(extreme, "a caption");
    EXPECT_EQ(image.width, 1200);
    EXPECT_EQ(image.height, 600);
  }
}

}  // namespace
}  // namespace tonewright
