// Pictures and YUV4MPEG2 frames, in full-range BT.601 (as the samples are
// written): a picture as a 4:2:0 frame, a frame as a picture, and halving a
// picture for a contact sheet.
#ifndef LEVELWISE_SAMPLE_YUV_PICTURE_H
#define LEVELWISE_SAMPLE_YUV_PICTURE_H

#include <cstdint>
#include <vector>

#include "pictures/rgb_image.h"
#include "stream/stream_format.h"

// An 8-bit 4:2:0 frame in stream layout: full-size luma, chroma averaged
// over 2x2 blocks.
std::vector<uint8_t> PictureToYuv(const pictures::RgbImage& image,
                                  const stream::StreamFormat& format);

// A frame of any of the stream's layouts; samples deeper than 8 bits shown
// at their nearest 8-bit level, as a display of 8 bits shows them.
pictures::RgbImage YuvToPicture(const std::vector<uint8_t>& frame,
                                const stream::StreamFormat& format);

pictures::RgbImage HalfSize(const pictures::RgbImage& image);

#endif
