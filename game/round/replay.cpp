/*
 * Writes and reads the replay file, and gathers and plays back steering one step at a time.
 * EncodeReplay builds the text header and the body of change records, with the body's length and
 * hash in the header's last line. DecodeReplay checks the same lines in the same order, then the
 * body's length, its hash and each record, and stops at the first fault with a short reason.
 * ReplayRecorder is driven by Begin, one Note per step, then Finish or Drop. ReplayCursor hands
 * the recorded steering back by one Next call per step.
 */
#include "game/round/replay.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "util/hash.h"

namespace {

// The file's first line must start with these words; DecodeReplay checks this before anything
// else, and its sscanf format repeats them literally.
const char* const kMagic = "zarvok replay";
// The longest header a replay has; anything longer is not one.
constexpr std::size_t kMaxHeader = 4096;
// The longest game version a replay names. With it bounded, a replay that is
// read is written again well within kMaxHeader, however short its numbers were
// written in the file it came from.
constexpr std::size_t kMaxGameVersion = 256;

// Floats written with enough digits to come back exactly.
std::string FloatText(float value) {
    // Nine significant digits bring any float back unchanged: 0.1f prints as "0.100000001".
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Always 16 digits, zero-padded, with one more byte for the terminator: 255 gives
// "00000000000000ff".
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// Seven bits a byte, low bits first, with the high bit set on every byte but the last: 300 becomes
// 0xAC 0x02, and a 32-bit value takes at most five bytes.
void PutNumber(std::string& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Reads at most five bytes and advances `at` past those it reads, even on failure; false when the
// bytes run out or the fifth still has its high bit set. 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
bool TakeNumber(const std::string& in, std::size_t& at, std::uint32_t& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (at >= in.size()) {
            return false;
        }
        const auto byte = static_cast<unsigned char>(in[at++]);
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    return false;
}

// Each change is stored as the steps since the one before, starting from 0: changes at steps 0 and
// 130 give deltas 0 and 130, written 0x00 and 0x82 0x01, each followed by the three steering
// bytes.
std::string Body(const std::vector<Replay::Change>& changes) {
    std::string body;
    std::uint32_t last = 0;
    for (const Replay::Change& change : changes) {
        PutNumber(body, change.step - last);
        last = change.step;
        body.push_back(static_cast<char>(change.steering.keys));
        body.push_back(static_cast<char>(change.steering.padX));
        body.push_back(static_cast<char>(change.steering.padY));
    }
    return body;
}

// Appends to `changes`; DecodeReplay hands it an empty vector, because it resets the replay first.
// A record needs its number and all three steering bytes after it.
bool ReadBody(const std::string& body, std::vector<Replay::Change>& changes) {
    std::size_t at = 0;
    std::uint32_t step = 0;
    while (at < body.size()) {
        std::uint32_t delta = 0;
        if (!TakeNumber(body, at, delta) || at + 3 > body.size()) {
            return false;
        }
        // Changes come in order; only the first may be at step 0.
        if ((delta == 0 && !changes.empty()) || step + delta < step) {
            return false;
        }
        // The test above has already refused a delta that would wrap `step` past UINT32_MAX.
        step += delta;
        Replay::Change change;
        change.step = step;
        change.steering.keys = static_cast<std::uint8_t>(body[at]);
        change.steering.padX = static_cast<std::int8_t>(body[at + 1]);
        change.steering.padY = static_cast<std::int8_t>(body[at + 2]);
        // Keys may use only the low four bits (at most 15); a pad byte is read as signed, so 0x80
        // becomes -128 and is refused here.
        if (change.steering.keys > 15 || change.steering.padX < -Steering::kPadFull ||
            change.steering.padY < -Steering::kPadFull) {
            return false;
        }
        at += 3;
        changes.push_back(change);
    }
    return true;
}

// Reads one header line "<word> <values>": the values, or false.
bool Line(std::istringstream& lines, const char* word, std::string& values) {
    std::string line;
    if (!std::getline(lines, line)) {
        return false;
    }
    // The word must be followed by a space: with "seed", the line "seed 42" gives "42", and a bare
    // "seed" is refused.
    const std::string prefix = std::string(word) + " ";
    if (line.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    values = line.substr(prefix.size());
    return true;
}

}  // namespace

// The body is built first so that its length and hash can go into the header. The lines come in
// the order DecodeReplay reads them, and the empty line after "body" ends the header.
std::string EncodeReplay(const Replay& replay) {
    const std::string body = Body(replay.changes);
    std::string text = std::string(kMagic) + " " + std::to_string(Replay::kFormatVersion) + "\n";
    text += "game " + replay.gameVersion + "\n";
    text += "steps " + std::to_string(replay.stepsPerSecond) + "\n";
    text += "seed " + std::to_string(replay.seed) + "\n";
    text += "size " + FloatText(replay.width) + " " + FloatText(replay.height) + "\n";
    text += "speeds " + FloatText(replay.playerSpeed) + " " + FloatText(replay.bulletSpeed) + "\n";
    text += "bullets " + std::to_string(replay.baseBulletNumber) + "\n";
    text += "wave " + std::to_string(replay.firstWave) + "\n";
    text += "start " + FloatText(replay.startX) + " " + FloatText(replay.startY) + "\n";
    text += "scripts " + Hex(replay.scripts) + "\n";
    text += "result " + FloatText(replay.result.timeSurvived) + " " +
            std::to_string(replay.result.packets) + " " +
            std::to_string(replay.result.mostBullets) + " " + std::to_string(replay.result.steps) +
            "\n";
    text += "body " + std::to_string(body.size()) + " " + Hex(util::Fnv1a(body)) + "\n\n";
    return text + body;
}

// The replay is reset first, so on failure any field not yet read keeps its default.
bool DecodeReplay(const std::string& bytes, Replay& replay, std::string& problem) {
    replay = Replay();
    // The first "\n\n" ends the header; it is looked for before the magic is checked.
    const std::size_t end = bytes.find("\n\n");
    if (bytes.compare(0, std::string(kMagic).size(), kMagic) != 0) {
        problem = "it is not a replay";
        return false;
    }
    // No end within kMaxHeader bytes: a file shorter than that is taken as cut short, a longer one
    // as not a replay.
    if (end == std::string::npos || end > kMaxHeader) {
        problem = bytes.size() < kMaxHeader ? "it is cut short" : "it is not a replay";
        return false;
    }
    // Only the header and its last newline go into the stream, so no getline reaches the body.
    std::istringstream lines(bytes.substr(0, end + 1));
    std::string values;
    int version = 0;
    char extra = 0;
    std::getline(lines, values);
    // Every "%c" catches text after the last number: "zarvok replay 1x" fills `extra`, returns 2
    // and is refused. Only the exact count passes.
    if (std::sscanf(values.c_str(), "zarvok replay %d%c", &version, &extra) != 1) {
        problem = "it is not a replay";
        return false;
    }
    if (version != Replay::kFormatVersion) {
        problem = "it is of format version " + std::to_string(version) +
                  "; this game reads version " + std::to_string(Replay::kFormatVersion);
        return false;
    }
    // The seed and the step count are read wider than 32 bits, so a value above UINT32_MAX is
    // refused instead of wrapping.
    unsigned long long body = 0, check = 0, seed = 0, scripts = 0;
    unsigned long steps = 0;
    const bool read =
        Line(lines, "game", replay.gameVersion) && Line(lines, "steps", values) &&
        std::sscanf(values.c_str(), "%d%c", &replay.stepsPerSecond, &extra) == 1 &&
        Line(lines, "seed", values) && std::sscanf(values.c_str(), "%llu%c", &seed, &extra) == 1 &&
        seed <= UINT32_MAX && Line(lines, "size", values) &&
        std::sscanf(values.c_str(), "%g %g%c", &replay.width, &replay.height, &extra) == 2 &&
        Line(lines, "speeds", values) &&
        std::sscanf(values.c_str(), "%g %g%c", &replay.playerSpeed, &replay.bulletSpeed, &extra) ==
            2 &&
        Line(lines, "bullets", values) &&
        std::sscanf(values.c_str(), "%d%c", &replay.baseBulletNumber, &extra) == 1 &&
        Line(lines, "wave", values) &&
        std::sscanf(values.c_str(), "%d%c", &replay.firstWave, &extra) == 1 &&
        Line(lines, "start", values) &&
        std::sscanf(values.c_str(), "%g %g%c", &replay.startX, &replay.startY, &extra) == 2 &&
        Line(lines, "scripts", values) &&
        std::sscanf(values.c_str(), "%16llx%c", &scripts, &extra) == 1 &&
        Line(lines, "result", values) &&
        std::sscanf(values.c_str(), "%g %d %d %lu%c", &replay.result.timeSurvived,
                    &replay.result.packets, &replay.result.mostBullets, &steps, &extra) == 4 &&
        steps <= UINT32_MAX && Line(lines, "body", values) &&
        std::sscanf(values.c_str(), "%llu %16llx%c", &body, &check, &extra) == 2;
    // A game version longer than kMaxGameVersion is refused, so a header read here is written
    // again within kMaxHeader.
    if (!read || replay.gameVersion.size() > kMaxGameVersion) {
        problem = "its header is damaged";
        return false;
    }
    replay.seed = static_cast<std::uint32_t>(seed);
    replay.scripts = scripts;
    replay.result.steps = static_cast<std::uint32_t>(steps);
    const std::size_t start = end + 2;
    // `start` is at most the file's size, since "\n\n" was found at `end`.
    if (bytes.size() - start < body) {
        problem = "it is cut short";
        return false;
    }
    const std::string bodyBytes = bytes.substr(start);
    // Checked in this order: the exact length (trailing bytes are refused too), then the hash,
    // then each record.
    if (bodyBytes.size() != body || util::Fnv1a(bodyBytes) != check ||
        !ReadBody(bodyBytes, replay.changes)) {
        problem = "its steering is damaged";
        return false;
    }
    return true;
}

// The step counter starts again at 0, so the recorded steps count from this call.
void ReplayRecorder::Begin(const Replay& beginning) {
    replay_ = beginning;
    replay_.changes.clear();
    replay_.result = ReplayResult();
    steps_ = 0;
    recording_ = true;
}

// Called once for each step played. A change is kept only when the steering differs from the last
// one kept, so the first call always keeps one at step 0. The same steering for 100 steps, then
// another, gives changes at steps 0 and 100.
void ReplayRecorder::Note(const Steering& steering) {
    if (!recording_) {
        return;
    }
    if (replay_.changes.empty() || replay_.changes.back().steering != steering) {
        replay_.changes.push_back({steps_, steering});
    }
    ++steps_;
}

// The result's step count is replaced by the number of Note calls. The replay is returned as a
// copy, and the recorder keeps its own until the next Begin.
Replay ReplayRecorder::Finish(ReplayResult result) {
    recording_ = false;
    result.steps = steps_;
    replay_.result = result;
    return replay_;
}

// Takes every change due at or before the current step, then counts the step. With changes at 0
// and 100, calls 1 to 100 return the first steering and call 101 the second. With no changes
// given, each call returns a default Steering.
Steering ReplayCursor::Next() {
    if (changes_ != nullptr) {
        while (next_ < changes_->size() && (*changes_)[next_].step <= step_) {
            current_ = (*changes_)[next_].steering;
            ++next_;
        }
    }
    ++step_;
    return current_;
}
