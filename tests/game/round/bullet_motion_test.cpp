// The store of bullet behaviours on its own: its step against the step
// worked out bullet by bullet, number for number, for bullets of every kind
// side by side; and its arrays kept together as bullets leave.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/game_test_env.h"
#include "game/round/bullet.h"
#include "game/round/bullet_motion.h"
#include "game/settings/config.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kRadius = 9.5f;
constexpr float kPi = 3.14159265358979f;

// One bullet as the step was first written: its behaviour whole, steered
// alone, then moved.
struct Reference {
    Bullet bullet;
    BulletTraits traits;

    void Step(float dt) {
        BulletTraits& t = traits;
        t.life -= dt;
        if (t.Steers()) {
            t.speed = std::max(0.0f, t.speed + t.accel * dt);
            const float hx = t.hx * t.turnCos - t.hy * t.turnSin;
            const float hy = t.hx * t.turnSin + t.hy * t.turnCos;
            const float norm = 1.5f - 0.5f * (hx * hx + hy * hy);
            t.hx = hx * norm;
            t.hy = hy * norm;
            const float k = t.speed / bullet.GetSpeed();
            bullet.SetDirection(t.hx * k, t.hy * k);
        }
        bullet.Update(dt);
    }
};

// The same float, bit for bit (so -0 differs from 0 and a NaN equals itself).
bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What a bullet of the table is launched with.
struct Kind {
    const char* name;
    float vx, vy;
    BulletBehaviour behaviour;
    bool plain;  // added without a behaviour
};

BulletBehaviour Behaviour(float accel, float turn, float life = 0.0f, float radius = -1.0f) {
    BulletBehaviour behaviour;
    behaviour.accel = accel;
    behaviour.turn = turn;
    behaviour.life = life;
    behaviour.radius = radius;
    return behaviour;
}

class BulletMotionTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::LoadTestResources();
        ResetGameConfig();
    }
    void TearDown() override { ResetGameConfig(); }

    // Adds a bullet of `kind` at `at` to the store and to `reference`.
    void Add(const Kind& kind, sf::Vector2f at) {
        bullets_.emplace_back();
        bullets_.back().SetPosition(at);
        bullets_.back().SetVelocity(kind.vx, kind.vy);
        behaviours_.NoteAdded(bullets_, kind.plain ? nullptr : &kind.behaviour);
        reference_.push_back(Reference{bullets_.back(), BulletTraits()});
    }
    // Once the store keeps behaviours, the reference takes them from it as
    // they were added.
    void TakeTraits() {
        for (std::size_t i = 0; i < reference_.size(); ++i) {
            reference_[i].traits = behaviours_.Get(i);
        }
    }
    void ExpectSame(const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(bullets_.size(), reference_.size());
        ASSERT_EQ(behaviours_.Size(), reference_.size());
        for (std::size_t i = 0; i < reference_.size(); ++i) {
            SCOPED_TRACE(i);
            const BulletTraits got = behaviours_.Get(i);
            const BulletTraits& want = reference_[i].traits;
            EXPECT_TRUE(Same(got.speed, want.speed)) << got.speed << " " << want.speed;
            EXPECT_TRUE(Same(got.hx, want.hx)) << got.hx << " " << want.hx;
            EXPECT_TRUE(Same(got.hy, want.hy)) << got.hy << " " << want.hy;
            EXPECT_TRUE(Same(got.life, want.life)) << got.life << " " << want.life;
            EXPECT_EQ(got.radius, want.radius);
            EXPECT_EQ(got.tag, want.tag);
            EXPECT_EQ(behaviours_.Life(i), want.life);
            EXPECT_EQ(behaviours_.Radius(i), want.radius);
            const Bullet& bullet = bullets_[i];
            const Bullet& other = reference_[i].bullet;
            EXPECT_TRUE(Same(bullet.GetDirection().x, other.GetDirection().x));
            EXPECT_TRUE(Same(bullet.GetDirection().y, other.GetDirection().y));
            EXPECT_TRUE(Same(bullet.GetPosition().x, other.GetPosition().x));
            EXPECT_TRUE(Same(bullet.GetPosition().y, other.GetPosition().y));
            EXPECT_EQ(bullet.GetSpritePosition(), other.GetSpritePosition());
            EXPECT_EQ(bullet.GetSprite().getRotation(), other.GetSprite().getRotation());
        }
    }

    std::vector<Bullet> bullets_;
    BulletBehaviours behaviours_{kRadius, Bullet::kImageScale};
    std::vector<Reference> reference_;
};

// Bullets of every kind side by side, in runs and alone, so that the
// step's several bullets at once take in every mix: each number after
// every step is the one the bullet-by-bullet step gives.
TEST_F(BulletMotionTest, TheStepGivesEachBulletTheNumbersOfItsOwnStep) {
    const Kind kinds[] = {
        {"plain", 30.0f, -40.0f, BulletBehaviour(), true},
        {"speeds up and turns", 20.0f, 0.0f, Behaviour(0.5f, 40.0f), false},
        {"speeds up", 0.0f, 35.0f, Behaviour(12.0f, 0.0f), false},
        {"slows to a stop", -50.0f, 10.0f, Behaviour(-400.0f, 0.0f), false},
        {"turns anticlockwise", 10.0f, 10.0f, Behaviour(0.0f, -250.0f), false},
        {"at rest, speeds up", 0.0f, 0.0f, Behaviour(7.0f, 15.0f), false},
        {"lives a while", 5.0f, 5.0f, Behaviour(0.0f, 0.0f, 0.25f), false},
        {"own radius, straight", -3.0f, 8.0f, Behaviour(0.0f, 0.0f, 0.0f, 2.0f), false},
    };
    const std::size_t n = sizeof kinds / sizeof kinds[0];
    // Every kind alone, then runs of 1 to 7 of one kind in turn.
    int placed = 0;
    for (std::size_t run = 1; run <= 7; ++run) {
        for (std::size_t k = 0; k < n; ++k) {
            for (std::size_t j = 0; j < run; ++j) {
                Add(kinds[k], sf::Vector2f(100.0f + placed % 40, 100.0f + placed / 40));
                ++placed;
            }
        }
    }
    TakeTraits();
    ExpectSame("added");
    for (int step = 0; step < 90; ++step) {
        behaviours_.Move(bullets_, kStep);
        for (Reference& r : reference_) {
            r.Step(kStep);
        }
    }
    ExpectSame("after 90 steps");
    // Another time scale: the turns' steps are worked out anew.
    for (Reference& r : reference_) {
        r.traits.turnCos = std::cos(r.traits.turn * kStep * 0.5f);
        r.traits.turnSin = std::sin(r.traits.turn * kStep * 0.5f);
    }
    for (int step = 0; step < 30; ++step) {
        behaviours_.Move(bullets_, kStep * 0.5f);
        for (Reference& r : reference_) {
            r.Step(kStep * 0.5f);
        }
    }
    ExpectSame("after 30 half steps");
}

// Lives run down only while some bullet has one, and the radii of the
// game's own are known without reading them; as bullets leave, their
// behaviours leave with them, the others' kept in order.
TEST_F(BulletMotionTest, TheArraysStayTogetherAsBulletsLeave) {
    const Kind straight{"straight", 10.0f, 0.0f, Behaviour(0.0f, 30.0f), false};
    const Kind mortal{"mortal", 0.0f, 10.0f, Behaviour(1.0f, 0.0f, 2.0f), false};
    const Kind small{"small", 0.0f, 0.0f, Behaviour(0.0f, 0.0f, 0.0f, 1.5f), false};
    const Kind plain{"plain", 0.0f, 20.0f, BulletBehaviour(), true};

    for (int i = 0; i < 3; ++i) {
        Add(plain, sf::Vector2f(10.0f * i, 0.0f));
    }
    EXPECT_FALSE(behaviours_.Active());
    Add(straight, sf::Vector2f(50.0f, 50.0f));
    ASSERT_TRUE(behaviours_.Active());
    EXPECT_FALSE(behaviours_.Mortal());
    EXPECT_FALSE(behaviours_.OwnRadii());
    behaviours_.Move(bullets_, kStep);
    EXPECT_EQ(behaviours_.Life(3), std::numeric_limits<float>::infinity());
    EXPECT_EQ(behaviours_.DefaultRadius(), kRadius);

    Add(mortal, sf::Vector2f(60.0f, 60.0f));
    Add(small, sf::Vector2f(70.0f, 70.0f));
    Add(plain, sf::Vector2f(80.0f, 80.0f));
    EXPECT_TRUE(behaviours_.Mortal());
    EXPECT_TRUE(behaviours_.OwnRadii());
    behaviours_.Move(bullets_, kStep);
    EXPECT_FLOAT_EQ(behaviours_.Life(4), 2.0f - kStep);
    EXPECT_EQ(behaviours_.Life(5), std::numeric_limits<float>::infinity());
    EXPECT_EQ(behaviours_.Radius(5), 1.5f);

    // Bullet 4 (mortal) moves down over bullet 1 and the store keeps 5;
    // then the first leaves.
    const BulletTraits fourth = behaviours_.Get(4);
    const BulletTraits third = behaviours_.Get(3);
    behaviours_.MoveBehaviour(4, 1);
    behaviours_.Keep(5);
    ASSERT_EQ(behaviours_.Size(), 5u);
    behaviours_.Erase(0);
    ASSERT_EQ(behaviours_.Size(), 4u);
    EXPECT_EQ(behaviours_.Get(0).life, fourth.life);
    EXPECT_EQ(behaviours_.Get(0).accel, fourth.accel);
    EXPECT_EQ(behaviours_.Get(0).hy, fourth.hy);
    EXPECT_EQ(behaviours_.Get(2).turn, third.turn);
    EXPECT_EQ(behaviours_.Get(2).turnSin, third.turnSin);

    // None left: the store forgets everything, its lives and radii too.
    behaviours_.Keep(0);
    EXPECT_FALSE(behaviours_.Active());
    EXPECT_FALSE(behaviours_.Mortal());
    EXPECT_FALSE(behaviours_.OwnRadii());
    bullets_.clear();
    reference_.clear();
    Add(mortal, sf::Vector2f(1.0f, 1.0f));
    EXPECT_TRUE(behaviours_.Mortal());
    behaviours_.Erase(0);
    EXPECT_FALSE(behaviours_.Active());
    EXPECT_FALSE(behaviours_.Mortal());
    bullets_.clear();
    reference_.clear();
    // The next bullets begin a store of their own, the turn in radians.
    Add(straight, sf::Vector2f(1.0f, 1.0f));
    ASSERT_EQ(behaviours_.Size(), 1u);
    EXPECT_FALSE(behaviours_.Mortal());
    EXPECT_FLOAT_EQ(behaviours_.Get(0).turn, 30.0f * kPi / 180.0f);
}

}  // namespace
