/*
 * Encodes an RgbImage as an 8-bit RGB PNG into memory through libpng's write callbacks; WritePng
 * then stores those bytes in a file in one write. libpng failures become std::runtime_error
 * through the error handler, and EncodePng destroys the write and info structs both on return and
 * before rethrowing.
 */
#include "pictures/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace pictures {

namespace {

// Lets the unique_ptr close the file when WritePng throws before its own fclose.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// libpng reports errors by longjmp unless its error handler throws instead;
// throwing keeps the C++ objects on the stack properly destroyed.
[[noreturn]] void ThrowPngError(png_structp, png_const_charp message) {
  throw std::runtime_error(message);
}

// libpng's write callback: the io pointer is the vector given to png_set_write_fn, so the whole
// PNG collects in memory.
void AppendBytes(png_structp png, png_bytep data, size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// Nothing to flush when the output is a vector.
void NoFlush(png_structp) {}

// Also called when only the write struct, or neither struct, was created.
void ReleasePng(png_structp png, png_infop info) {
  png_destroy_write_struct(&png, &info);
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbImage& image) {
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowPngError, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    ReleasePng(png, info);
    throw std::runtime_error("cannot start libpng");
  }
  try {
    png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
      // A row of pixels is read as the 3 * width bytes that 8-bit RGB needs, the row's first pixel
      // giving its start.
      const Rgb* row = &image.At(0, y);
      png_write_row(png, reinterpret_cast<png_const_bytep>(row));
    }
    png_write_end(png, nullptr);
  } catch (const std::runtime_error&) {
    ReleasePng(png, info);
    throw;
  }
  ReleasePng(png, info);
  return bytes;
}

void WritePng(const std::string& path, const RgbImage& image) {
  std::vector<uint8_t> bytes;
  try {
    bytes = EncodePng(image);
  } catch (const std::runtime_error& error) {
    // The encoder's message is kept and the path added in front of it.
    throw std::runtime_error("cannot write " + path + ": " + error.what());
  }
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path);
  // Closing through release() hands the file over so the closer cannot close it again, and a
  // failing fclose counts as a failed write. If fwrite already failed, release() is never reached
  // and the closer closes the file.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fclose(file.release()) != 0) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace pictures
