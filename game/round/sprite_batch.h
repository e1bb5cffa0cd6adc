// Draws many sprites with one draw call per run of a shared texture.
#ifndef ZARVOK_GAME_SPRITE_BATCH_H
#define ZARVOK_GAME_SPRITE_BATCH_H

#include <cstddef>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/Vertex.hpp>

// Collects sprites and draws them in the order they were added, each run of
// consecutive sprites with the same texture as arrays of triangles of at most
// kSpritesPerDraw sprites each, with the pixels of drawing each sprite on its
// own. Every sprite becomes the two
// triangles OpenGL makes of sf::Sprite's triangle strip, (0 1 2) and (2 1 3)
// in that vertex order, with its corners transformed on the CPU exactly as
// sf::RenderTarget transforms a sprite's four vertices (origin, scale,
// rotation, position), the same texture rectangle and the same colour. A
// sprite without a texture is skipped, as sf::Sprite draws nothing then, and
// so is a sprite wholly outside the area the batch was told will be seen.
//
// A long run is handed over in pieces because OpenGL copies a draw call's
// vertices out of the program's memory: one call with thousands of sprites
// makes the software renderer take a fresh block of memory as large every
// frame, which cost about a third of the frame with 5 000 bullets in the
// window, while pieces of a few hundred sprites reuse what it has. The same
// triangles in the same order give the same pixels however they are split.
class SpriteBatch {
public:
    // The most sprites one draw call hands over.
    static constexpr std::size_t kSpritesPerDraw = 512;

    // Forgets the sprites added; keeps the memory for the next frame. Every
    // sprite added afterwards is kept.
    void Clear();
    // Forgets the sprites added, and leaves out every sprite added afterwards
    // whose corners all lie outside `seen` on one side: it would draw no
    // pixel there. VisibleArea gives `seen` for a target.
    void Clear(const sf::FloatRect& seen);

    // Adds `sprite`, drawn as if with target.draw(sprite).
    void Add(const sf::Sprite& sprite);
    // Adds `sprite`, drawn as if with target.draw(sprite, states) where
    // states.transform is `parent`.
    void Add(const sf::Sprite& sprite, const sf::Transform& parent);

    // Draws the sprites added, in order, with the target's view and default
    // render states (alpha blending).
    void Draw(sf::RenderTarget& target) const;

    // False when culling and a sprite standing at `position` that reaches no
    // farther than `reach` from it (SpriteReach) lies wholly outside what is
    // seen, so Add would leave it out. A test without the sprite's transform,
    // for a caller that can skip posing and adding such a sprite.
    bool MaySee(sf::Vector2f position, float reach) const;

    // Sprites kept: added, with a texture, and not left out as unseen.
    std::size_t SpriteCount() const { return vertices_.size() / kVerticesPerSprite; }
    // Runs of consecutive sprites sharing a texture.
    std::size_t RunCount() const { return runs_.size(); }
    // Draw calls Draw makes: one per kSpritesPerDraw sprites of each run,
    // and one for the rest of it.
    std::size_t DrawCount() const;

private:
    static constexpr std::size_t kVerticesPerSprite = 6;
    static constexpr std::size_t kVerticesPerDraw = kSpritesPerDraw * kVerticesPerSprite;

    struct Run {
        const sf::Texture* texture;
        std::size_t first;  // first vertex
        std::size_t count;  // vertices
    };

    void AddTransformed(const sf::Sprite& sprite, const sf::Transform& transform);

    std::vector<sf::Vertex> vertices_;
    std::vector<Run> runs_;
    bool culling_ = false;
    sf::FloatRect seen_;
};

// The distance from `sprite`'s position to its farthest corner, whatever its
// turn: its scaled texture rectangle about its origin.
float SpriteReach(const sf::Sprite& sprite);

// The part of the world that `target`'s view shows, as a rectangle in world
// coordinates (the bounds of the view's rectangle when it is turned), with a
// margin of one unit on every side so rounding never drops a sprite that
// reaches a pixel.
sf::FloatRect VisibleArea(const sf::RenderTarget& target);

#endif  // ZARVOK_GAME_SPRITE_BATCH_H
