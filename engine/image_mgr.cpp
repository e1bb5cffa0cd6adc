#include "engine/image_mgr.h"

#include <SFML/Graphics/Image.hpp>

#include "util/assert.h"
#include "util/container.h"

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

sf::Texture MakeTexture(const sf::Image& pixels) {
    sf::Texture texture;
    texture.loadFromImage(pixels);
    texture.setSmooth(true);
    return texture;
}

}  // namespace

ImageManager::ImageManager() = default;

bool ImageManager::LoadImage(const std::string& path, const std::string& name) {
    sf::Image pixels;
    if (!pixels.loadFromFile(path)) {
        ZV_ASSERT_TEXT("false");
        pixels = NullPixels();
    }
    return util::Insert(images_, std::make_pair(name, MakeTexture(pixels)));
}

sf::Texture& ImageManager::GetImage(const std::string& name) {
    const auto it = images_.find(name);
    if (it != images_.end()) {
        return it->second;
    }
    ZV_ASSERT_TEXT("false");
    static sf::Texture missing = MakeTexture(NullPixels());
    return missing;
}

void SetCenterRelative(sf::Sprite& sprite, float xFraction, float yFraction) {
    const sf::IntRect rect = sprite.getTextureRect();
    sprite.setOrigin(static_cast<float>(rect.width) * xFraction,
                     static_cast<float>(rect.height) * yFraction);
}

void SetImageWithSubRect(sf::Sprite& sprite, const sf::Texture& image, const sf::IntRect& subRect) {
    sprite.setTexture(image, true);
    if (subRect.height != 0) {
        sprite.setTextureRect(subRect);
    }
}
