#include "correction/frame_statistics.h"

#include <algorithm>
#include <concepts>
#include <cstring>

#include "correction/int32_arithmetic.h"
#include "correction/statistics_kernels.h"

namespace correction {

// The levels are defined on 32-bit counts that wrap: a level counted a
// multiple of 2^32 times reads as absent, and the pixel count wraps too.
// Summaries (smallest level, 64-bit sums, running bin counts) agree with
// them as long as no count can reach 2^31; larger frames are counted level
// by level with the portable kernels, whose counts wrap alike.
const KernelSet& KernelsFor(int width, int height, int samples_per_pixel,
                            const KernelSet& kernels) {
  // Compared as pixels: a product of the largest sizes and 3 does not fit 64 bits.
  const int64_t pixels = int64_t{std::max(width, 0)} * std::max(height, 0);
  if (pixels <= INT32_MAX / samples_per_pixel) return kernels;
  return KernelSets().back();
}

namespace {

void CopyRun(const uint32_t* bins, int run, SceneSignature& signature) {
  for (int bin = 0; bin < kBinCount; ++bin)
    signature[run * kBinCount + bin] = static_cast<int32_t>(bins[bin]);
}

// Within the frames that KernelsFor leaves to the summaries, running counts
// stay below 2^31 and only grow, so the bin in which they first reach half
// holds the level where they do; count_bin_levels(bin, levels) counts
// that bin's eight levels into levels[0..7].
template <std::invocable<int, uint32_t*> CountBinLevels>
int32_t MedianFromBins(const uint32_t* bins, int32_t pixel_count, CountBinLevels count_bin_levels) {
  const int64_t half = pixel_count / 2;
  int64_t running = 0;
  for (int bin = 0; bin < kBinCount; ++bin) {
    if (running + bins[bin] < half) {
      running += bins[bin];
      continue;
    }
    uint32_t levels[kLevelsPerBin] = {};
    count_bin_levels(bin, levels);
    for (int level = 0; level < kLevelsPerBin; ++level) {
      running += levels[level];
      if (running >= half) return bin * kLevelsPerBin + level;
    }
  }
  return kLevelCount - 1;
}

// Any mode other than Max and Median measures the average, as an unrecognised
// keyword does.
unsigned NeedsFor(MeasureMode mode) {
  if (mode == MeasureMode::Max) return kScanRange;
  if (mode == MeasureMode::Median) return kScanRange | kScanMeasureBins;
  return kScanRange | kScanSum;
}

template <std::invocable<int, uint32_t*> CountBinLevels>
int32_t MeasuredLevel(MeasureMode mode, int32_t white_point, int64_t sum, const uint32_t* bins,
                      bool counted_levels, const int32_t* levels, int32_t pixel_count,
                      CountBinLevels count_bin_levels) {
  if (mode == MeasureMode::Max) return white_point;
  if (mode != MeasureMode::Median) return AverageLevel(sum, pixel_count);
  if (counted_levels) return MedianLevel(levels, pixel_count);
  return MedianFromBins(bins, pixel_count, count_bin_levels);
}

// The statistics of an RGB32 scan: the levels of B, G and R, the measured
// level from each pixel's brightest channel.
template <std::invocable<int, uint32_t*> CountBinLevels>
FrameStatistics FromRGB32Scan(const RGB32Scan& scan, int32_t pixel_count, MeasureMode mode,
                              CountBinLevels count_bin_levels) {
  FrameStatistics stats{};
  for (int run = 0; run < 3; ++run)
    CopyRun(scan.channel_bins[run], run, stats.scene_signature);
  stats.pixel_count = pixel_count;
  stats.black_point = scan.low;
  stats.white_point = scan.high;
  stats.measured_level =
      MeasuredLevel(mode, scan.high, scan.measure_sum, scan.measure_bins, scan.counted_levels,
                    scan.measure_levels, pixel_count, count_bin_levels);
  return stats;
}

// Planar RGB reaches the interleaved kernels a tile at a time: each tile of
// the frame is interleaved as BGRA into a buffer of fixed size, so no copy
// of the whole frame is made and nothing is allocated.
constexpr int kTileBytes = 64 * 1024;

struct Tile {
  int x;
  int y;
  int width;
  int height;
};

template <std::invocable<const Tile&> Body>
void ForEachTile(int width, int height, int bytes_per_pixel, Body body) {
  if (width <= 0 || height <= 0) return;
  const int tile_width = std::min(width, kTileBytes / bytes_per_pixel);
  const int tile_height = std::max(1, kTileBytes / (tile_width * bytes_per_pixel));
  for (int y = 0; y < height; y += tile_height) {
    for (int x = 0; x < width; x += tile_width)
      body(Tile{x, y, std::min(tile_width, width - x), std::min(tile_height, height - y)});
  }
}

// A sample's 8-bit level: v >> (bits - 8), a code above the depth's range
// taken as level 255.
uint8_t LevelOf(const uint8_t* row, int x, int bits) {
  if (bits <= 8) return row[x];
  uint16_t sample;
  std::memcpy(&sample, row + 2 * x, sizeof sample);
  return static_cast<uint8_t>(std::min(sample >> (bits - 8), 255));
}

// The tile's pixels of planes R, G and B as BGRA rows of tile.width pixels,
// at 8-bit levels; A is never read by the statistics.
void InterleaveTile(const SourcePlanes& rgb, int bits, const Tile& tile, uint8_t* bgra) {
  const ptrdiff_t bytes_per_sample = bits > 8 ? 2 : 1;
  for (int y = 0; y < tile.height; ++y) {
    const auto row = [&](int plane) {
      const SourcePlane& p = rgb.planes[plane];
      return p.rows + (tile.y + y) * p.pitch + tile.x * bytes_per_sample;
    };
    const uint8_t* r = row(0);
    const uint8_t* g = row(1);
    const uint8_t* b = row(2);
    uint8_t* pixel = bgra + static_cast<ptrdiff_t>(y) * tile.width * 4;
    for (int x = 0; x < tile.width; ++x, pixel += 4) {
      pixel[0] = LevelOf(b, x, bits);
      pixel[1] = LevelOf(g, x, bits);
      pixel[2] = LevelOf(r, x, bits);
      pixel[3] = 0;
    }
  }
}

// The tiles of a plane of samples deeper than 8 bits as 8-bit levels: each
// tile narrowed into `levels`, which holds kTileBytes, then handed to
// body(rows, pitch, width, height).
template <std::invocable<const uint8_t*, ptrdiff_t, int, int> Body>
void ForEachNarrowedTile(const SourcePlane& plane, int bits, NarrowKernel narrow, uint8_t* levels,
                         Body body) {
  ForEachTile(plane.width, plane.height, 1, [&](const Tile& tile) {
    narrow(plane.rows + tile.y * plane.pitch + ptrdiff_t{tile.x} * 2, plane.pitch, levels,
           tile.width, tile.width, tile.height, bits - 8);
    body(levels, ptrdiff_t{tile.width}, tile.width, tile.height);
  });
}

// Adds one tile's scan to the frame's: counts add as the 32-bit counts they
// are, the range widens, sums add.
void AddScan(const RGB32Scan& tile, RGB32Scan& frame) {
  for (int run = 0; run < 3; ++run) {
    for (int bin = 0; bin < kBinCount; ++bin)
      frame.channel_bins[run][bin] += tile.channel_bins[run][bin];
  }
  for (int bin = 0; bin < kBinCount; ++bin)
    frame.measure_bins[bin] += tile.measure_bins[bin];
  frame.low = std::min(frame.low, tile.low);
  frame.high = std::max(frame.high, tile.high);
  frame.measure_sum += tile.measure_sum;
  frame.counted_levels = tile.counted_levels;
  for (int level = 0; level < kLevelCount; ++level)
    frame.measure_levels[level] =
        WrappingAdd(frame.measure_levels[level], tile.measure_levels[level]);
}

void AddScan(const PlaneScan& tile, PlaneScan& frame) {
  for (int bin = 0; bin < kBinCount; ++bin)
    frame.bins[bin] += tile.bins[bin];
  frame.low = std::min(frame.low, tile.low);
  frame.high = std::max(frame.high, tile.high);
  frame.sum += tile.sum;
  frame.counted_levels = tile.counted_levels;
  for (int level = 0; level < kLevelCount; ++level)
    frame.levels[level] = WrappingAdd(frame.levels[level], tile.levels[level]);
}

// A plane's statistics from its scan: its levels, and its bins as the
// signature's first run.
template <std::invocable<int, uint32_t*> CountBinLevels>
FrameStatistics FromPlaneScan(const PlaneScan& scan, int32_t pixel_count, MeasureMode mode,
                              CountBinLevels count_bin_levels) {
  FrameStatistics stats{};
  CopyRun(scan.bins, 0, stats.scene_signature);
  stats.pixel_count = pixel_count;
  stats.black_point = scan.low;
  stats.white_point = scan.high;
  stats.measured_level = MeasuredLevel(mode, scan.high, scan.sum, scan.bins, scan.counted_levels,
                                       scan.levels, pixel_count, count_bin_levels);
  return stats;
}

// The scan of a plane of samples deeper than 8 bits, at their 8-bit levels,
// tile by tile through `levels`.
PlaneScan NarrowedScan(const SourcePlane& plane, int bits, unsigned needs, const KernelSet& set,
                       uint8_t* levels) {
  PlaneScan frame{};
  frame.low = kLevelCount;
  frame.high = -1;
  ForEachNarrowedTile(plane, bits, set.narrow_samples, levels,
                      [&](const uint8_t* rows, ptrdiff_t pitch, int width, int height) {
                        PlaneScan scan{};
                        set.scan_plane(rows, pitch, width, height, needs, &scan);
                        AddScan(scan, frame);
                      });
  return frame;
}

FrameStatistics DeepPlaneStatistics(const SourcePlane& plane, int bits, MeasureMode mode,
                                    const KernelSet& kernels) {
  const KernelSet& set = KernelsFor(plane.width, plane.height, 1, kernels);
  uint8_t levels[kTileBytes];
  const PlaneScan frame = NarrowedScan(plane, bits, NeedsFor(mode), set, levels);
  return FromPlaneScan(
      frame, PixelCount(plane.width, plane.height), mode, [&](int bin, uint32_t* counts) {
        ForEachNarrowedTile(plane, bits, set.narrow_samples, levels,
                            [&](const uint8_t* rows, ptrdiff_t pitch, int width, int height) {
                              uint32_t tile_counts[kLevelsPerBin] = {};
                              set.plane_bin_levels(rows, pitch, width, height, bin, tile_counts);
                              for (int level = 0; level < kLevelsPerBin; ++level)
                                counts[level] += tile_counts[level];
                            });
      });
}

// The signature run of a chroma plane deeper than 8 bits.
void AddDeepRun(const SourcePlane& plane, int bits, int run, FrameStatistics& stats,
                const KernelSet& kernels) {
  uint8_t levels[kTileBytes];
  CopyRun(NarrowedScan(plane, bits, kScanBinsOnly, kernels, levels).bins, run,
          stats.scene_signature);
}

FrameStatistics PlanarRGBStatistics(const SourcePlanes& rgb, int bits, MeasureMode mode,
                                    const KernelSet& kernels) {
  const int width = rgb.planes[0].width;
  const int height = rgb.planes[0].height;
  const KernelSet& set = KernelsFor(width, height, 3, kernels);
  uint8_t bgra[kTileBytes];
  RGB32Scan frame{};
  frame.low = kLevelCount;
  frame.high = -1;
  ForEachTile(width, height, 4, [&](const Tile& tile) {
    InterleaveTile(rgb, bits, tile, bgra);
    RGB32Scan scan{};
    set.scan_rgb32(bgra, ptrdiff_t{tile.width} * 4, tile.width, tile.height, NeedsFor(mode), &scan);
    AddScan(scan, frame);
  });
  return FromRGB32Scan(frame, PixelCount(width, height), mode, [&](int bin, uint32_t* levels) {
    ForEachTile(width, height, 4, [&](const Tile& tile) {
      InterleaveTile(rgb, bits, tile, bgra);
      uint32_t tile_levels[kLevelsPerBin] = {};
      set.rgb32_bin_levels(bgra, ptrdiff_t{tile.width} * 4, tile.width, tile.height, bin,
                           tile_levels);
      for (int level = 0; level < kLevelsPerBin; ++level)
        levels[level] += tile_levels[level];
    });
  });
}

}  // namespace

FrameStatistics LumaStatistics(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                               MeasureMode mode, const KernelSet& kernels) {
  const KernelSet& set = KernelsFor(width, height, 1, kernels);
  PlaneScan scan{};
  set.scan_plane(first_row, pitch, width, height, NeedsFor(mode), &scan);
  return FromPlaneScan(scan, PixelCount(width, height), mode, [&](int bin, uint32_t* levels) {
    set.plane_bin_levels(first_row, pitch, width, height, bin, levels);
  });
}

void AddChromaRuns(const uint8_t* u_first_row, ptrdiff_t u_pitch, const uint8_t* v_first_row,
                   ptrdiff_t v_pitch, int chroma_width, int chroma_height, FrameStatistics& stats,
                   const KernelSet& kernels) {
  PlaneScan u{};
  PlaneScan v{};
  kernels.scan_plane(u_first_row, u_pitch, chroma_width, chroma_height, kScanBinsOnly, &u);
  kernels.scan_plane(v_first_row, v_pitch, chroma_width, chroma_height, kScanBinsOnly, &v);
  CopyRun(u.bins, 1, stats.scene_signature);
  CopyRun(v.bins, 2, stats.scene_signature);
}

FrameStatistics RGB32Statistics(const uint8_t* first_row, ptrdiff_t pitch, int width, int height,
                                MeasureMode mode, const KernelSet& kernels) {
  const KernelSet& set = KernelsFor(width, height, 3, kernels);
  RGB32Scan scan{};
  set.scan_rgb32(first_row, pitch, width, height, NeedsFor(mode), &scan);
  return FromRGB32Scan(scan, PixelCount(width, height), mode, [&](int bin, uint32_t* levels) {
    set.rgb32_bin_levels(first_row, pitch, width, height, bin, levels);
  });
}

FrameStatistics LevelStatistics(const FrameFormat& format, const SourcePlanes& planes,
                                MeasureMode mode, const KernelSet& kernels) {
  const SourcePlane& first = planes.planes[0];
  switch (format.family) {
    case ColourFamily::Bgra:
      return RGB32Statistics(first.rows, first.pitch, first.width, first.height, mode, kernels);
    case ColourFamily::Rgb:
      return PlanarRGBStatistics(planes, format.bits, mode, kernels);
    case ColourFamily::Yuv:
    case ColourFamily::Gray:
      break;
  }
  if (format.bits > 8) return DeepPlaneStatistics(first, format.bits, mode, kernels);
  return LumaStatistics(first.rows, first.pitch, first.width, first.height, mode, kernels);
}

void AddChromaRuns(const FrameFormat& format, const SourcePlanes& chroma, FrameStatistics& stats,
                   const KernelSet& kernels) {
  const SourcePlane& u = chroma.planes[0];
  const SourcePlane& v = chroma.planes[1];
  if (format.bits > 8) {
    AddDeepRun(u, format.bits, 1, stats, kernels);
    AddDeepRun(v, format.bits, 2, stats, kernels);
    return;
  }
  AddChromaRuns(u.rows, u.pitch, v.rows, v.pitch, u.width, u.height, stats, kernels);
}

int32_t PixelCount(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return WrapToInt32(int64_t{width} * int64_t{height});
}

int32_t AverageLevel(int64_t sum, int32_t pixel_count) {
  if (pixel_count == 0) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(sum / pixel_count, 0, kLevelCount - 1));
}

int32_t MedianLevel(const int32_t* levels, int32_t pixel_count) {
  const int32_t half = pixel_count / 2;
  int32_t running = 0;
  for (int32_t level = 0; level < kLevelCount; ++level) {
    running = WrappingAdd(running, levels[level]);
    if (running >= half) return level;
  }
  return kLevelCount - 1;
}

}  // namespace correction
