// Frames converted to one pixel format (and one size) through a libavfilter
// graph, buffer -> [scale] -> format -> buffersink, built as the ffmpeg
// program builds it for `-pix_fmt FORMAT`: swscale with bicubic scaling, the
// frames' own colour range and matrix. So a conversion gives the bytes that
// `ffmpeg -i INPUT -pix_fmt FORMAT` gives, and a user can reproduce it.
// A frame of another size is scaled to the first one's, as ffmpeg does.
#ifndef LEVELWISE_MEDIA_FORMAT_CONVERSION_H
#define LEVELWISE_MEDIA_FORMAT_CONVERSION_H

#include "media/av_pointers.h"

namespace media {

class FormatConversion {
 public:
  FormatConversion(AVPixelFormat target, int width, int height);

  // `frame` converted; the result stays valid until the next call. The graph
  // is rebuilt when the frames' format or size changes. Throws MediaError.
  AVFrame* Convert(AVFrame* frame, AVRational time_base);

 private:
  void Configure(const AVFrame& frame, AVRational time_base);
  int Build(const AVFrame& frame, AVRational time_base);

  AVPixelFormat target_;
  int width_;
  int height_;
  FilterGraph graph_;
  AVFilterContext* source_ = nullptr;
  AVFilterContext* sink_ = nullptr;
  int in_format_ = -1;
  int in_width_ = 0;
  int in_height_ = 0;
  FramePtr converted_;
};

}  // namespace media

#endif
