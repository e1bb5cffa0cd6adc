#include "engine/resources/image_mgr.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <SFML/Graphics/Image.hpp>

#include "engine/resources/textureless.h"
#include "util/assert.h"
#include "util/container.h"
#include "util/file.h"
#include "util/image_header.h"
#include "util/report.h"

namespace {

// The pixels stored for an image that could not be loaded: 10 x 10 opaque
// black. Built before main; textures need an OpenGL context, so the texture
// is made from these pixels on first use.
const sf::Image& NullPixels() {
    static const sf::Image pixels = [] {
        sf::Image image;
        image.create(10, 10, sf::Color(0, 0, 0, 255));
        return image;
    }();
    return pixels;
}
const sf::Image& kNullPixelsAtStart = NullPixels();

// Decodes the file at `path` into `pixels`, or says why not. A file whose
// header declares more than ImageSideLimit() pixels on a side, whose size
// cannot be found, or whose compressed data is more than its size can need,
// is refused before a pixel is decoded: a small compressed file can declare
// gigabytes.
// Budgets of pixels: for one image, and left for all images together.
struct PixelRoom {
    unsigned long perImage;
    unsigned long left;
    unsigned long all;
};

bool DecodeImage(const std::string& path, sf::Image& pixels, PixelRoom room) {
    // Only a regular file reaches the image library, which would wait
    // forever on a pipe.
    if (util::IsSpecialFile(path)) {
        util::ReportOnce("image file " + path +
                         " is not a regular file (a folder, pipe or device); using a black square");
        return false;
    }
    if (!util::IsRegularFile(path)) {
        util::ReportOnce("image file " + path + " could not be loaded; using a black square");
        return false;
    }
    const std::string refused = util::CheckImageFile(path, ImageSideLimit());
    if (!refused.empty()) {
        util::ReportOnce("image file " + path + " " + refused + "; using a black square");
        return false;
    }
    const std::optional<util::ImageSize> size = util::ReadImageSize(path);
    const unsigned long area = size ? size->width * size->height : 0;
    if (area > room.perImage) {
        util::ReportOnce("image file " + path + " declares " + std::to_string(size->width) + " x " +
                         std::to_string(size->height) + " pixels, more than the " +
                         std::to_string(room.perImage) +
                         " one image may have; using a black square");
        return false;
    }
    if (area > room.left) {
        util::ReportOnce("image file " + path + " (" + std::to_string(size->width) + " x " +
                         std::to_string(size->height) + " pixels) is more than the " +
                         std::to_string(room.left) + " pixels left of the " +
                         std::to_string(room.all) +
                         " all loaded images may hold together; using a black square");
        return false;
    }
    try {
        if (pixels.loadFromFile(path)) {
            return true;
        }
    } catch (const std::exception& error) {
        util::ReportOnce("image file " + path + " could not be decoded (" + error.what() +
                         "); using a black square");
        return false;
    }
    util::ReportOnce("image file " + path + " could not be loaded; using a black square");
    return false;
}

}  // namespace

unsigned int ImageSideLimit() {
    // Asking the graphics card needs a display; a run without textures keeps
    // no pixels there and takes the game's own limit.
    static const unsigned int limit =
        WithoutTextures() ? kMaxImageSide : std::min(sf::Texture::getMaximumSize(), kMaxImageSide);
    return limit;
}

Picture::Picture() : size_(NullPixels().getSize()) {}

void Picture::Fill(const sf::Image& pixels) {
    size_ = pixels.getSize();
    if (WithoutTextures()) {
        return;
    }
    texture_ = std::make_unique<sf::Texture>();
    // Pixels the graphics card cannot hold (larger than its biggest texture)
    // give the null image.
    if (!texture_->loadFromImage(pixels)) {
        ZV_ASSERT_TEXT("false");
        texture_->loadFromImage(NullPixels());
        size_ = NullPixels().getSize();
    }
    texture_->setSmooth(true);
}

void Picture::SetSmooth(bool smooth) {
    if (texture_) {
        texture_->setSmooth(smooth);
    }
}

ImageManager::ImageManager()
    : perImagePixels_(kMaxImagePixels), allImagePixels_(kMaxLoadedImagePixels) {}

void ImageManager::SetPixelBudgets(unsigned long perImage, unsigned long allImages) {
    perImagePixels_ = perImage;
    allImagePixels_ = allImages;
}

bool ImageManager::LoadImage(const std::string& path, const std::string& name) {
    sf::Image pixels;
    bool decoded = true;
    const PixelRoom room{perImagePixels_,
                         allImagePixels_ - std::min(loadedPixels_, allImagePixels_),
                         allImagePixels_};
    if (!DecodeImage(path, pixels, room)) {
        pixels = NullPixels();
        decoded = false;
    }
    // The first image under a name stays.
    if (!images_.try_emplace(name).second) {
        util::ReportOnce("an image named \"" + name + "\" is loaded already; it stays, " + path +
                         " is not used for it");
        return false;
    }
    images_.find(name)->second.Fill(pixels);
    if (decoded) {
        loadedPixels_ += static_cast<unsigned long>(pixels.getSize().x) * pixels.getSize().y;
    }
    return true;
}

const Picture* ImageManager::FindImage(const std::string& name) const {
    const auto found = images_.find(name);
    return found != images_.end() ? &found->second : nullptr;
}

Picture& ImageManager::GetImage(const std::string& name) {
    if (util::HasKey(images_, name)) {
        return images_.find(name)->second;
    }
    // Said once per name, however often and from wherever it is asked for
    // (a missing image may be asked for by every sprite of a frame).
    if (toldMissing_.insert(name).second) {
        util::ReportOnce("no image named \"" + name + "\" was loaded; using a black square");
    }
    static Picture missing;
    static const bool filled = (missing.Fill(NullPixels()), true);
    static_cast<void>(filled);
    return missing;
}

void SetCenterRelative(sf::Sprite& sprite, float xFraction, float yFraction) {
    const sf::IntRect rect = sprite.getTextureRect();
    sprite.setOrigin(static_cast<float>(rect.width) * xFraction,
                     static_cast<float>(rect.height) * yFraction);
}

void ShowImage(sf::Sprite& sprite, const Picture& image) {
    if (image.GetTexture() != nullptr) {
        sprite.setTexture(*image.GetTexture(), true);
        return;
    }
    const sf::Vector2u size = image.GetSize();
    sprite.setTextureRect(sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
}
