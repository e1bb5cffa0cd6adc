// Plain SFML peer: every bullet is an sf::Sprite, drawn with its own draw call.
#include <random>
#include <vector>

#include <SFML/Graphics.hpp>

#include "peers/peer_loop.h"
#include "peers/scene.h"

namespace {

// Meets the Bullets interface of peer::RunPeer; the sprite holds each bullet's position and turn,
// so only the velocity is kept beside it.
class SpriteBullets {
public:
    SpriteBullets(const sf::Texture& texture, unsigned seed) : texture_(texture), random_(seed) {}

    void StartWave() { bullets_.clear(); }

    void PlaceStill(float x, float y) {
        // A default Bullet's velocity is (0, 0), so a placed bullet only turns and never leaves
        // the area.
        Bullet bullet;
        Dress(bullet);
        bullet.sprite.setPosition(x, y);
        bullets_.push_back(bullet);
    }

    void Update(float dt, std::size_t wanted) {
        for (Bullet& bullet : bullets_) {
            // The turn is a fixed step per update and is not scaled by dt.
            bullet.sprite.rotate(peer::kTurnPerFrame);
            bullet.sprite.move(bullet.velocity * dt);
            if (peer::OutsideArea(bullet.sprite.getPosition())) {
                // A bullet past the square is reused, sent again from the circle and keeping its
                // rotation, so the count does not change.
                Launch(bullet);
            }
        }
        // Only adds: a smaller `wanted` removes nothing, since only StartWave clears.
        while (bullets_.size() < wanted) {
            Bullet bullet;
            Dress(bullet);
            Launch(bullet);
            bullets_.push_back(bullet);
        }
    }

    void Draw(sf::RenderTarget& target) {
        for (const Bullet& bullet : bullets_) {
            target.draw(bullet.sprite);
        }
    }

    std::size_t Count() const { return bullets_.size(); }

private:
    struct Bullet {
        sf::Sprite sprite;
        sf::Vector2f velocity;
    };

    // The bullet's image, scale and centre.
    void Dress(Bullet& bullet) const {
        bullet.sprite.setTexture(texture_, true);
        bullet.sprite.setScale(peer::kBulletScale, peer::kBulletScale);
        // The origin is in unscaled texture pixels; centring it makes rotation and position act on
        // the bullet's middle.
        bullet.sprite.setOrigin(texture_.getSize().x * 0.5f, texture_.getSize().y * 0.5f);
    }

    void Launch(Bullet& bullet) {
        const peer::Launch launch = peer::NextLaunch(random_);
        bullet.sprite.setPosition(launch.position);
        bullet.velocity = launch.velocity;
    }

    const sf::Texture& texture_;
    std::mt19937 random_;
    std::vector<Bullet> bullets_;
};

}  // namespace

int main(int argc, char** argv) {
    return peer::RunPeer<SpriteBullets>(argc, argv, "sfml_sprites");
}
