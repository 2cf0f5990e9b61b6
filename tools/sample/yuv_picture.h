// A YUV4MPEG2 4:2:0 frame as an RGB picture (full-range BT.601, as the
// sample is written), and halving a picture for a contact sheet.
#ifndef LEVELWISE_SAMPLE_YUV_PICTURE_H
#define LEVELWISE_SAMPLE_YUV_PICTURE_H

#include <cstdint>
#include <vector>

#include "pictures/rgb_image.h"
#include "stream/stream_format.h"

pictures::RgbImage YuvToPicture(const std::vector<uint8_t>& frame,
                                const stream::StreamFormat& format);
pictures::RgbImage HalfSize(const pictures::RgbImage& image);

#endif
