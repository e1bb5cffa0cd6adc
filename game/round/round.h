// One round of the game: the player, the bullets and packets in the field,
// the two schedules that release them, the round's clock and its counters.
#ifndef ZARVOK_GAME_ROUND_H
#define ZARVOK_GAME_ROUND_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "game/round/bullet.h"
#include "game/round/bullet_groups.h"
#include "game/round/bullet_motion.h"
#include "game/round/packet.h"
#include "game/round/player.h"
#include "game/round/round_plan.h"
#include "game/round/sprite_batch.h"
#include "game/round/steering.h"

// A round is made ready (schedules filled, the player in the window's middle,
// the clock at 0) and waits while the title screen shows; the player moves
// meanwhile. Once started, every Update moves and releases bullets and
// packets, tests the player against them and advances the clock. One hit ends
// the round: from then on it runs on behind the fail screen, bullets still
// flying and the clock still counting, with nothing more tested or counted.
// A new round is a new Round.
//
// Bullets come in 35 waves, one every 3 s; wave w (from 0) holds
// kBaseBulletNumber + 2 w bullets released evenly over its first 1.5 s. Nine
// packets come about every 10 s, each up to 3 s early or late, at a random
// place at least 10 pixels inside the window. Scripts may replace both before
// the round starts (UseWaves, UsePackets) and put bullets and packets in
// while it runs; every bullet, whoever released it, lives in the one store
// that is moved, hit-tested and drawn as one batch, and the round never holds
// more than kMaxBullets of them (a release past that is dropped, told once).
//
// A hit is first offered to the handlers of the scripts' "playerHit" event
// (engine/game_api/game_events): a hit one of them absorbs removes that bullet and the
// round goes on; any other ends the round as always. Without a handler no
// call is made.
class Round {
public:
    static constexpr int kWaves = 35;
    static constexpr double kWaveInterval = 3.0;  // seconds from one wave to the next
    static constexpr double kWaveLength = 1.5;    // seconds over which a wave is released
    static constexpr int kExtraBulletsPerWave = 2;
    static constexpr int kPackets = 9;
    static constexpr float kPacketInterval = 10.0f;  // seconds
    static constexpr float kPacketJitter = 3.0f;     // seconds early or late, at most
    static constexpr float kPacketMargin = 10.0f;    // pixels from the window's edges
    // Volumes of the packet sounds, on the audio library's scale of 0 to 100.
    static constexpr float kNewPacketVolume = 50.0f;
    static constexpr float kGotPacketVolume = 100.0f;
    // The most bullets a round holds in flight, whoever released them.
    static constexpr int kMaxBullets = 50000;

    Round();

    // The round starts: logs "begin playing".
    void Start();
    // Fills the bullet schedule anew from the current kBaseBulletNumber, for
    // a round made before the count changed. Only before Start.
    void ScheduleBulletsAnew();
    // Fills the packet schedule anew: the packets' times are drawn from the
    // game's generator (util/random.h), which a round's seed has just set.
    // Only before Start.
    void SchedulePacketsAnew();

    // A step before the round starts: the player takes its step, steered by
    // `steering`; the clock and the schedules wait.
    void Wait(float dt, const Steering& steering);
    // A step of the round, `dt` seconds long (game/round/step_clock.h): the
    // player's step steered by `steering`, bullets move, leave the bullet
    // area and are released when due, packets turn and are released when
    // due, the player's second step, then (until the round is over) hits,
    // packets collected and the most bullets in flight, and last the clock.
    // A bullet or packet due at the current round time waits for the next
    // step.
    void Update(double dt, const Steering& steering);
    // The same, steered by the keys held now (tests and benchmarks).
    void Update(double dt) { Update(dt, ReadSteering(false)); }

    // Bullets, then packets, then the player, as each would draw its own
    // sprite.
    void Draw(sf::RenderTarget& target);

    // True once a bullet hit the player.
    bool IsOver() const { return over_; }
    // Seconds since the round started, counted at the end of each frame.
    float GetTime() const { return time_; }
    // The round time of the hit; 0 before it.
    float GetDeathTime() const { return deathTime_; }
    // The most bullets in flight at the end of a frame before the hit.
    int GetMaxBullets() const { return maxBullets_; }
    int GetPacketsCollected() const { return packetsCollected_; }
    int BulletsInFlight() const { return static_cast<int>(bullets_.size()); }
    int PacketsOnField() const { return static_cast<int>(packets_.size()); }
    // The bullets in flight and the packets on the field at the hit; 0
    // before it.
    int BulletsAtEnd() const { return bulletsAtEnd_; }
    int PacketsOnFieldAtEnd() const { return packetsOnFieldAtEnd_; }

    // Bullets and packets in play, in no meaningful order.
    const std::vector<Bullet>& Bullets() const { return bullets_; }
    const std::vector<Packet>& Packets() const { return packets_; }
    // Round times still to come at which one bullet or packet is released.
    const std::multiset<float>& BulletSchedule() const { return bulletSchedule_; }
    const std::multiset<float>& PacketSchedule() const { return packetSchedule_; }
    const Player& GetPlayer() const { return player_; }

    // A round that starts at wave `firstWave` (from 1): the waves before it
    // are left out and the later ones come that much earlier, the chosen one
    // where the first would have come. Applies to the scripts' waves
    // (UseWaves) when they replaced the game's. Packets keep their times.
    // Only before Start, after UseWaves.
    void SkipWaves(int firstWave);

    // Replaces the bullet schedule with `waves`: waves released at their
    // round times by the same rule as the game's own (a bullet due at the
    // current round time waits for the next frame). Only before Start.
    void UseWaves(const std::vector<PlannedWave>& waves);
    // Replaces the packet schedule with `packets`; a placed packet outside
    // the window appears at its nearest edge, told once. Only before Start.
    void UsePackets(const std::vector<PlannedPacket>& packets);
    // Puts a bullet in flight now; false when kMaxBullets already fly.
    bool AddBullet(const BulletLaunch& bullet);
    // Puts the pattern's bullets in flight now (PatternLaunch says how they are
    // laid out); how many, fewer than asked when kMaxBullets is reached.
    int AddPattern(const PatternLaunch& pattern);
    // Removes every bullet in flight; how many there were.
    int ClearBullets();
    // ---- Groups of bullets by tag (game/round/bullet_groups.h)
    // The bullets of `tag` in flight ("" for all of them).
    int CountBullets(const std::string& tag) const;
    // Removes the bullets of `tag`; how many.
    int ClearBullets(const std::string& tag);
    // Changes every bullet of `tag` now; how many.
    int ChangeBullets(const std::string& tag, const BulletChanges& changes);
    // At most `most` bullets of `tag` into `out`.
    void ReadBullets(const std::string& tag, std::size_t most, std::vector<BulletState>& out) const;
    // The behaviours of the bullets in flight (empty while all are plain).
    const BulletBehaviours& Behaviours() const { return behaviours_; }

    // ---- The player and time, for this round only
    // The player's hit radius against bullets; below 0 for the game's.
    // Returns the radius in effect.
    float SetPlayerHitbox(float radius);
    float GetPlayerHitbox() const { return playerRadius_; }
    // The player's speed in pixels a second in the round; below 0 for the
    // configuration's. Returns the speed in effect.
    float SetPlayerSpeed(float pixelsPerSecond);
    // How many times as fast the round runs: its steps are that much longer
    // (the world hands Update, timers and "update" the scaled step).
    void SetTimeScale(float scale) { timeScale_ = scale; }
    float GetTimeScale() const { return timeScale_; }
    static constexpr float kSlowestTime = 0.05f;
    static constexpr float kFastestTime = 4.0f;

    // A packet at `p` now, with the sound of a new packet, of `look`'s kind
    // and image.
    void AddPacket(sf::Vector2f p, const PacketLook& look = PacketLook());
    // The packets the player took in the last Update, in the order taken.
    const std::vector<Packet>& TakenInLastUpdate() const { return taken_; }
    // Puts a living player at `p` (Player::PlaceAt).
    void PlacePlayer(sf::Vector2f p) { player_.PlaceAt(p); }
    // Ends the round in play as a hit does (the explosion, the clock
    // stopped); false when it is over already.
    bool EndNow();
    // Ends the round in play as won: no explosion, the player stands where
    // it is from then on, the clock's end kept as a hit keeps it; logs
    // "round cleared". False when it is over already.
    bool ClearNow();
    // True once the round ended by ClearNow.
    bool IsCleared() const { return cleared_; }
    // True once nothing more happens to the player: the explosion is over,
    // or the round was cleared.
    bool IsSettled() const { return cleared_ || player_.GetLife() == Player::Life::Gone; }

    // For tests only: puts a bullet into play at `position`, flying along
    // `direction` (scaled by the bullet's speed factor, as an aimed bullet).
    void AddBulletForTest(sf::Vector2f position, sf::Vector2f direction);

    // For benchmarks, which keep a number of bullets in flight with it (the
    // game never calls it): adds `count` release times just before the
    // current round time to the bullet schedule, so the next Update releases
    // `count` more bullets through the usual spawn and aim code. A count below
    // 1 adds nothing.
    void QueueBulletsNow(int count);

private:
    // The game's own waves from `firstWave` (from 0) on, the first of them
    // released from round time 0.
    void FillBulletSchedule(int firstWave = 0);
    void FillPacketSchedule();
    // The player's movement step, taken once a frame on every screen.
    void StepPlayer(float dt);
    // The round's second movement step of the player in the frame. The game
    // is tuned for a player that covers twice kPlayerSpeed pixels a second
    // in a round (the title screen, with nothing to dodge, moves it once a
    // frame); taken after bullets and packets moved, so the hits and the
    // packets are tested where the player ends the frame. A gone player takes
    // no step.
    void StepPlayerAgainInRound(float dt);
    void MoveBullets(float dt);
    void RemoveBulletsOutsideArea();
    // The same for bullets with behaviours, which also leave at the end of
    // their life.
    void RemoveBehavingBulletsOutsideArea(float low, float high);
    // Keeps the behaviours in step with a bullet just added (null: plain).
    void NoteBulletAdded(const BulletBehaviour* behaviour, float restAngle = 0.0f);
    // The bullets touching the player into hits_.
    void FindHits();
    // Draws the bullets with behaviours, each with its scale, colour and turn.
    void AddBehavingBullets(float reach);
    void ReleaseDueBullets();
    // The scripts' waves that are due (UseWaves).
    void ReleaseDueWaves();
    // Room for one more bullet; tells once when there is none.
    bool HasRoomForBullet();
    static void TellBulletLimit();
    // One bullet of a ring or fan: from `origin` along `degrees`.
    void AddPatternBullet(const PatternLaunch& pattern, sf::Vector2f origin, float degrees);
    // How far the sprite of any bullet in flight reaches (SpriteReach).
    float BulletReach() const;
    void MovePackets(float dt);
    void ReleaseDuePackets();
    void TestHits();
    void CollectPackets();
    // The player took a packet, already out of the field: its sound, the
    // count and the log line.
    void CountCollectedPacket();
    // A packet into the field at `p`, with its sound.
    void ReleasePacketAt(sf::Vector2f p, const PacketLook& look = PacketLook());
    // The round ends at the hit.
    void End();

    // Bags: order means nothing. A vector keeps the elements where a stored
    // bullet or packet can be changed in place (aimed, placed, moved).
    std::vector<Bullet> bullets_;
    std::vector<Packet> packets_;
    std::multiset<float> bulletSchedule_;
    std::multiset<float> packetSchedule_;
    // The scripts' waves (UseWaves), by round time, each with the number of
    // its bullets already released; those before nextWave_ are done.
    struct ScheduledWave {
        PlannedWave plan;
        int released = 0;
    };
    std::vector<ScheduledWave> waves_;
    std::size_t nextWave_ = 0;
    // Placed packets of the scripts (UsePackets), by round time, and those
    // of a kind or image at a random place (unplaced).
    struct PlacedPacket {
        bool placed = true;
        sf::Vector2f at;
        PacketLook look;
    };
    std::multimap<float, PlacedPacket> placedPackets_;
    // The packets taken in the last Update.
    std::vector<Packet> taken_;
    // Images other than "bullet" that scripts gave bullets in this round.
    std::vector<const Picture*> scriptImages_;
    // Counts ClearBullets calls: a hit handler may clear the bullets under
    // the hit test.
    unsigned int clears_ = 0;
    // The hit test's bullets touching the player, and those absorbed, kept
    // to reuse their memory.
    std::vector<std::size_t> hits_;
    std::vector<std::size_t> absorbed_;
    Player player_;
    float time_ = 0.0f;
    // The round's time as it is counted; time_ is it rounded.
    double elapsed_ = 0.0;
    float deathTime_ = 0.0f;
    int bulletsAtEnd_ = 0;
    int packetsOnFieldAtEnd_ = 0;
    int maxBullets_ = 0;
    int packetsCollected_ = 0;
    bool over_ = false;
    bool cleared_ = false;
    // What scripts gave the bullets beyond a straight flight, in step with
    // bullets_ while any has one.
    BulletBehaviours behaviours_;
    float playerRadius_;
    float timeScale_ = 1.0f;
    // True when bulletSprite_ was last posed with a behaviour's look.
    bool posedWithLook_ = false;
    // Draw's list of bullet and packet sprites, kept to reuse its memory.
    SpriteBatch batch_;
    // Posed by Draw for one bullet after another.
    sf::Sprite bulletSprite_;
};

#endif  // ZARVOK_GAME_ROUND_H
