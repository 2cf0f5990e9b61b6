// A video stream as the records describe it, read from what the demuxer and
// find_stream_info learned; and the choice of the filter's layout for a
// decoder's pixel format, with the line that names a conversion.
#ifndef LEVELWISE_MEDIA_STREAM_DESCRIPTION_H
#define LEVELWISE_MEDIA_STREAM_DESCRIPTION_H

#include <string>

#include "media/av_pointers.h"
#include "media/video_info.h"

namespace media {

VideoInfo DescribeVideo(AVFormatContext& input, const AVStream& stream);

// RGB formats, palette ones (GIF, palette PNG) included, go to Bgra; every
// other format to Yuv420.
FilterFormat FilterFormatFor(AVPixelFormat format);
AVPixelFormat PixelFormatOf(FilterFormat format);
// True where frames of `format` reach the filter as the decoder gave them.
bool TakenAsDecoded(AVPixelFormat format, FilterFormat filter_format);

// "converting yuv420p10le to yuv420p (8-bit) for the filter": what changes,
// in FFmpeg's names, for `purpose`.
std::string ConversionNotice(AVPixelFormat from, AVPixelFormat to, const std::string& purpose);

// A stream's metadata as tags, and its disposition as names.
Tags TagsOf(const AVDictionary* metadata);
std::vector<std::string> DispositionNames(int disposition);

}  // namespace media

#endif
