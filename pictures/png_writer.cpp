/*
 * Turns a cairo image surface into a PNG held in a string. The pixels are first repacked from
 * cairo's four-byte words into three bytes each, then libpng's simplified interface encodes them
 * in one call.
 */
#include "pictures/png_writer.h"

#include <cairo.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace torve {

std::string PngOfSurface(cairo_surface_t* surface) {
  // Completes pending drawing, so that the memory read below is up to date.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (data == nullptr || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) {
    throw std::runtime_error("cannot write the PNG: not an RGB image");
  }
  // cairo's pixels are native 32-bit words 0x00RRGGBB; PNG's bytes R, G, B.
  const auto columns = static_cast<std::size_t>(width);
  std::vector<unsigned char> rgb(columns * 3 * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Rows are stride bytes apart, which can be more than 4 * width.
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    unsigned char* out = rgb.data() + static_cast<std::size_t>(y) * columns * 3;
    for (std::size_t x = 0; x < columns; ++x) {
      std::uint32_t pixel = 0;
      // Read as a native word, the shifts give the same colours on either byte order: 0x00336699
      // becomes 33, 66, 99.
      std::memcpy(&pixel, row + x * 4, 4);
      out[x * 3] = static_cast<unsigned char>(pixel >> 16);
      out[x * 3 + 1] = static_cast<unsigned char>(pixel >> 8);
      out[x * 3 + 2] = static_cast<unsigned char>(pixel);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  image.flags = PNG_IMAGE_FLAG_FAST;
  // The buffer has libpng's upper bound for this image; the call sets size to the bytes really
  // written, and the resize below cuts the rest.
  std::string bytes(PNG_IMAGE_PNG_SIZE_MAX(image), '\0');
  png_alloc_size_t size = bytes.size();
  const int done = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(),
                                             static_cast<png_int_32>(columns * 3), nullptr);
  if (done == 0) {
    // The message lies inside image, so it is copied before the image is freed.
    const std::string why = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot write the PNG: " + why);
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace torve
