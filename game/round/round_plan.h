// What scripts put into rounds: a bullet or a pattern of bullets launched
// now (Game.SpawnBullet, Game.SpawnPattern), and the waves and packets that
// rounds begin with (Game.SetWaves, Game.SetPackets), kept here as plain data
// between rounds and laid out by the round when it begins. Kept apart from
// any round, so a start-up script can plan them before the first round is
// made.
#ifndef ZARVOK_GAME_ROUND_PLAN_H
#define ZARVOK_GAME_ROUND_PLAN_H

#include <vector>

class Picture;

// The longest tag a bullet may carry, in bytes.
constexpr int kMaxBulletTag = 64;

// What a script may give a bullet beyond its start and velocity; every
// default leaves the bullet as the game's own. Plain data, so lists of waves
// holding it stay trivially destructible.
struct BulletBehaviour {
    float accel = 0.0f;       // pixels a second squared along the flight
    float turn = 0.0f;        // degrees a second, positive clockwise on the screen
    float life = 0.0f;        // seconds in flight, then removed; 0 for no end
    float radius = -1.0f;     // hit radius in pixels; below 0 for the game's
    float scale = -1.0f;      // of the image; below 0 for the game's 0.7
    bool faceFlight = false;  // the image points along the velocity
    bool colored = false;
    unsigned char color[4] = {255, 255, 255, 255};  // r, g, b, a multiplying the image
    char tag[kMaxBulletTag + 1] = "";

    // True when nothing differs from the game's own bullets.
    bool IsPlain() const;
};

// One bullet put into the round: where it starts and its velocity, in the
// picture's coordinates and pixels a second, and its image (null for the
// game's "bullet").
struct BulletLaunch {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    const Picture* image = nullptr;
    // The heading of a bullet launched at rest (degrees, 0 along +x,
    // clockwise), along which it speeds up and turns.
    float restAngle = 0.0f;
    BulletBehaviour behaviour;
};

// How the bullets of a pattern are laid out:
//   Edge   the game's own: from random points of the circle round the window,
//          each aimed into the area about the player (waves only);
//   Ring   evenly round (x, y), the first at `angle`, flying outwards;
//   Aimed  a fan `spread` degrees wide from (x, y), centred on the player
//          and turned by `angle`.
enum class PatternKind { Edge, Ring, Aimed };

// Many bullets the round computes from one description. Angles are degrees,
// 0 pointing right (+x) and 90 down (+y), as the picture's y grows downwards.
struct PatternLaunch {
    PatternKind kind = PatternKind::Ring;
    // False when a wave left the origin out: a ring then centres on the
    // window's middle, an aimed fan starts from a random point of the
    // circle round the window (Edge always does).
    bool placed = true;
    float x = 0.0f;
    float y = 0.0f;
    int count = 0;
    // Pixels a second, unless `gameSpeed`: the speed of the game's own bullets.
    float speed = 0.0f;
    bool gameSpeed = false;
    float angle = 0.0f;
    float spread = 30.0f;
    const Picture* image = nullptr;  // null: the game's "bullet"
    BulletBehaviour behaviour;       // given to every bullet of the pattern
};

// One wave: the pattern released at round time `at` (seconds). An Edge wave
// is released evenly over kWaveLength seconds from `at`, as the game's own
// waves are; a Ring or Aimed wave all at once.
struct PlannedWave {
    double at = 0.0;
    PatternLaunch pattern;
};

// The longest kind a packet may have, in bytes.
constexpr int kMaxPacketKind = 64;

// What a script's packet is: its kind, told to "packetCollected" (none for
// the game's own packets), and its image (null for the game's "packet").
// Plain data, so lists of them can be read as scripts hand them over.
struct PacketLook {
    bool hasKind = false;
    char kind[kMaxPacketKind + 1] = {};
    const Picture* image = nullptr;
};

// One packet, released at round time `at`, at (x, y) when `placed`, else at
// a random place as the game's own packets are.
struct PlannedPacket {
    double at = 0.0;
    bool placed = false;
    float x = 0.0f;
    float y = 0.0f;
    PacketLook look;
};

// The longest lists a script may give.
constexpr int kMaxPlannedWaves = 10000;
constexpr int kMaxPlannedPackets = 10000;
// The most bullets all planned waves of a round may hold together.
constexpr int kMaxPlannedBullets = 1000000;

// The waves of the next round that begins: `count` of them (0 for none),
// replacing the game's built-in waves until restored.
void PlanWaves(const PlannedWave* waves, int count);
// The built-in waves again, from the next round that begins.
void RestoreBuiltInWaves();
// The planned waves, or null for the built-in ones.
const std::vector<PlannedWave>* PlannedWaves();

void PlanPackets(const PlannedPacket* packets, int count);
void RestoreBuiltInPackets();
const std::vector<PlannedPacket>* PlannedPackets();

// The built-in waves and packets again (tests start each case so).
void ClearRoundPlan();

#endif  // ZARVOK_GAME_ROUND_PLAN_H
