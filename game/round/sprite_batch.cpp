#include "game/round/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/View.hpp>

void SpriteBatch::Clear() {
    vertices_.clear();
    runs_.clear();
    culling_ = false;
}

void SpriteBatch::Clear(const sf::FloatRect& seen) {
    Clear();
    culling_ = true;
    seen_ = seen;
}

void SpriteBatch::Add(const sf::Sprite& sprite) {
    // sf::Sprite::draw combines the identity with the sprite's transform,
    // which gives the sprite's own numbers (at most a zero's sign differs).
    AddTransformed(sprite, sprite.getTransform());
}

bool SpriteBatch::MaySee(sf::Vector2f position, float reach) const {
    return !culling_ ||
           (position.x + reach >= seen_.left && position.x - reach <= seen_.left + seen_.width &&
            position.y + reach >= seen_.top && position.y - reach <= seen_.top + seen_.height);
}

void SpriteBatch::Add(const sf::Sprite& sprite, const sf::Transform& parent) {
    // The transform sf::Sprite::draw passes on: states.transform *= the
    // sprite's.
    sf::Transform transform = parent;
    transform *= sprite.getTransform();
    AddTransformed(sprite, transform);
}

void SpriteBatch::AddTransformed(const sf::Sprite& sprite, const sf::Transform& transform) {
    const sf::Texture* texture = sprite.getTexture();
    if (texture == nullptr) {
        return;
    }
    // The corners and texture coordinates of sf::Sprite, in its vertex order:
    // top left, bottom left, top right, bottom right.
    const sf::IntRect rect = sprite.getTextureRect();
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    // Each corner transformed as sf::Transform::transformPoint does it (the
    // target's vertex cache uses that for a sprite's four vertices), written
    // out so it is inlined.
    const float* m = transform.getMatrix();
    const auto at = [m](float x, float y) {
        return sf::Vector2f(m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13]);
    };
    const sf::Vector2f topLeft = at(0.0f, 0.0f);
    const sf::Vector2f bottomLeft = at(0.0f, height);
    const sf::Vector2f topRight = at(width, 0.0f);
    const sf::Vector2f bottomRight = at(width, height);
    if (culling_) {
        const float minX = std::min({topLeft.x, bottomLeft.x, topRight.x, bottomRight.x});
        const float maxX = std::max({topLeft.x, bottomLeft.x, topRight.x, bottomRight.x});
        const float minY = std::min({topLeft.y, bottomLeft.y, topRight.y, bottomRight.y});
        const float maxY = std::max({topLeft.y, bottomLeft.y, topRight.y, bottomRight.y});
        if (maxX < seen_.left || minX > seen_.left + seen_.width || maxY < seen_.top ||
            minY > seen_.top + seen_.height) {
            return;
        }
    }
    const sf::Color color = sprite.getColor();
    const sf::Vertex corners[4] = {
        sf::Vertex(topLeft, color, sf::Vector2f(left, top)),
        sf::Vertex(bottomLeft, color, sf::Vector2f(left, bottom)),
        sf::Vertex(topRight, color, sf::Vector2f(right, top)),
        sf::Vertex(bottomRight, color, sf::Vector2f(right, bottom)),
    };
    // The strip 0 1 2 3 as OpenGL draws it: triangles (0 1 2) and (2 1 3).
    const std::size_t first = vertices_.size();
    for (int index : {0, 1, 2, 2, 1, 3}) {
        vertices_.push_back(corners[index]);
    }
    if (runs_.empty() || runs_.back().texture != texture) {
        runs_.push_back(Run{texture, first, 0});
    }
    runs_.back().count += kVerticesPerSprite;
}

void SpriteBatch::Draw(sf::RenderTarget& target) const {
    for (const Run& run : runs_) {
        // The corners are transformed already: identity transform, default
        // blending, as a sprite drawn with default states.
        const sf::RenderStates states(run.texture);
        for (std::size_t done = 0; done < run.count; done += kVerticesPerDraw) {
            target.draw(vertices_.data() + run.first + done,
                        std::min(kVerticesPerDraw, run.count - done), sf::Triangles, states);
        }
    }
}

std::size_t SpriteBatch::DrawCount() const {
    std::size_t draws = 0;
    for (const Run& run : runs_) {
        draws += (run.count + kVerticesPerDraw - 1) / kVerticesPerDraw;
    }
    return draws;
}

float SpriteReach(const sf::Sprite& sprite) {
    // Every corner lies within dx of the origin across and dy along the
    // scaled rectangle, so within the hypotenuse of both at any turn.
    const sf::IntRect rect = sprite.getTextureRect();
    const sf::Vector2f origin = sprite.getOrigin();
    const sf::Vector2f scale = sprite.getScale();
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    const float dx = std::max(std::abs(origin.x), std::abs(width - origin.x)) * std::abs(scale.x);
    const float dy = std::max(std::abs(origin.y), std::abs(height - origin.y)) * std::abs(scale.y);
    return std::hypot(dx, dy);
}

sf::FloatRect VisibleArea(const sf::RenderTarget& target) {
    // The view maps its rectangle onto the square -1..1 of OpenGL's clip
    // space; anything outside that square is clipped away.
    const sf::View& view = target.getView();
    sf::FloatRect area = view.getInverseTransform().transformRect(sf::FloatRect(-1, -1, 2, 2));
    area.left -= 1.0f;
    area.top -= 1.0f;
    area.width += 2.0f;
    area.height += 2.0f;
    return area;
}
