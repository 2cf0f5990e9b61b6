// The per-frame sequence over a frame's planes: each layout's statistics and
// output against the interleaved and luma paths they restate, and the
// stages asked of a frame's owner, once each and in order.
#include "correction/frame_sequence.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "correction/level_map.h"

using namespace correction;

namespace {

constexpr MeasureMode kModes[] = {MeasureMode::Max, MeasureMode::Average, MeasureMode::Median};

// A plane's samples, packed, with room for rows of `bytes_per_sample`.
struct Plane {
  int width;
  int height;
  int bytes_per_sample = 1;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(width) *
                                                    static_cast<size_t>(height) * bytes_per_sample);

  ptrdiff_t pitch() const { return ptrdiff_t{width} * bytes_per_sample; }
  SourcePlane Source() const { return {bytes.data(), pitch(), width, height}; }
  OutputPlane Output() { return {bytes.data(), pitch(), width, height}; }
};

Plane RandomPlane(int width, int height, std::mt19937& random, int bytes_per_sample = 1) {
  Plane plane{width, height, bytes_per_sample};
  // A narrow spread now and then, so the median falls inside a busy bin.
  const int spread = random() % 2 ? 256 : 40;
  for (uint8_t& byte : plane.bytes)
    byte = static_cast<uint8_t>(60 + static_cast<int>(random() % spread));
  return plane;
}

// Planes R, G and B interleaved as BGRA, A set to noise that must not count.
Plane Interleaved(const Plane& r, const Plane& g, const Plane& b) {
  Plane bgra{r.width, r.height, 4};
  for (size_t i = 0; i < r.bytes.size(); ++i) {
    bgra.bytes[4 * i] = b.bytes[i];
    bgra.bytes[4 * i + 1] = g.bytes[i];
    bgra.bytes[4 * i + 2] = r.bytes[i];
    bgra.bytes[4 * i + 3] = static_cast<uint8_t>(i * 37);
  }
  return bgra;
}

std::vector<const KernelSet*> SetsHere() {
  std::vector<const KernelSet*> sets;
  for (const KernelSet& set : KernelSets()) {
    if (set.runs_on(DetectCpuFeatures())) sets.push_back(&set);
  }
  return sets;
}

void ExpectSameStatistics(const FrameStatistics& a, const FrameStatistics& b) {
  EXPECT_EQ(a.scene_signature, b.scene_signature);
  EXPECT_EQ(a.pixel_count, b.pixel_count);
  EXPECT_EQ(a.black_point, b.black_point);
  EXPECT_EQ(a.white_point, b.white_point);
  EXPECT_EQ(a.measured_level, b.measured_level);
}

struct Size {
  int width;
  int height;
};

// Planar RGB is read a tile at a time: sizes of one pixel, of several tiles
// down, and of two tiles across (16384 pixels fill one) are all counted as
// the interleaved frame is.
TEST(PlanarRgbStatistics, AreThoseOfTheSamePixelsInterleaved) {
  const Size sizes[] = {{1, 1}, {7, 5}, {1920, 20}, {16385, 2}, {0, 3}};
  std::mt19937 random(7);
  for (const Size& size : sizes) {
    const Plane r = RandomPlane(size.width, size.height, random);
    const Plane g = RandomPlane(size.width, size.height, random);
    const Plane b = RandomPlane(size.width, size.height, random);
    const Plane bgra = Interleaved(r, g, b);
    for (const KernelSet* set : SetsHere()) {
      for (const MeasureMode mode : kModes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                     set->name + ", mode " + std::to_string(static_cast<int>(mode)));
        const SourcePlanes planes{{r.Source(), g.Source(), b.Source()}, 3};
        ExpectSameStatistics(
            LevelStatistics({ColourFamily::Rgb}, planes, mode, *set),
            RGB32Statistics(bgra.bytes.data(), bgra.pitch(), size.width, size.height, mode, *set));
      }
    }
  }
}

TEST(GrayStatistics, AreTheLumaOnesWithEmptyChromaRuns) {
  std::mt19937 random(3);
  const Plane y = RandomPlane(33, 9, random);
  for (const MeasureMode mode : kModes) {
    const FramePlanes frame{{ColourFamily::Gray}, {y.Source()}};
    PlainFrame access{frame};
    const FrameStatistics gray = GatherStatistics(frame.format, mode, SelectedKernels(), access);
    FrameStatistics luma =
        LumaStatistics(y.bytes.data(), y.pitch(), y.width, y.height, mode, SelectedKernels());
    ExpectSameStatistics(gray, luma);
    for (int bin = 32; bin < kSignatureBins; ++bin)
      EXPECT_EQ(gray.scene_signature[bin], 0);
  }
}

// What each layout writes for a decision: a copy when it is not applied,
// else the level planes through the level map (A of Bgra copied) and the
// chroma planes through the chroma map.
TEST(WriteFrame, MapsEachPlaneAsItsRoleSays) {
  std::mt19937 random(11);
  const FilterSettings settings{.min = 16, .max = 235};
  const CorrectionDecision applied{true, 70, 1.6};
  const CorrectionDecision left_alone{false, 70, 1.0};
  const ByteMap level = BuildLevelMap(70, 1.6, 16, 235);
  const ByteMap chroma = BuildChromaMap(1.6);
  struct Case {
    const char* name;
    ColourFamily family;
    std::vector<Plane> planes;
  };
  const Case cases[] = {
      {"Yuv 4:2:2",
       ColourFamily::Yuv,
       {RandomPlane(6, 3, random), RandomPlane(3, 3, random), RandomPlane(3, 3, random)}},
      {"Gray", ColourFamily::Gray, {RandomPlane(5, 2, random)}},
      {"Rgb",
       ColourFamily::Rgb,
       {RandomPlane(4, 3, random), RandomPlane(4, 3, random), RandomPlane(4, 3, random)}},
      {"Bgra", ColourFamily::Bgra, {RandomPlane(4, 3, random, 4)}},
  };
  for (const Case& c : cases) {
    for (const CorrectionDecision& decision : {applied, left_alone}) {
      SCOPED_TRACE(std::string(c.name) + (decision.apply_correction ? ", applied" : ", copied"));
      FramePlanes source{{c.family}};
      std::vector<Plane> written = c.planes;
      OutputFramePlanes output;
      for (size_t i = 0; i < c.planes.size(); ++i) {
        source.planes[i] = c.planes[i].Source();
        output.planes[i] = written[i].Output();
      }
      PlainFrame access{source, &output};
      WriteFrame(source.format, decision, settings, SelectedKernels(), access);
      for (size_t i = 0; i < c.planes.size(); ++i) {
        const bool chroma_plane = c.family == ColourFamily::Yuv && i > 0;
        for (size_t at = 0; at < c.planes[i].bytes.size(); ++at) {
          const uint8_t in = c.planes[i].bytes[at];
          const bool alpha = c.family == ColourFamily::Bgra && at % 4 == 3;
          const uint8_t expected = !decision.apply_correction || alpha ? in
                                   : chroma_plane                      ? chroma[in]
                                                                       : level[in];
          ASSERT_EQ(written[i].bytes[at], expected) << "plane " << i << ", byte " << at;
        }
      }
    }
  }
}

// An owner that logs which stage the sequence asks for.
struct LoggingFrame {
  PlainFrame plain;
  std::vector<std::string>& log;

  SourcePlanes LevelSources() {
    log.push_back("level sources");
    return plain.LevelSources();
  }
  SourcePlanes ChromaSources() {
    log.push_back("chroma sources");
    return plain.ChromaSources();
  }
  PlaneTargets LevelTargets() {
    log.push_back("level targets");
    return plain.LevelTargets();
  }
  PlaneTargets ChromaTargets() {
    log.push_back("chroma targets");
    return plain.ChromaTargets();
  }
};

TEST(CorrectFrame, AsksForEachStageOnceInOrder) {
  std::mt19937 random(5);
  const Plane y = RandomPlane(8, 4, random);
  const Plane u = RandomPlane(4, 2, random);
  const Plane v = RandomPlane(4, 2, random);
  Plane out_y = y, out_u = u, out_v = v;
  const OutputFramePlanes output{{out_y.Output(), out_u.Output(), out_v.Output()}};
  struct Case {
    ColourFamily family;
    std::vector<std::string> stages;
  };
  const Case cases[] = {
      {ColourFamily::Yuv, {"level sources", "chroma sources", "level targets", "chroma targets"}},
      {ColourFamily::Gray, {"level sources", "level targets"}},
  };
  for (const Case& c : cases) {
    const FramePlanes source{{c.family}, {y.Source(), u.Source(), v.Source()}};
    std::vector<std::string> log;
    LoggingFrame access{{source, &output}, log};
    FrameCorrection correction({});
    const CorrectedFrame corrected = CorrectFrame(correction, source.format, access);
    EXPECT_EQ(log, c.stages);
    EXPECT_EQ(correction.history().prev_gain, corrected.decision.gain);
  }
}

}  // namespace
