#include "game/sprite_batch.h"

#include <cstdlib>

#include <SFML/Graphics/PrimitiveType.hpp>

void SpriteBatch::Clear() {
    vertices_.clear();
    runs_.clear();
}

void SpriteBatch::Add(const sf::Sprite& sprite, const sf::Transform& parent) {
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
    // The transform sf::Sprite::draw passes on (states.transform *= the
    // sprite's), applied to each corner as the target's vertex cache does.
    sf::Transform transform = parent;
    transform *= sprite.getTransform();
    const sf::Color color = sprite.getColor();
    const sf::Vertex corners[4] = {
        sf::Vertex(transform.transformPoint(0.0f, 0.0f), color, sf::Vector2f(left, top)),
        sf::Vertex(transform.transformPoint(0.0f, height), color, sf::Vector2f(left, bottom)),
        sf::Vertex(transform.transformPoint(width, 0.0f), color, sf::Vector2f(right, top)),
        sf::Vertex(transform.transformPoint(width, height), color, sf::Vector2f(right, bottom)),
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
