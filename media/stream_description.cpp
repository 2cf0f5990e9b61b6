/*
 * Builds a VideoInfo for one demuxed video stream by turning FFmpeg's codec parameters, stream
 * fields, side data and metadata into names and plain numbers. It also picks the FilterFormat that
 * frames of a decoder's pixel format are given to the filter in, and turns that layout back into
 * an FFmpeg pixel format by building the format's name. DescribeVideo chains the steps:
 * FilterFormatFor chooses the layout, TakenAsDecoded checks it against the decoded format, and
 * only on a mismatch ConversionNotice, with PixelFormatOf, writes the line naming what a
 * conversion changes.
 */
#include "media/stream_description.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

namespace media {

namespace {

Rational RationalOf(AVRational value) {
  // A zero numerator or denominator, as FFmpeg gives for an unknown rate, yields an empty Rational
  // rather than a zero or undefined value.
  if (value.num == 0 || value.den == 0) return {};
  return {value.num, value.den};
}

const char* FieldOrderName(AVFieldOrder order) {
  switch (order) {
    case AV_FIELD_PROGRESSIVE:
      return "progressive";
    case AV_FIELD_TT:
      return "tt";
    case AV_FIELD_BB:
      return "bb";
    case AV_FIELD_TB:
      return "tb";
    case AV_FIELD_BT:
      return "bt";
    default:
      // AV_FIELD_UNKNOWN and any value outside the five named orders read as "unknown".
      return "unknown";
  }
}

std::string NameOr(const char* name, const char* otherwise) {
  return name ? name : otherwise;
}

// A JPEG-style format (yuvj420p, ...) is full range whether or not the
// stream says so.
bool IsFullRangeFormat(AVPixelFormat format) {
  return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P ||
         format == AV_PIX_FMT_YUVJ444P || format == AV_PIX_FMT_YUVJ440P ||
         format == AV_PIX_FMT_YUVJ411P;
}

ColourTags ColourOf(const AVCodecParameters& parameters) {
  ColourTags colour;
  AVColorRange range = parameters.color_range;
  // An explicit range tag wins; only an unspecified one on a yuvj format becomes full ("pc" in
  // FFmpeg's naming).
  if (range == AVCOL_RANGE_UNSPECIFIED &&
      IsFullRangeFormat(static_cast<AVPixelFormat>(parameters.format)))
    range = AVCOL_RANGE_JPEG;
  colour.range = NameOr(av_color_range_name(range), "unknown");
  colour.matrix = NameOr(av_color_space_name(parameters.color_space), "unknown");
  colour.primaries = NameOr(av_color_primaries_name(parameters.color_primaries), "unknown");
  colour.transfer = NameOr(av_color_transfer_name(parameters.color_trc), "unknown");
  // Chroma location falls back to "unspecified", the other four fields to "unknown", when the
  // library has no name for the value.
  colour.chroma_location =
      NameOr(av_chroma_location_name(parameters.chroma_location), "unspecified");
  return colour;
}

void ReadDisplayMatrix(const AVStream& stream, VideoInfo& info) {
  size_t size = 0;
  const uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  // A missing matrix, or one shorter than nine int32 values, leaves display_matrix and rotation at
  // their defaults.
  if (!data || size < 9 * sizeof(int32_t)) return;
  std::array<int32_t, 9> matrix{};
  std::memcpy(matrix.data(), data, sizeof matrix);
  info.display_matrix = matrix;
  const double rotation = av_display_rotation_get(matrix.data());
  // av_display_rotation_get gives NaN for a singular matrix, which is stored as no rotation.
  info.rotation = std::isnan(rotation) ? 0 : rotation;
}

// "8-bit", "4:2:0": what a conversion changes besides the format's name.
std::string Subsampling(const AVPixFmtDescriptor& format) {
  // Grey formats, with or without alpha, have no chroma planes and so no subsampling.
  if (format.nb_components < 3) return "";
  const int w = format.log2_chroma_w;
  const int h = format.log2_chroma_h;
  if (w == 0 && h == 0) return "4:4:4";
  if (w == 1 && h == 0) return "4:2:2";
  if (w == 1 && h == 1) return "4:2:0";
  if (w == 2 && h == 0) return "4:1:1";
  if (w == 0 && h == 1) return "4:4:0";
  // Every other pair of shifts lands here, for example w=2, h=2 as in yuv410p.
  return "4:1:0";
}

std::string ChangeNote(const AVPixFmtDescriptor& from, const AVPixFmtDescriptor& to) {
  std::string note;
  // Depth is compared on component 0, the luma or first plane; yuv420p10le to yuv420p gives
  // "8-bit".
  if (from.comp[0].depth != to.comp[0].depth) note = std::to_string(to.comp[0].depth) + "-bit";
  const bool both_yuv = !(from.flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) &&
                        !(to.flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL));
  // Subsampling is reported only between two YUV formats, and never when the target has none
  // (grey); yuv444p to yuv420p gives "4:2:0", and adding a depth change gives "8-bit 4:2:0".
  if (both_yuv && Subsampling(from) != Subsampling(to) && !Subsampling(to).empty())
    note += (note.empty() ? "" : " ") + Subsampling(to);
  return note.empty() ? "" : " (" + note + ")";
}

}  // namespace

Tags TagsOf(const AVDictionary* metadata) {
  Tags tags;
  const AVDictionaryEntry* entry = nullptr;
  // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
  // steps through them in order; a null dictionary yields no tags.
  while ((entry = av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
    tags.emplace_back(entry->key, entry->value);
  return tags;
}

std::vector<std::string> DispositionNames(int disposition) {
  std::vector<std::string> names;
  // Bits 0 to 30 only, so 1 << bit never reaches the sign bit of int; set bits the library has no
  // name for are dropped.
  for (int bit = 0; bit < 31; ++bit) {
    if (!(disposition & (1 << bit))) continue;
    if (const char* name = av_disposition_to_string(1 << bit)) names.emplace_back(name);
  }
  return names;
}

namespace {

// Planar YUV takes 4:2:0, 4:2:2 and 4:4:4: other subsamplings go to the
// nearest of these that loses no chroma sample (4:1:1 to 4:2:2, 4:4:0 to
// 4:4:4).
FilterFormat YuvLayout(const AVPixFmtDescriptor& descriptor, int bits) {
  int shift_x = std::min<int>(descriptor.log2_chroma_w, 1);
  int shift_y = std::min<int>(descriptor.log2_chroma_h, 1);
  // Capping both shifts at 1 and the vertical at the horizontal maps 4:1:1 (2,0) to (1,0), 4:4:0
  // (0,1) to (0,0) and 4:1:0 (2,2) to (1,1).
  if (shift_y > shift_x) shift_y = shift_x;
  return {FilterFormat::Family::Yuv, shift_x, shift_y, bits};
}

// YUV: "yuv420p", "yuv422p10le"; grey: "gray", "gray12le"; RGB: "gbrp16le".
std::string PixelFormatName(const FilterFormat& format) {
  // Depths other than 8 take a little-endian suffix: Yuv with shifts (1,0) at 10 bits gives
  // "yuv422p10le".
  const std::string depth = format.bits == 8 ? "" : std::to_string(format.bits) + "le";
  switch (format.family) {
    case FilterFormat::Family::Bgra:
      return "bgra";
    case FilterFormat::Family::Gray:
      return "gray" + depth;
    case FilterFormat::Family::Rgb:
      return "gbrp" + depth;
    case FilterFormat::Family::Yuv:
      break;
  }
  // A zero horizontal shift means 4:4:4 whatever the vertical one, which YuvLayout keeps no
  // larger.
  const char* subsampling = format.chroma_shift_x == 0   ? "444"
                            : format.chroma_shift_y == 0 ? "422"
                                                         : "420";
  return std::string("yuv") + subsampling + "p" + depth;
}

}  // namespace

// 8-bit RGB and palette formats go to Bgra, deeper RGB to planar RGB at its
// depth; grey (with or without alpha) to Gray; every other format to planar
// YUV at its depth. Depths above 16 bits (float formats) become 16, and below
// 8 bits (bitmaps) 8; alpha is left out.
FilterFormat FilterFormatFor(AVPixelFormat format) {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
  // A format without a descriptor, AV_PIX_FMT_NONE included, is handled as 8-bit 4:2:0.
  if (!descriptor) return FilterFormat::Yuv420;
  // A 32-bit float format is given 16 bits and a 1-bit bitmap 8.
  const int bits = std::clamp<int>(descriptor->comp[0].depth, 8, 16);
  if (descriptor->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) {
    // Palette formats go to Bgra at any depth; RGB does only at 8 bits.
    if (bits == 8 || (descriptor->flags & AV_PIX_FMT_FLAG_PAL)) return FilterFormat::Bgra;
    return {FilterFormat::Family::Rgb, 0, 0, bits};
  }
  // One or two components means grey, or grey with alpha, whose alpha is dropped.
  if (descriptor->nb_components <= 2) return {FilterFormat::Family::Gray, 0, 0, bits};
  return YuvLayout(*descriptor, bits);
}

AVPixelFormat PixelFormatOf(FilterFormat format) {
  const AVPixelFormat named = av_get_pix_fmt(PixelFormatName(format).c_str());
  if (named != AV_PIX_FMT_NONE) return named;
  // A depth FFmpeg has no planar format for is held in 16 bits.
  format.bits = 16;
  // If the 16-bit name is unknown as well, AV_PIX_FMT_NONE comes back.
  return av_get_pix_fmt(PixelFormatName(format).c_str());
}

// The full-range ("JPEG") 8-bit YUV formats hold the same bytes as their
// plain twins.
bool TakenAsDecoded(AVPixelFormat format, FilterFormat filter_format) {
  if (format == PixelFormatOf(filter_format)) return true;
  // Only the 8-bit YUV layouts have yuvj twins, so other layouts need an exact match.
  if (filter_format.family != FilterFormat::Family::Yuv || filter_format.bits != 8) return false;
  switch (format) {
    case AV_PIX_FMT_YUVJ420P:
      return filter_format == FilterFormat::Yuv420;
    case AV_PIX_FMT_YUVJ422P:
      return filter_format == FilterFormat{FilterFormat::Family::Yuv, 1, 0, 8};
    case AV_PIX_FMT_YUVJ444P:
      return filter_format == FilterFormat{FilterFormat::Family::Yuv, 0, 0, 8};
    default:
      return false;
  }
}

std::string ConversionNotice(AVPixelFormat from, AVPixelFormat to, const std::string& purpose) {
  const AVPixFmtDescriptor* from_descriptor = av_pix_fmt_desc_get(from);
  const AVPixFmtDescriptor* to_descriptor = av_pix_fmt_desc_get(to);
  // An unknown pixel format on either side yields no notice.
  if (!from_descriptor || !to_descriptor) return "";
  return std::string("converting ") + from_descriptor->name + " to " + to_descriptor->name +
         ChangeNote(*from_descriptor, *to_descriptor) + " for " + purpose;
}

VideoInfo DescribeVideo(AVFormatContext& input, const AVStream& stream) {
  const AVCodecParameters& parameters = *stream.codecpar;
  const auto format = static_cast<AVPixelFormat>(parameters.format);
  VideoInfo info;
  info.stream_index = stream.index;
  info.codec = avcodec_get_name(parameters.codec_id);
  info.width = parameters.width;
  info.height = parameters.height;
  info.pixel_format = NameOr(av_get_pix_fmt_name(format), "none");
  info.filter_format = FilterFormatFor(format);
  // conversion stays empty when decoded frames fit the filter as they are.
  if (!TakenAsDecoded(format, info.filter_format))
    info.conversion = ConversionNotice(format, PixelFormatOf(info.filter_format), "the filter");
  info.time_base = RationalOf(stream.time_base);
  info.avg_frame_rate = RationalOf(stream.avg_frame_rate);
  info.r_frame_rate = RationalOf(stream.r_frame_rate);
  info.sample_aspect_ratio =
      RationalOf(av_guess_sample_aspect_ratio(&input, const_cast<AVStream*>(&stream), nullptr));
  info.field_order = FieldOrderName(parameters.field_order);
  info.colour = ColourOf(parameters);
  ReadDisplayMatrix(stream, info);
  info.tags = TagsOf(stream.metadata);
  info.disposition = DispositionNames(stream.disposition);
  // A count of zero or less means the container did not know it, and frame_count keeps its
  // default.
  if (stream.nb_frames > 0) info.frame_count = stream.nb_frames;
  // The stream's own duration, in time_base ticks, is preferred: 900000 ticks at 1/90000 give 10
  // s. Otherwise the container's, in AV_TIME_BASE units, is used; with neither, duration_seconds
  // keeps its default.
  if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
    info.duration_seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
  else if (input.duration != AV_NOPTS_VALUE && input.duration > 0)
    info.duration_seconds = static_cast<double>(input.duration) / AV_TIME_BASE;
  return info;
}

}  // namespace media
