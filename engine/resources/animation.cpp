#include "engine/resources/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/image_mgr.h"
#include "util/assert.h"

Animation::Animation() = default;

Animation::Animation(const Picture& image, sf::Vector2f position, sf::Vector2f scale,
                     float rotation, sf::Color color) {
    SetSheet(image);
    setPosition(position);
    setScale(scale);
    setRotation(rotation);
    setColor(color);
    UpdateFrameRect();
}

Animation::~Animation() = default;

void Animation::SetSheet(const Picture& image) {
    sheetSize_ = image.GetSize();
    ShowImage(*this, image);
}

sf::Vector2u Animation::SheetSize() const {
    const sf::Texture* image = getTexture();
    return image != nullptr ? image->getSize() : sheetSize_;
}

void Animation::SetRow(int val) {
    row_ = val;
    ClampFrameCount();
    UpdateFrameRect();
}

void Animation::SetColumn(int val) {
    column_ = val;
    ClampFrameCount();
    UpdateFrameRect();
}

void Animation::SetFrameCount(int val) {
    ZV_ASSERT(val >= 1);
    // The product is taken in a wider type so a large sheet cannot overflow.
    if (val > CellCount()) {
        ZV_ASSERT_TEXT("val <= row_ * column_");
    }
    frameCount_ = val;
}

void Animation::SetFps(float fps) {
    fps_ = fps;
    frameTime_ = 1.0f / fps;
}

long long Animation::CellCount() const {
    return static_cast<long long>(row_) * static_cast<long long>(column_);
}

void Animation::ClampFrameCount() {
    if (frameCount_ > CellCount()) {
        frameCount_ = static_cast<int>(CellCount());
    }
}

void Animation::UpdateFrameRect() {
    const sf::Vector2u sheet = SheetSize();
    if (getTexture() == nullptr && sheet == sf::Vector2u()) {
        ZV_ASSERT_TEXT("GetImage()");
        return;
    }
    // A sheet of fewer than one row or column is read as one, so a bad layout
    // shows the whole image instead of dividing by zero.
    const unsigned int columns = static_cast<unsigned int>(std::max(column_, 1));
    const unsigned int rows = static_cast<unsigned int>(std::max(row_, 1));
    const unsigned int frameWidth = sheet.x / columns;
    const unsigned int frameHeight = sheet.y / rows;
    const unsigned int frame = static_cast<unsigned int>(std::max(curFrame_, 0));
    const unsigned int left = (frame % columns) * frameWidth;
    const unsigned int top = ((frame / columns) % rows) * frameHeight;
    setTextureRect(sf::IntRect(static_cast<int>(left), static_cast<int>(top),
                               static_cast<int>(frameWidth), static_cast<int>(frameHeight)));
}

void Animation::Update(float elapsedTime) {
    // A frame time that is not positive (a negative frame rate) never
    // advances: the frame shown stays and Update returns at once.
    if (frameTime_ > 0.0f && frameTime_ <= elapsedTime_) {
        while (frameTime_ <= elapsedTime_) {
            const double frames = std::floor(static_cast<double>(elapsedTime_) / frameTime_);
            elapsedTime_ -= static_cast<float>(frames * frameTime_);
            // Running past the last frame lands on frame 0. Written so that a
            // step too large for an int (or not a number, after an infinite
            // time) also lands there instead of overflowing.
            if (frames < static_cast<double>(frameCount_) - curFrame_) {
                curFrame_ += static_cast<int>(frames);
            } else {
                curFrame_ = 0;
            }
        }
        UpdateFrameRect();
    }
    elapsedTime_ += elapsedTime;
}
