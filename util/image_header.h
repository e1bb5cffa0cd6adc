// The dimensions an image file declares, read before any image library
// decodes it.
//
// A small file can declare a huge image (a compressed plane of one colour):
// decoding it takes seconds and gigabytes. Reading the header first lets a
// loader refuse such a file without decoding a pixel.
#ifndef ZARVOK_UTIL_IMAGE_HEADER_H
#define ZARVOK_UTIL_IMAGE_HEADER_H

#include <optional>
#include <string>

namespace util {

struct ImageSize {
    unsigned long width = 0;
    unsigned long height = 0;
};

// The width and height declared by the image file at `path`, for every format
// the image library decodes: PNG, JPEG, GIF, BMP, PSD, PIC, PNM, HDR and TGA.
// Nothing when the file cannot be read or is none of these (the image library
// then refuses it as well).
std::optional<ImageSize> ReadImageSize(const std::string& path);

}  // namespace util

#endif  // ZARVOK_UTIL_IMAGE_HEADER_H
