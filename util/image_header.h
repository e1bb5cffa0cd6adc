// The dimensions an image file declares, read before any image library
// decodes it.
//
// A small file can declare a huge image (a compressed plane of one colour):
// decoding it takes seconds and gigabytes. Reading the header first lets a
// loader refuse such a file without decoding a pixel.
//
// The header is read by the decoder family's own header parser (stb_image's
// info functions, from Debian's libstb-dev; the graphics library decodes
// with the same family), so the check and the decoder agree on where the size
// is, for every format the decoder accepts: PNG, JPEG, GIF, BMP, PSD, PIC,
// PNM, HDR and TGA. The checks fail closed: a file whose size cannot be found
// within kMaxHeaderBytes read is refused, not decoded.
#ifndef ZARVOK_UTIL_IMAGE_HEADER_H
#define ZARVOK_UTIL_IMAGE_HEADER_H

#include <cstdint>
#include <optional>
#include <string>

namespace util {

struct ImageSize {
    unsigned long width = 0;
    unsigned long height = 0;
};

// The most bytes the header parser may read (skipped segments, as JPEG's
// comments, are not counted) before a file counts as having no size.
inline constexpr std::uint64_t kMaxHeaderBytes = std::uint64_t{4} << 20;

// The width and height declared by the image file at `path`. Nothing when
// the file cannot be read, is none of the formats above, or its size is not
// found within kMaxHeaderBytes.
std::optional<ImageSize> ReadImageSize(const std::string& path);

// "" when the image file at `path` may be decoded: its size is found, no side
// is larger than `sideLimit`, the file holds at least the bytes its format
// needs for that size (BMP, PNM, TGA and PSD raw data: every pixel; TGA and
// PSD run-length coding: 128 pixels per packet at best; PIC: a packet per
// line; HDR: every run-length packet walked and fitting its line and the
// file), and for a PNG its compressed data is no more than its declared size
// can need (an inflate bomb of a few megabytes can expand a thousand times).
// Otherwise why not, as
//   "declares 20000 x 20000 pixels, more than the 8192 x 8192 an image may have"
std::string CheckImageFile(const std::string& path, unsigned long sideLimit);

}  // namespace util

#endif  // ZARVOK_UTIL_IMAGE_HEADER_H
