#include "app/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace aloft {

std::string writePng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
    return "the image size does not match its pixels";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // Encoded in memory and written by us: the library's own file writer removes the file when a
  // write fails, which for a path such as /dev/full would be the device itself.
  png_alloc_size_t bytes = 0;
  if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr)) {
    const std::string error = image.message;
    png_image_free(&image);
    return path + ": " + error;
  }
  std::vector<std::uint8_t> encoded(bytes);
  const int written =
      png_image_write_to_memory(&image, encoded.data(), &bytes, 0, rgba.data(), 0, nullptr);
  const std::string error = written ? "" : std::string(image.message);
  png_image_free(&image);
  if (!written) return path + ": " + error;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return path + ": " + std::strerror(errno);
  const bool complete = std::fwrite(encoded.data(), 1, bytes, file) == bytes;
  const bool flushed = std::fflush(file) == 0;
  const int problem = errno;
  const bool closed = std::fclose(file) == 0;
  if (complete && flushed && closed) return "";
  return path + ": " + std::strerror(problem != 0 ? problem : errno);
}

std::string readPng(const std::string& path, int& width, int& height,
                    std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return path + ": " + std::string(image.message);
  image.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    const std::string error = image.message;
    png_image_free(&image);
    return path + ": " + error;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return "";
}

}  // namespace aloft
