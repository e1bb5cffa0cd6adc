// The header readers of sound and image files, and the decoders behind them,
// on any file content. The first input byte picks sound (even) or image
// (odd); the rest is the file. Properties: a sound whose header passes the
// check decodes into at most the bounded number of samples; an image the
// image library decodes passed the header check first and has the dimensions
// read from its header, so no image reaches the decoder unbounded. Images
// past the loader's pixel budget are left out, as the loader leaves them.
#include <cstdint>
#include <optional>
#include <string>

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>

#include "engine/resources/image_mgr.h"
#include "support.h"
#include "util/image_header.h"
#include "util/sound_header.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string path = fuzz::WriteScratchFile("media", data + 1, size - 1);
    if (data[0] % 2 == 0) {
        if (!util::CheckSoundBufferLength(path).empty()) {
            return 0;
        }
        sf::SoundBuffer buffer;
        if (buffer.loadFromFile(path) && buffer.getSampleCount() > util::kMaxBufferSamples) {
            fuzz::Fail("fuzz_media_files: a sound beyond the bound was decoded");
        }
        return 0;
    }
    // The loader refuses these before decoding; so does the target.
    if (!util::CheckImageFile(path, 8192).empty()) {
        return 0;
    }
    const std::optional<util::ImageSize> declared = util::ReadImageSize(path);
    // So is an image past the loader's pixel budget for one image.
    if (declared && declared->width * declared->height > kMaxImagePixels) {
        return 0;
    }
    sf::Image image;
    if (!image.loadFromFile(path)) {
        return 0;
    }
    if (!declared) {
        fuzz::Fail("fuzz_media_files: an image decoded whose header was not read");
    }
    if (image.getSize().x != declared->width || image.getSize().y != declared->height) {
        fuzz::Fail("fuzz_media_files: an image decoded to other dimensions than declared");
    }
    return 0;
}
