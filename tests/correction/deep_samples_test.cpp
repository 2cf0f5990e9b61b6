// Frames of 9 to 16 bits: the worked values of their level and chroma
// tables, their statistics against those of their 8-bit truncation, their
// output through the tables, and each kernel set's deep-sample kernels
// against the portable ones.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "correction/frame_sequence.h"
#include "correction/level_map.h"
#include "correction/sample_tables.h"

using namespace correction;

namespace {

constexpr MeasureMode kModes[] = {MeasureMode::Max, MeasureMode::Average, MeasureMode::Median};

struct TableRow {
  int code;
  int entry;
};

// These are BuildLevelTable's arguments, in its order, followed by the entries expected at chosen
// codes.
struct LevelTableCase {
  const char* name;
  int bits;
  int32_t black_point_used;
  double gain;
  int32_t min;
  int32_t max;
  std::vector<TableRow> rows;
};

// t = (v - black * s) * gain + min * s + 0.5, truncated, limited to
// [min * s, max * s + s - 1], then to the depth's codes.
TEST(LevelTable, GivesTheWorkedValues) {
  // At 10 bits s is 4. Code 100 gives (100 - 64) × 1.2 + 0.5 = 43.7, so 43; 917 gives 1024.1, held
  // to 255 × 4 + 3 = 1023. In limited range, 800 gives 736 × 1.2 + 64 + 0.5 = 947.7, held to 235 ×
  // 4 + 3 = 943. With min -10, code 0 gives -39.5, truncated to -39 and then held to code 0. Min
  // 300 puts every code at 1200 or more, held to 1023.
  const LevelTableCase cases[] = {
      {"10-bit",
       10,
       16,
       1.2,
       0,
       255,
       {{0, 0}, {64, 0}, {65, 1}, {100, 43}, {916, 1022}, {917, 1023}, {1023, 1023}}},
      {"10-bit, limited range", 10, 16, 1.2, 16, 235, {{0, 64}, {64, 64}, {65, 65}, {800, 943}}},
      {"16-bit",
       16,
       16,
       1.2,
       0,
       255,
       {{0, 0}, {4096, 0}, {4097, 1}, {30000, 31085}, {65535, 65535}}},
      {"16-bit, limited range", 16, 16, 1.2, 16, 235, {{0, 4096}, {60000, 60415}}},
      {"levels outside 0..255 never wrap", 10, 0, 1.0, -10, 300, {{0, 0}, {1023, 983}}},
      {"min above the top level", 10, 0, 1.0, 300, 400, {{0, 1023}, {1023, 1023}}},
  };
  // One table serves every case, so each build must itself write every entry the rows check.
  SampleTable table;
  for (const LevelTableCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuildLevelTable(c.bits, c.black_point_used, c.gain, c.min, c.max, table);
    for (const TableRow& row : c.rows)
      EXPECT_EQ(table[row.code], row.entry) << "code " << row.code;
  }
}

struct ChromaTableCase {
  int bits;
  double gain;
  std::vector<TableRow> rows;
};

TEST(ChromaTable, GivesTheWorkedValues) {
  // The expected entries fit (v - mid) × gain + mid, where mid is half the codes, with the
  // fraction dropped and the result held to the depth. At 10 bits, 600 gives 512 + 88 × 1.2 =
  // 617.6, so 617. With gain 0.8, code 0 gives 102.4, so 102. At 16 bits, 40000 gives 41446.4.
  const ChromaTableCase cases[] = {
      {10, 1.2, {{0, 0}, {512, 512}, {600, 617}, {1023, 1023}}},
      {10, 0.8, {{0, 102}, {512, 512}, {1023, 920}}},
      {16, 1.2, {{0, 0}, {32768, 32768}, {40000, 41446}, {65535, 65535}}},
  };
  SampleTable table;
  for (const ChromaTableCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, gain " + std::to_string(c.gain));
    BuildChromaTable(c.bits, c.gain, table);
    for (const TableRow& row : c.rows)
      EXPECT_EQ(table[row.code], row.entry) << "code " << row.code;
  }
}

// At 8 bits the rule is the byte maps' own, for settings within 0..255.
TEST(LevelTable, At8BitsIsTheLevelMap) {
  SampleTable table;
  BuildLevelTable(8, 30, 1.37, 16, 235, table);
  const ByteMap level = BuildLevelMap(30, 1.37, 16, 235);
  BuildChromaTable(8, 1.37, table);
  const ByteMap chroma = BuildChromaMap(1.37);
  // By now `table` holds the chroma table, so the level entries are compared from this separate
  // table.
  SampleTable levels;
  BuildLevelTable(8, 30, 1.37, 16, 235, levels);
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(levels[v], level[v]) << v;
    EXPECT_EQ(table[v], chroma[v]) << v;
  }
}

// A plane of samples of `bits`, two bytes each, and its 8-bit truncation.
struct DeepPlane {
  int width;
  int height;
  std::vector<uint16_t> samples;
  std::vector<uint8_t> levels;
  // Members are built in declaration order, so this is sized from `samples` as it stands. A plane
  // given its samples afterwards must resize it, as RandomDeepPlane and the above-depth test do.
  std::vector<uint16_t> written = std::vector<uint16_t>(samples.size());

  // Rows are packed, so the pitch is two bytes per sample, in the machine's own byte order.
  SourcePlane Source() const {
    return {reinterpret_cast<const uint8_t*>(samples.data()), ptrdiff_t{width} * 2, width, height};
  }
  SourcePlane Levels() const { return {levels.data(), ptrdiff_t{width}, width, height}; }
  OutputPlane Output() {
    return {reinterpret_cast<uint8_t*>(written.data()), ptrdiff_t{width} * 2, width, height};
  }
};

DeepPlane RandomDeepPlane(int width, int height, int bits, std::mt19937& random) {
  DeepPlane plane{width, height, {}, {}};
  const int codes = 1 << bits;
  // A narrow spread now and then, so the median falls inside a busy bin.
  const int spread = random() % 2 ? codes : codes / 6;
  for (int i = 0; i < width * height; ++i) {
    const auto sample = static_cast<uint16_t>(codes / 5 + static_cast<int>(random() % spread));
    // Held to the top code: at 10 bits, 204 + 1023 = 1227 becomes 1023.
    plane.samples.push_back(static_cast<uint16_t>(std::min(sample, uint16_t(codes - 1))));
    // This is the 8-bit truncation the statistics must match: at 10 bits, 1023 >> 2 is 255.
    plane.levels.push_back(static_cast<uint8_t>(plane.samples.back() >> (bits - 8)));
  }
  plane.written.resize(plane.samples.size());
  return plane;
}

// Only sets the running processor can execute are kept, so the sets checked vary with the machine.
std::vector<const KernelSet*> SetsHere() {
  std::vector<const KernelSet*> sets;
  for (const KernelSet& set : KernelSets()) {
    if (set.runs_on(DetectCpuFeatures())) sets.push_back(&set);
  }
  return sets;
}

// Copies the planes, in order, into the frame's first slots and gathers the statistics through
// PlainFrame with the chosen kernels.
FrameStatistics StatisticsOf(const FrameFormat& format, const std::vector<SourcePlane>& planes,
                             MeasureMode mode, const KernelSet& kernels) {
  FramePlanes frame{format};
  for (size_t i = 0; i < planes.size(); ++i)
    frame.planes[i] = planes[i];
  PlainFrame access{frame};
  return GatherStatistics(format, mode, kernels, access);
}

struct DeepCase {
  const char* name;
  ColourFamily family;
  int bits;
  int width;
  int height;
  int chroma_width;
  int chroma_height;
};

// Every decision is made on the 8-bit clip of v >> (bits - 8): the same
// levels, measured level and signature, across tiles and for every set.
TEST(DeepStatistics, AreThoseOfTheEightBitTruncation) {
  // 4:2:0 chroma is half the luma each way; RGB and grey planes are all full size.
  const DeepCase cases[] = {
      {"4:2:0 10-bit, several tiles", ColourFamily::Yuv, 10, 1920, 40, 960, 20},
      {"4:4:4 16-bit", ColourFamily::Yuv, 16, 33, 7, 33, 7},
      {"grey 12-bit, two tiles across", ColourFamily::Gray, 12, 70000, 1, 0, 0},
      {"RGB 9-bit", ColourFamily::Rgb, 9, 130, 9, 0, 0},
  };
  std::mt19937 random(21);
  for (const DeepCase& c : cases) {
    const int plane_count = c.family == ColourFamily::Gray ? 1 : 3;
    std::vector<DeepPlane> planes;
    for (int i = 0; i < plane_count; ++i) {
      const bool chroma = c.family == ColourFamily::Yuv && i > 0;
      planes.push_back(RandomDeepPlane(chroma ? c.chroma_width : c.width,
                                       chroma ? c.chroma_height : c.height, c.bits, random));
    }
    std::vector<SourcePlane> deep;
    std::vector<SourcePlane> truncated;
    for (const DeepPlane& plane : planes) {
      deep.push_back(plane.Source());
      truncated.push_back(plane.Levels());
    }
    for (const KernelSet* set : SetsHere()) {
      for (const MeasureMode mode : kModes) {
        SCOPED_TRACE(std::string(c.name) + ", " + set->name + ", mode " +
                     std::to_string(static_cast<int>(mode)));
        // The same samples, measured at full depth and as their truncation with the same set and
        // mode, must agree in every field checked.
        const FrameStatistics a = StatisticsOf({c.family, c.bits}, deep, mode, *set);
        const FrameStatistics b = StatisticsOf({c.family, 8}, truncated, mode, *set);
        EXPECT_EQ(a.scene_signature, b.scene_signature);
        EXPECT_EQ(a.black_point, b.black_point);
        EXPECT_EQ(a.white_point, b.white_point);
        EXPECT_EQ(a.measured_level, b.measured_level);
        EXPECT_EQ(a.pixel_count, b.pixel_count);
      }
    }
  }
}

// A code its depth cannot hold (a damaged 10-bit sample of 1500) counts as
// level 255 and is written as the top code's entry; it never reads past
// the table.
TEST(DeepSamples, AboveTheirDepthCountAsTheTopLevel) {
  DeepPlane plane{2, 1, {100, 1500}, {}};
  plane.written.resize(2);
  const FrameStatistics stats =
      StatisticsOf({ColourFamily::Gray, 10}, {plane.Source()}, MeasureMode::Max, SelectedKernels());
  // 100 >> 2 is 25, the black point. 1500 >> 2 is 375, clipped to 255, the white point.
  EXPECT_EQ(stats.black_point, 25);
  EXPECT_EQ(stats.white_point, 255);
  const FramePlanes source{{ColourFamily::Gray, 10}, {plane.Source()}};
  const OutputFramePlanes output{{plane.Output()}};
  PlainFrame access{source, &output};
  WriteFrame(source.format, {true, 0, 0.5, false}, FilterSettings{}, SelectedKernels(), access);
  SampleTable table;
  // The expected table uses the decision's 0 and 0.5 with the 0 to 255 range. Sample 1500 must
  // come out as the entry for 1023, the top 10-bit code.
  BuildLevelTable(10, 0, 0.5, 0, 255, table);
  EXPECT_EQ(plane.written[0], table[100]);
  EXPECT_EQ(plane.written[1], table[1023]);
}

// Luma (R, G, B) through the level table and chroma through the chroma
// table, or copied, at every depth.
TEST(DeepWriteFrame, WritesEachPlaneThroughItsTable) {
  std::mt19937 random(13);
  const FilterSettings settings{.min = 16, .max = 235};
  for (const int bits : {9, 10, 16}) {
    for (const ColourFamily family : {ColourFamily::Yuv, ColourFamily::Rgb}) {
      for (const bool apply : {true, false}) {
        SCOPED_TRACE(std::to_string(bits) + " bits, " +
                     (family == ColourFamily::Yuv ? "Yuv" : "Rgb") + (apply ? "" : ", copied"));
        // These are three full-size 6 by 4 planes even for Yuv, so chroma is not subsampled here.
        std::vector<DeepPlane> planes = {RandomDeepPlane(6, 4, bits, random),
                                         RandomDeepPlane(6, 4, bits, random),
                                         RandomDeepPlane(6, 4, bits, random)};
        FramePlanes source{{family, bits}};
        OutputFramePlanes output;
        for (int i = 0; i < 3; ++i) {
          source.planes[i] = planes[i].Source();
          output.planes[i] = planes[i].Output();
        }
        // Black point 40 and gain 1.3 match the expected tables. When apply is false, the samples
        // must come out unchanged.
        const CorrectionDecision decision{apply, 40, 1.3};
        for (const KernelSet* set : SetsHere()) {
          // Each set overwrites the same output buffers and is checked before the next set writes.
          PlainFrame access{source, &output};
          WriteFrame(source.format, decision, settings, *set, access);
          SampleTable level;
          SampleTable chroma;
          BuildLevelTable(bits, 40, 1.3, 16, 235, level);
          BuildChromaTable(bits, 1.3, chroma);
          for (int i = 0; i < 3; ++i) {
            // Yuv chroma planes take the chroma table; Yuv luma and every RGB plane take the level
            // table.
            const SampleTable& table = family == ColourFamily::Yuv && i > 0 ? chroma : level;
            for (size_t at = 0; at < planes[i].samples.size(); ++at) {
              const uint16_t in = planes[i].samples[at];
              ASSERT_EQ(planes[i].written[at], apply ? table[in] : in)
                  << set->name << ", plane " << i << ", sample " << at;
            }
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// Every set's deep-sample kernels give the portable kernels' bytes, for
// rows of any length (the vector loops' tails), any shift, codes above the
// depth, and with the bytes around each row left alone.
TEST(DeepSampleKernels, EqualThePortableOnes) {
  std::mt19937 random(17);
  for (const KernelSet* set : SetsHere()) {
    // The widths straddle 32 and 64 and include odd lengths, so vector loops and their leftover
    // samples are both exercised.
    for (const int width : {1, 31, 32, 33, 64, 95, 1921}) {
      for (const int shift : {1, 2, 4, 8}) {
        SCOPED_TRACE(std::string(set->name) + ", width " + std::to_string(width) + ", shift " +
                     std::to_string(shift));
        const int height = 3;
        // There are six spare bytes after each source row and five after each output row, and the
        // output starts as 0xEE. Comparing whole buffers therefore also catches a kernel that
        // writes outside its rows where the portable one does not.
        const ptrdiff_t src_pitch = ptrdiff_t{width} * 2 + 6;
        std::vector<uint8_t> src(static_cast<size_t>(src_pitch * height));
        for (uint8_t& byte : src)
          byte = static_cast<uint8_t>(random());
        const ptrdiff_t dst_pitch = width + 5;
        std::vector<uint8_t> ours(static_cast<size_t>(dst_pitch * height), 0xEE);
        std::vector<uint8_t> theirs = ours;
        set->narrow_samples(src.data(), src_pitch, ours.data(), dst_pitch, width, height, shift);
        NarrowSamplesPortable(src.data(), src_pitch, theirs.data(), dst_pitch, width, height,
                              shift);
        EXPECT_EQ(ours, theirs);

        SampleTable table;
        BuildLevelTable(8 + shift, 20, 1.7, 16, 235, table);
        // At shift 2 the top code is 1023.
        const auto top_code = static_cast<uint16_t>((1 << (8 + shift)) - 1);
        std::vector<uint8_t> mapped(static_cast<size_t>(src_pitch * height), 0xEE);
        std::vector<uint8_t> expected = mapped;
        // The output shares the source's pitch, and its padding starts as 0xEE.
        set->map_samples(src.data(), src_pitch, mapped.data(), src_pitch, width, height,
                         table.data(), top_code);
        MapSamplesPortable(src.data(), src_pitch, expected.data(), src_pitch, width, height,
                           table.data(), top_code);
        EXPECT_EQ(mapped, expected);
      }
    }
  }
}

}  // namespace
