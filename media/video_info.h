// Plain records shared by the media source and the media sink: what a video
// stream is, what each decoded frame carries besides its pixels, and the
// caller's frame memory. No FFmpeg type appears here; names are FFmpeg's own
// (the ones ffprobe prints), so that a user can look them up.
#ifndef LEVELWISE_MEDIA_VIDEO_INFO_H
#define LEVELWISE_MEDIA_VIDEO_INFO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace media {

// num/den; 0/1 where the file does not say.
struct Rational {
  int num = 0;
  int den = 1;
};

// The layouts the filter takes, as the caller holds a frame's planes:
// - Yuv: Y (W x H), then U and V at the chroma subsampling's size, rounded
//   up: 4:2:0 ((W+1)/2 x (H+1)/2, as YUV4MPEG2 stores it), 4:2:2 or 4:4:4;
// - Gray: Y alone;
// - Rgb: planes R, G and B, each W x H, at 9 to 16 bits;
// - Bgra: one plane of 4 bytes per pixel, B, G, R, A, top row first, 8 bits.
// Samples of 9 to 16 bits take two bytes, least significant first.
struct FilterFormat {
  enum class Family { Yuv, Gray, Rgb, Bgra };
  Family family = Family::Yuv;
  // Yuv: log2 of the chroma subsampling across and down (4:2:0 is 1, 1).
  int chroma_shift_x = 1;
  int chroma_shift_y = 1;
  int bits = 8;

  int BytesPerSample() const { return bits > 8 ? 2 : 1; }
  bool operator==(const FilterFormat&) const = default;

  // The two layouts the AviSynth+ plug-in takes.
  static const FilterFormat Yuv420;
  static const FilterFormat Bgra;
};

inline constexpr FilterFormat FilterFormat::Yuv420{};
inline constexpr FilterFormat FilterFormat::Bgra{FilterFormat::Family::Bgra, 0, 0, 8};

// A stream's colour description; "unknown" (or "unspecified" for the chroma
// location) where the file does not say. range "tv" is limited (16-235),
// "pc" full.
struct ColourTags {
  std::string range = "unknown";
  std::string matrix = "unknown";  // "bt709", "smpte170m", "bt2020nc", "gbr", ...
  std::string primaries = "unknown";
  std::string transfer = "unknown";
  std::string chroma_location = "unspecified";  // "left", "center", "topleft", ...
};

using Tags = std::vector<std::pair<std::string, std::string>>;

struct VideoInfo {
  int stream_index = 0;  // as ffprobe numbers the input's streams
  std::string codec;     // the input's codec, e.g. "h264"
  int width = 0;
  int height = 0;
  std::string pixel_format;  // as the decoder gives it, e.g. "yuv420p10le"
  FilterFormat filter_format = FilterFormat::Yuv420;
  // "converting p010le to yuv420p10le for the filter", or empty where frames
  // reach the filter as decoded.
  std::string conversion;
  Rational time_base;  // of every pts and duration
  Rational avg_frame_rate;
  Rational r_frame_rate;
  Rational sample_aspect_ratio;
  std::string field_order = "unknown";  // "progressive", "tt", "bb", "tb", "bt"
  ColourTags colour;
  // Row-major 3x3 in 16.16 and 2.30 fixed point, as stored in MP4; absent
  // where the file has none.
  std::optional<std::array<int32_t, 9>> display_matrix;
  double rotation = 0;                   // degrees, counter-clockwise, as ffprobe prints it
  Tags tags;                             // the stream's metadata: language, title, ...
  std::vector<std::string> disposition;  // "default", "forced", ...
  std::optional<int64_t> frame_count;    // where the container states it
  std::optional<double> duration_seconds;

  // The value of one tag (language, title, ...), or ""; case does not
  // matter, as in FFmpeg's own lookups.
  std::string Tag(const std::string& key) const;
};

// What comes with a decoded frame, and what the sink writes with it.
struct FrameInfo {
  int64_t pts = 0;  // in VideoInfo::time_base; increases from frame to frame
  int64_t duration = 0;
  bool interlaced = false;
  bool top_field_first = false;
};

// One plane of a frame in the caller's memory.
struct Plane {
  uint8_t* data = nullptr;
  ptrdiff_t pitch = 0;
};

struct ConstPlane {
  const uint8_t* data = nullptr;
  ptrdiff_t pitch = 0;
};

// The bytes of each row and the rows of one plane.
struct PlaneShape {
  int row_bytes = 0;
  int rows = 0;
};

int PlaneCount(FilterFormat format);
PlaneShape ShapeOf(FilterFormat format, int width, int height, int plane);

}  // namespace media

#endif
