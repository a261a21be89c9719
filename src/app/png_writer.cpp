/*
 * Writes RGBA pixels, four bytes each with the top row first, to a PNG file and reads such files
 * back, with one of two implementations chosen when the program is built. The browser one puts the
 * file together by hand: rows become a zlib stream, the stream becomes a chunk, and the chunks
 * follow the signature. The other leaves the encoding to libpng but writes the file itself. Both
 * report by their return value: empty on success, else the message to show.
 */
#include "app/png_writer.h"

#ifdef __EMSCRIPTEN__

// The browser build has no libpng: its screenshots are PNG files with stored (uncompressed)
// deflate blocks, which every reader takes.
#include <array>
#include <cstdio>
#include <memory>

namespace aloft {

namespace {

// The inversion at the start and the end lets a result be passed back in as crc to go on with more
// bytes. The table is built once, on the first call.
std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i)
    crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers the four type letters and the data
// but not the length. That is why start is taken after the length is written.
void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32Of(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks, at most 65535 bytes each.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> z = {0x78, 0x01};
  // The Adler-32 checksum of the uncompressed bytes, not of the blocks. Both sums stay below
  // 65521, so each fits 16 bits when they are joined at the end; a single byte 1 gives a = 2, b =
  // 2 and so 0x00020002.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t at = 0;
  // 70000 bytes make a block of 65535 and a last one of 4465. The loop tests at its end, so empty
  // input would still get the one final block a stream needs.
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    // The first byte is 1 on the last block only. The length follows with its low byte first, then
    // its complement: 4465 is 71 11, then 8E EE.
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  putBigEndian(z, (b << 16) | a);
  return z;
}

}  // namespace

std::string writePng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> rgba) {
  // The sides are tested for sign before they are cast, and multiplied as size_t so that the
  // product is not computed in int.
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
    return "the image size does not match its pixels";
  const std::size_t row = std::size_t(width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((row + 1) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    // Each row carries one byte more than its pixels: a 2 by 1 image gives 9 bytes.
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(row * std::size_t(y)),
               rgba.begin() + static_cast<std::ptrdiff_t>(row * std::size_t(y + 1)));
  }
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", storedZlib(raw));
  putChunk(out, "IEND", {});
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file || std::fwrite(out.data(), 1, out.size(), file.get()) != out.size())
    return path + ": cannot be written";
  return "";
}

std::string readPng(const std::string& path, int&, int&, std::vector<std::uint8_t>&) {
  return path + ": PNG files are not read in the browser build";
}

}  // namespace aloft

#else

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
  // Without a buffer this call only works out the size the PNG will have; the second call encodes
  // into a buffer of that size.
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
  // Small writes may sit in the stream's buffer, so a full disk can show only at the flush.
  const bool flushed = std::fflush(file) == 0;
  // Kept before fclose, which may change errno. The file is closed on failure too.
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
  // Set after the header was read, which fills in the file's own format, and before the size is
  // computed from it. Whatever the file holds is converted to four bytes a pixel: 3 by 2 pixels
  // need 24.
  image.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    const std::string error = image.message;
    png_image_free(&image);
    return path + ": " + error;
  }
  // The sides are set only on success; after a failed read of the pixels, rgba has already been
  // resized.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return "";
}

}  // namespace aloft

#endif
