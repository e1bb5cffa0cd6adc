#include "game/sprite_batch.h"

#include <cstdlib>

#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderStates.hpp>

void SpriteBatch::Clear() {
    vertices_.clear();
    runs_.clear();
}

void SpriteBatch::Add(const sf::Sprite& sprite) {
    // sf::Sprite::draw combines the identity with the sprite's transform,
    // which gives the sprite's own numbers (at most a zero's sign differs).
    AddTransformed(sprite, sprite.getTransform());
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
    const sf::Color color = sprite.getColor();
    const sf::Vertex corners[4] = {
        sf::Vertex(at(0.0f, 0.0f), color, sf::Vector2f(left, top)),
        sf::Vertex(at(0.0f, height), color, sf::Vector2f(left, bottom)),
        sf::Vertex(at(width, 0.0f), color, sf::Vector2f(right, top)),
        sf::Vertex(at(width, height), color, sf::Vector2f(right, bottom)),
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
        target.draw(vertices_.data() + run.first, run.count, sf::Triangles,
                    sf::RenderStates(run.texture));
    }
}
