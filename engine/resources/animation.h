// A sprite showing one cell of a sprite sheet, advanced by elapsed time.
#ifndef ZARVOK_ENGINE_RESOURCES_ANIMATION_H
#define ZARVOK_ENGINE_RESOURCES_ANIMATION_H

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

class Picture;

// The sheet is a grid of row_ x column_ equal cells, of which the first
// frameCount_ are played in turn at fps_ frames per second. The animation
// refers to its image but does not own it; copies share the image and advance
// independently. The cells are cut from the sheet's size, which a run without
// textures keeps where the texture would be.
class Animation : public sf::Sprite {
public:
    Animation();
    Animation(const Picture& image, sf::Vector2f position, sf::Vector2f scale, float rotation,
              sf::Color color);
    ~Animation() override;

    // Shows the whole of `image` as the sheet.
    void SetSheet(const Picture& image);

    void SetRow(int val);
    void SetColumn(int val);
    void SetFrameCount(int val);
    void SetFps(float fps);

    // Advances by the time gathered so far; `elapsedTime` (seconds) is added to
    // that time afterwards and so takes effect at the next call.
    void Update(float elapsedTime);

    int GetRow() const { return row_; }
    int GetColumn() const { return column_; }
    int GetFrameCount() const { return frameCount_; }
    float GetFps() const { return fps_; }
    int GetCurrentFrame() const { return curFrame_; }
    float GetElapsedTime() const { return elapsedTime_; }

private:
    long long CellCount() const;  // row_ x column_, without overflow
    // The texture's size, or without one the size SetSheet kept.
    sf::Vector2u SheetSize() const;
    void ClampFrameCount();
    void UpdateFrameRect();

    int row_ = 1;
    int column_ = 1;
    int frameCount_ = 1;
    float fps_ = 10.0f;
    int curFrame_ = 0;
    float frameTime_ = 0.1f;
    float elapsedTime_ = 0.0f;
    // The sheet's size when it has no texture.
    sf::Vector2u sheetSize_;
};

#endif  // ZARVOK_ENGINE_RESOURCES_ANIMATION_H
