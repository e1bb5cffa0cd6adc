// A sprite showing one cell of a sprite sheet, advanced by elapsed time.
#ifndef ZARVOK_ENGINE_RESOURCES_ANIMATION_H
#define ZARVOK_ENGINE_RESOURCES_ANIMATION_H

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

// The sheet is a grid of row_ x column_ equal cells, of which the first
// frameCount_ are played in turn at fps_ frames per second. The animation
// refers to its image but does not own it; copies share the image and advance
// independently.
class Animation : public sf::Sprite {
public:
    Animation();
    Animation(const sf::Texture& image, sf::Vector2f position, sf::Vector2f scale, float rotation,
              sf::Color color);
    ~Animation() override;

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
    void ClampFrameCount();
    void UpdateFrameRect();

    int row_ = 1;
    int column_ = 1;
    int frameCount_ = 1;
    float fps_ = 10.0f;
    int curFrame_ = 0;
    float frameTime_ = 0.1f;
    float elapsedTime_ = 0.0f;
};

#endif  // ZARVOK_ENGINE_RESOURCES_ANIMATION_H
