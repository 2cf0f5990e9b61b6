/*
 * Converts decoded frames to one target pixel format and size by pushing each through a
 * libavfilter graph. Convert calls Configure when needed, which allocates a fresh graph and has
 * Build chain buffer, an optional scale, format and buffersink through Append. The graph and its
 * source and sink endpoints persist across calls. They are rebuilt only when a frame's format or
 * dimensions differ from those recorded after the last successful build. The single converted_
 * frame is reused as the result of every call.
 */
#include "media/format_conversion.h"

#include <new>
#include <string>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/pixdesc.h>
}

#include "media/library_log.h"
#include "media/media_error.h"

namespace media {

namespace {

// The swscale options the ffmpeg program gives every scale filter it
// inserts: its default is bicubic, libavfilter's own is bilinear.
constexpr const char* kScaleOptions = "flags=bicubic";

// The source format arrives as an int because AVFrame stores it so; a value with no name, such as
// -1, is reported as "frames".
[[noreturn]] void CannotConvert(int error, int from, AVPixelFormat to) {
  const char* from_name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(from));
  throw MediaError(std::string("cannot convert ") + (from_name ? from_name : "frames") + " to " +
                   av_get_pix_fmt_name(to) + ": " + Reason(error));
}

// Adds `filter` to the graph and links the output of `last` to it.
int Append(AVFilterGraph* graph, AVFilterContext*& last, const char* filter,
           const std::string& arguments) {
  AVFilterContext* added = nullptr;
  const int error =
      avfilter_graph_create_filter(&added, avfilter_get_by_name(filter), nullptr,
                                   arguments.empty() ? nullptr : arguments.c_str(), nullptr, graph);
  if (error < 0) return error;
  // On the first call last is null, so the buffer source is created unlinked; each later filter is
  // fed from the previous one's pad 0.
  if (last) {
    if (const int link_error = avfilter_link(last, 0, added, 0); link_error < 0) return link_error;
  }
  last = added;
  return 0;
}

std::string BufferArguments(const AVFrame& frame, AVRational time_base) {
  // A missing or non-positive sample aspect ratio is passed as 0/1, the unknown value, and the
  // pixel format goes in as its enum number, giving e.g.
  // "video_size=1280x720:pix_fmt=N:time_base=1/25:pixel_aspect=0/1".
  const AVRational aspect =
      frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio : AVRational{0, 1};
  return "video_size=" + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
         ":pix_fmt=" + std::to_string(frame.format) +
         ":time_base=" + std::to_string(time_base.num) + "/" + std::to_string(time_base.den) +
         ":pixel_aspect=" + std::to_string(aspect.num) + "/" + std::to_string(aspect.den);
}

}  // namespace

FormatConversion::FormatConversion(AVPixelFormat target, int width, int height)
    : target_(target), width_(width), height_(height), converted_(NewFrame()) {}

int FormatConversion::Build(const AVFrame& frame, AVRational time_base) {
  AVFilterGraph* graph = graph_.get();
  AVFilterContext* last = nullptr;
  int error = Append(graph, last, "buffer", BufferArguments(frame, time_base));
  if (error < 0) return error;
  source_ = last;
  // Scale is added only when the frame's size differs from the one given at construction;
  // otherwise format alone changes the pixels.
  if (frame.width != width_ || frame.height != height_) {
    error = Append(graph, last, "scale",
                   std::to_string(width_) + ":" + std::to_string(height_) + ":" + kScaleOptions);
    if (error < 0) return error;
  }
  error = Append(graph, last, "format", std::string("pix_fmts=") + av_get_pix_fmt_name(target_));
  if (error < 0) return error;
  error = Append(graph, last, "buffersink", "");
  if (error < 0) return error;
  sink_ = last;
  return avfilter_graph_config(graph, nullptr);
}

void FormatConversion::Configure(const AVFrame& frame, AVRational time_base) {
  graph_.reset(avfilter_graph_alloc());
  if (!graph_) throw std::bad_alloc();
  // Scalers the graph inserts on its own during configuration use the same bicubic flags as the
  // explicit scale filter.
  graph_->scale_sws_opts = av_strdup(kScaleOptions);
  ForgetLibraryError();
  if (const int error = Build(frame, time_base); error < 0) {
    // Dropping the half-built graph makes the next Convert rebuild it, because in_format_ and the
    // size are recorded only after success.
    graph_.reset();
    CannotConvert(error, frame.format, target_);
  }
  in_format_ = frame.format;
  in_width_ = frame.width;
  in_height_ = frame.height;
}

AVFrame* FormatConversion::Convert(AVFrame* frame, AVRational time_base) {
  if (!graph_ || frame->format != in_format_ || frame->width != in_width_ ||
      frame->height != in_height_) {
    Configure(*frame, time_base);
  }
  // Releasing the previous result here is why it stays valid only until the next call.
  av_frame_unref(converted_.get());
  ForgetLibraryError();
  // KEEP_REF leaves the caller's frame intact and still owned by the caller.
  int error = av_buffersrc_add_frame_flags(source_, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
  if (error >= 0) error = av_buffersink_get_frame(sink_, converted_.get());
  if (error < 0) CannotConvert(error, frame->format, target_);
  return converted_.get();
}

}  // namespace media
