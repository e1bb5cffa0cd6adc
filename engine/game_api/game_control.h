// What scripts may ask of the game's rounds and records (Game.GetRound,
// Game.StartRound, Game.SetConfig, Game.ShowCounters, Game.GetRecords), as seen from the engine,
// which knows nothing of the game itself: the game installs the answers here.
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
};

// The installed control, or null. Installing null removes it.
void InstallRoundControl(RoundControl* control);
RoundControl* InstalledRoundControl();

// Checks `value` for the configuration key `key` and keeps it for the next
// round that begins; false with `problem` telling why when the key is not one
// a script may set or the value is refused.
using ConfigSetter = bool (*)(const char* key, double value, std::string& problem);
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

// Whether the game draws its own counters and result numbers
// (Game.ShowCounters); shown unless a script hid them.
void ShowCounters(bool shown);
bool CountersShown();

#endif  // ZARVOK_ENGINE_GAME_API_GAME_CONTROL_H
