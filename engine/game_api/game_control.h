// What scripts may ask of the game's rounds and records (Game.GetRound,
// Game.StartRound, Game.SetConfig, Game.ShowCounters, Game.GetRecords), and
// what they may do to the round in play (RoundScripting: bullets, patterns,
// packets, the player, ending and pausing), as seen from the engine, which
// knows nothing of the game itself: the game installs the answers here.
//
// The world installs a RoundControl for as long as it lives; the
// configuration loader installs the function that checks and keeps a
// configuration value. Without them (a script run before the world exists, a
// test of the engine alone) the calls answer as the game would without a
// round: no round state, no round to start, no key to set.
#ifndef ZARVOK_ENGINE_GAME_API_GAME_CONTROL_H
#define ZARVOK_ENGINE_GAME_API_GAME_CONTROL_H

#include <string>
#include <vector>

namespace sf {
class Texture;
}

// The state of the game a script reads with Game.GetRound(); each field
// becomes the table field of the same name.
struct RoundFacts {
    const char* screen = "title";  // "title", "play", "fail" or "scores"
    double time = 0.0;             // seconds: the round's clock, or the time survived
    int bullets = 0;               // in flight
    int maxBullets = 0;            // the most in flight before the hit
    int packets = 0;               // collected
    int packetsOnField = 0;
    bool paused = false;  // a round in play that stands still
};

class RoundControl {
public:
    virtual ~RoundControl() = default;
    virtual RoundFacts GetRoundFacts() const = 0;
    // Asks for a round to start as a released start key would, on the title
    // or fail screen; false elsewhere, nothing changed. The start takes effect
    // at the point of the frame where the start key is answered, so a
    // handler may ask from anywhere in the frame.
    virtual bool RequestStartRound() = 0;
    // Asks for the title screen, from the fail screen only (Game.ShowTitle);
    // false elsewhere, nothing changed. Like a start, it takes effect where
    // the fail screen answers the start key in the frame. A control that
    // has no title screen to go to refuses.
    virtual bool RequestTitle() { return false; }
};

// The installed control, or null. Installing null removes it.
void InstallRoundControl(RoundControl* control);
RoundControl* InstalledRoundControl();

// One bullet a script puts into the round: where it starts and its velocity,
// in the picture's coordinates and pixels a second, and its image (null for
// the game's "bullet").
struct BulletSpec {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    const sf::Texture* image = nullptr;
};

// How the bullets of a pattern are laid out:
//   Edge   the game's own: from random points of the circle round the window,
//          each aimed into the area about the player (waves only);
//   Ring   evenly round (x, y), the first at `angle`, flying outwards;
//   Aimed  a fan `spread` degrees wide from (x, y), centred on the player
//          and turned by `angle`.
enum class PatternKind { Edge, Ring, Aimed };

// Many bullets the game computes from one description. Angles are degrees,
// 0 pointing right (+x) and 90 down (+y), as the picture's y grows downwards.
struct PatternSpec {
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
    const sf::Texture* image = nullptr;  // null: the game's "bullet"
};

// The player as Game.GetPlayer() shows it.
struct PlayerFacts {
    float x = 0.0f;
    float y = 0.0f;
    const char* life = "alive";  // "alive", "exploding" or "gone"
};

// What scripts may do to the round (Game.SpawnBullet, Game.SpawnPattern,
// Game.ClearBullets, Game.SpawnPacket, Game.GetPlayer,
// Game.SetPlayerPosition, Game.EndRound, Game.Pause, Game.Resume). Each
// refusal fills `problem` with the reason (no position: the binding adds
// the script's). The values are checked by the binding before they come
// here (finite numbers, counts in range); the game checks what depends on
// its state (the screen, the bullets already flying).
class RoundScripting {
public:
    // The most bullets a round holds in flight, whoever released them.
    static constexpr int kMaxBullets = 50000;

    virtual ~RoundScripting() = default;
    // Puts the bullet into the round in play: true, or false with `problem`
    // (not in a round, or kMaxBullets already flying).
    virtual bool SpawnBullet(const BulletSpec& bullet, std::string& problem) = 0;
    // Puts the pattern's bullets into the round in play: how many it made
    // (fewer than asked when kMaxBullets is reached, with `problem` saying
    // so), or -1 with `problem` when it refuses.
    virtual int SpawnPattern(const PatternSpec& pattern, std::string& problem) = 0;
    // Removes every bullet in flight, on any screen: how many there were.
    virtual int ClearBullets() = 0;
    // A packet at (x, y), in the round in play.
    virtual bool SpawnPacket(float x, float y, std::string& problem) = 0;
    virtual PlayerFacts GetPlayer() const = 0;
    // Moves a living player to (x, y), kept inside the window as the keys
    // keep it.
    virtual bool SetPlayerPosition(float x, float y, std::string& problem) = 0;
    // Ends the round in play as a hit does.
    virtual bool EndRound(std::string& problem) = 0;
    // Pauses (`paused`) or resumes the round in play as P does; true when
    // the round is then in the state asked, whatever it was before.
    virtual bool SetPaused(bool paused, std::string& problem) = 0;
};

// The installed round scripting, or null (no round: every call refuses).
void InstallRoundScripting(RoundScripting* scripting);
RoundScripting* InstalledRoundScripting();

// Checks `value` for the configuration key `key` and keeps it for the next
// round that begins; false with `problem` telling why when the key is not one
// a script may set or the value is refused. With a null `value` only the key
// is checked and nothing is kept: true when a script may set it.
using ConfigSetter = bool (*)(const char* key, const double* value, std::string& problem);
void InstallConfigSetter(ConfigSetter setter);
ConfigSetter InstalledConfigSetter();

// One round in the table of the best rounds; each field becomes the table
// field of the same name.
struct TopResult {
    double time = 0.0;   // seconds survived
    int packets = 0;     // packets collected
    int maxBullets = 0;  // the most bullets in flight at once
    std::string date;    // when the round ended, local time "YYYY-MM-DD HH:MM"
};

// The player's records a script reads with Game.GetRecords(); each field
// becomes the table field of the same name. All 0 (and `top` empty) before
// the first round ends, or without saved data.
struct RecordFacts {
    double bestTime = 0.0;  // the longest time survived in a round, in seconds
    int mostPackets = 0;    // the most packets collected in one round
    int rounds = 0;         // how many rounds have ended with a hit
    // The best rounds, best first (the longest time; then the most packets;
    // then the earliest), at most ten.
    std::vector<TopResult> top;
};

// Reads the records as they are kept now. The game installs it at start, before
// any script runs; without one every record reads as 0.
using RecordsReader = RecordFacts (*)();
void InstallRecordsReader(RecordsReader reader);
RecordsReader InstalledRecordsReader();

// Whether the game draws the numbers it shows itself: its counters, results,
// "New best time!" and the title's best time (Game.ShowCounters, which takes
// only a boolean); shown unless a script hid them. The game asks it through
// one function (GameNumbersShown, game/screens/hud.h).
void ShowCounters(bool shown);
bool CountersShown();

#endif  // ZARVOK_ENGINE_GAME_API_GAME_CONTROL_H
