// An RgbImage as an 8-bit RGB PNG, with libpng: in memory, for a writer that
// has its own rules for files, or straight into a file.
#ifndef LEVELWISE_PICTURES_PNG_FILE_H
#define LEVELWISE_PICTURES_PNG_FILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/rgb_image.h"

namespace pictures {

// Throws std::runtime_error when libpng fails.
std::vector<uint8_t> EncodePng(const RgbImage& image);

// Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const std::string& path, const RgbImage& image);

}  // namespace pictures

#endif
