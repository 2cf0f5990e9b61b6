// Writing an RgbImage as an 8-bit RGB PNG file with libpng.
#ifndef LEVELWISE_SAMPLE_PNG_FILE_H
#define LEVELWISE_SAMPLE_PNG_FILE_H

#include <string>

#include "rgb_image.h"

// Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const std::string& path, const RgbImage& image);

#endif
