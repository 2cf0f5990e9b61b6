// Full-range BT.601 Y'CbCr, the colour model of YUV4MPEG2's C420jpeg, which
// the sample is written in and the pictures are read back from.
#ifndef LEVELWISE_SAMPLE_YCBCR_H
#define LEVELWISE_SAMPLE_YCBCR_H

#include "pictures/rgb_image.h"

struct YCbCr {
  double y = 0;
  double cb = 128;
  double cr = 128;
};

YCbCr ToYCbCr(const pictures::Rgb& rgb);
pictures::Rgb ToRgb(const YCbCr& ycbcr);
uint8_t ClampToByte(double value);

#endif
