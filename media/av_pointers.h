// Owning pointers for the FFmpeg objects the library keeps, each freed by
// its own function.
#ifndef LEVELWISE_MEDIA_AV_POINTERS_H
#define LEVELWISE_MEDIA_AV_POINTERS_H

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace media {

struct InputContextFree {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct OutputContextFree {
  void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};
struct CodecContextFree {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FilterGraphFree {
  void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};

using InputContext = std::unique_ptr<AVFormatContext, InputContextFree>;
using OutputContext = std::unique_ptr<AVFormatContext, OutputContextFree>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FilterGraph = std::unique_ptr<AVFilterGraph, FilterGraphFree>;

// A new frame or packet; throws std::bad_alloc when there is no memory.
FramePtr NewFrame();
PacketPtr NewPacket();

}  // namespace media

#endif
