// Plain SFML peer: all bullets are quads of one sf::VertexArray, rebuilt every
// frame and drawn with a single draw call.
#include <cmath>
#include <random>
#include <vector>

#include <SFML/Graphics.hpp>

#include "peers/peer_loop.h"
#include "peers/scene.h"

namespace {

// Meets RunPeer's Bullets interface with plain data per bullet; Draw turns that data into geometry
// itself.
class VertexArrayBullets {
public:
    VertexArrayBullets(const sf::Texture& texture, unsigned seed)
        : texture_(texture), random_(seed), vertices_(sf::Quads) {}

    void StartWave() { bullets_.clear(); }

    void PlaceStill(float x, float y) {
        // Velocity and angle start at zero, so a placed bullet only turns.
        Bullet bullet;
        bullet.position = sf::Vector2f(x, y);
        bullets_.push_back(bullet);
    }

    void Update(float dt, std::size_t wanted) {
        for (Bullet& bullet : bullets_) {
            // fmod keeps the angle in [0, 360), since a float that keeps growing loses the
            // precision of each small step.
            bullet.angle = std::fmod(bullet.angle + peer::kTurnPerFrame, 360.0f);
            bullet.position += bullet.velocity * dt;
            if (peer::OutsideArea(bullet.position)) {
                // Relaunched bullets keep their angle; those added below start at 0.
                Launch(bullet);
            }
        }
        while (bullets_.size() < wanted) {
            Bullet bullet;
            Launch(bullet);
            bullets_.push_back(bullet);
        }
    }

    void Draw(sf::RenderTarget& target) {
        const float w = static_cast<float>(texture_.getSize().x);
        const float h = static_cast<float>(texture_.getSize().y);
        // Corners in texture pixels serve both as the quad's shape and as its texture coordinates,
        // so the whole image is mapped.
        const sf::Vector2f corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        // Four vertices per bullet, as sf::Quads reads each four in a row as one quad; this also
        // shrinks the array after StartWave.
        vertices_.resize(bullets_.size() * 4);
        std::size_t v = 0;
        for (const Bullet& bullet : bullets_) {
            const float radians = bullet.angle * peer::kPi / 180.0f;
            const float c = std::cos(radians) * peer::kBulletScale;
            const float s = std::sin(radians) * peer::kBulletScale;
            for (const sf::Vector2f& corner : corners) {
                // The corner is taken about the image centre, then scaled, rotated by (c, s) and
                // moved to the bullet. For example, with a 20 x 20 image at 90 degrees, corner (0,
                // 0) gives x = y = -10, c = 0 and s = 0.7, so the vertex lands at the bullet's
                // position plus (7, -7).
                const float x = corner.x - w * 0.5f;
                const float y = corner.y - h * 0.5f;
                sf::Vertex& vertex = vertices_[v++];
                vertex.position = sf::Vector2f(bullet.position.x + c * x - s * y,
                                               bullet.position.y + s * x + c * y);
                vertex.texCoords = corner;
                vertex.color = sf::Color::White;
            }
        }
        target.draw(vertices_, &texture_);
    }

    std::size_t Count() const { return bullets_.size(); }

private:
    struct Bullet {
        sf::Vector2f position;
        sf::Vector2f velocity;
        float angle = 0.0f;
    };

    void Launch(Bullet& bullet) {
        const peer::Launch launch = peer::NextLaunch(random_);
        bullet.position = launch.position;
        bullet.velocity = launch.velocity;
    }

    const sf::Texture& texture_;
    std::mt19937 random_;
    std::vector<Bullet> bullets_;
    sf::VertexArray vertices_;
};

}  // namespace

int main(int argc, char** argv) {
    return peer::RunPeer<VertexArrayBullets>(argc, argv, "sfml_vertex_array");
}
