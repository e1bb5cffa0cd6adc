// Named images, decoded once and kept until exit, and two sprite helpers.
#ifndef ZARVOK_ENGINE_RESOURCES_IMAGE_MGR_H
#define ZARVOK_ENGINE_RESOURCES_IMAGE_MGR_H

#include <map>
#include <memory>
#include <set>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include "util/singleton.h"

// The most pixels one image may declare (64 MiB decoded), and the most all
// images loaded from files together may hold (256 MiB): a file past either is
// refused before decoding, with a message, and stores the null image.
constexpr unsigned long kMaxImagePixels = 4096ul * 4096ul;
constexpr unsigned long kMaxLoadedImagePixels = 4ul * kMaxImagePixels;

// One managed image: its size, and its pixels as a texture on the graphics
// card, smooth from the start. A run without textures
// (engine/resources/textureless.h) keeps the size alone.
class Picture {
public:
    // The null image's size and no texture until Fill.
    Picture();

    // Takes `pixels`' size and, where textures are made, uploads them. Pixels
    // the graphics card cannot hold give the null image.
    void Fill(const sf::Image& pixels);

    sf::Vector2u GetSize() const { return size_; }

    // The texture, or null in a run without textures.
    const sf::Texture* GetTexture() const { return texture_.get(); }

    // Switches smoothing on or off; nothing to do without a texture.
    void SetSmooth(bool smooth);

private:
    // Held apart: a texture may not even be constructed without a display.
    std::unique_ptr<sf::Texture> texture_;
    sf::Vector2u size_;
};

// Entries are never removed or replaced, so a reference to one stays valid
// until exit.
class ImageManager : public util::IGetInstance<ImageManager> {
public:
    // Loads the file at `path` under `name`. A file that cannot be read, that
    // declares more than ImageSideLimit() pixels on a side or more pixels
    // than kMaxImagePixels, or past kMaxLoadedImagePixels with the images
    // loaded before, is reported
    // and stores the 10 x 10 opaque black null image instead. Returns
    // true when `name` was new (the first image under a name stays).
    bool LoadImage(const std::string& path, const std::string& name);

    // The image stored under `name`; an unknown name is reported (once per
    // name) and yields the one shared 10 x 10 black missing image.
    Picture& GetImage(const std::string& name);

    // The image stored under `name`, or null when there is none; nothing is
    // reported (for callers that refuse an unknown name themselves).
    const Picture* FindImage(const std::string& name) const;

    // Seam for tests: the pixel budgets in force (kMaxImagePixels and
    // kMaxLoadedImagePixels unless set).
    void SetPixelBudgets(unsigned long perImage, unsigned long allImages);
    // The pixels of the images loaded from files so far.
    unsigned long LoadedPixels() const { return loadedPixels_; }

private:
    friend class util::IGetInstance<ImageManager>;
    ImageManager();

    std::map<std::string, Picture> images_;
    // Pixels of the images loaded from files.
    unsigned long loadedPixels_ = 0;
    unsigned long perImagePixels_;
    unsigned long allImagePixels_;
    // Unknown names already told.
    std::set<std::string> toldMissing_;
};

// The longest side an image file may declare: images beyond it are refused
// before decoding. 8192, or less where the graphics card's textures are
// smaller.
constexpr unsigned int kMaxImageSide = 8192;
unsigned int ImageSideLimit();

// Sets the sprite's origin to the given fractions of its texture rectangle.
void SetCenterRelative(sf::Sprite& sprite, float xFraction, float yFraction);

// Gives the sprite `image`, showing all of it. Without a texture the sprite
// keeps none and shows a rectangle of the image's size, so it measures as
// the image would.
void ShowImage(sf::Sprite& sprite, const Picture& image);

#endif  // ZARVOK_ENGINE_RESOURCES_IMAGE_MGR_H
