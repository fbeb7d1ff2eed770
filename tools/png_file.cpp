/*
 * Checks the frame's size, opens the target, then streams the image through libpng a row at a
 * time, widening 5-6-5 pixels to 8-bit RGB in one reused row buffer.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace tools {

bool WritePng565(const std::string& path, const std::vector<std::uint16_t>& pixels, int width,
                 int height, std::string& error) {
  // Checked before the open, because "wb" truncates: a mismatched frame leaves an existing file
  // untouched.
  if (pixels.size() != static_cast<std::size_t>(width) * height) {
    error = "no frame to write";
    return false;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) {
    error = "cannot open " + path + " for writing";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // libpng reports errors by jumping back here, from any call below. The file and row buffer are
  // declared above, so they outlive the jump and are released by the return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned p = pixels[static_cast<std::size_t>(y) * width + x];
      const unsigned r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
      // Widen each field so that full scale maps to 255.
      row[x * 3] = static_cast<png_byte>(r << 3 | r >> 2);
      // Green has six bits, so its top two refill the gap: 32 gives 128 | 2 = 130, and 63 gives
      // 255.
      row[x * 3 + 1] = static_cast<png_byte>(g << 2 | g >> 4);
      row[x * 3 + 2] = static_cast<png_byte>(b << 3 | b >> 2);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace tools
