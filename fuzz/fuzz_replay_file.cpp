// Replay files (game/round/replay.h) as the game reads them: DecodeReplay on
// any bytes. A file it takes is walked step by step with a ReplayCursor, as a
// watched round reads it (at most kMostSteps steps), and every step must get
// the steering of the last change at or before it. The file is then written
// again with EncodeReplay: that must read back to the same replay, and
// writing that again must give the very same bytes. A file it refuses must
// say why.
//
// The body's check (an FNV-1a hash) stops nearly every change to the body
// short of the steering records, so each input is also read a second time
// with its "body" line made to fit the bytes after the header: the body's
// length and check as they are, so the records themselves are read.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/round/replay.h"
#include "support.h"
#include "util/hash.h"

namespace {

// The most steps a replay is walked for: an hour and a half at 60 a second.
constexpr std::uint32_t kMostSteps = 324000;

// Floats read back as the same value: the same number and sign, or both NaN
// (the text of a NaN keeps no payload).
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return a == b && std::signbit(a) == std::signbit(b);
}

bool SameReplay(const Replay& a, const Replay& b) {
    if (a.gameVersion != b.gameVersion || a.stepsPerSecond != b.stepsPerSecond ||
        a.seed != b.seed || !SameFloat(a.width, b.width) || !SameFloat(a.height, b.height) ||
        !SameFloat(a.playerSpeed, b.playerSpeed) || !SameFloat(a.bulletSpeed, b.bulletSpeed) ||
        a.baseBulletNumber != b.baseBulletNumber || a.firstWave != b.firstWave ||
        !SameFloat(a.startX, b.startX) || !SameFloat(a.startY, b.startY) ||
        a.scripts != b.scripts || a.changes.size() != b.changes.size() ||
        !SameFloat(a.result.timeSurvived, b.result.timeSurvived) ||
        a.result.packets != b.result.packets || a.result.mostBullets != b.result.mostBullets ||
        a.result.steps != b.result.steps) {
        return false;
    }
    for (std::size_t i = 0; i < a.changes.size(); ++i) {
        if (a.changes[i].step != b.changes[i].step ||
            a.changes[i].steering != b.changes[i].steering) {
            return false;
        }
    }
    return true;
}

// Walks the steering of `replay` as a watched round reads it.
void WalkSteering(const Replay& replay) {
    std::uint32_t steps = replay.result.steps;
    if (!replay.changes.empty() && replay.changes.back().step >= steps) {
        steps = replay.changes.back().step + 1;
    }
    if (steps > kMostSteps) {
        steps = kMostSteps;
    }
    ReplayCursor cursor(&replay.changes);
    Steering expected;
    std::size_t next = 0;
    for (std::uint32_t step = 0; step < steps; ++step) {
        while (next < replay.changes.size() && replay.changes[next].step <= step) {
            expected = replay.changes[next].steering;
            ++next;
        }
        if (cursor.Next() != expected) {
            fuzz::Fail("fuzz_replay_file: step " + std::to_string(step) +
                       " is not steered by the last change before it");
        }
    }
}

void Check(const std::string& bytes) {
    Replay replay;
    std::string problem;
    if (!DecodeReplay(bytes, replay, problem)) {
        if (problem.empty()) {
            fuzz::Fail("fuzz_replay_file: refused without a reason");
        }
        return;
    }
    for (std::size_t i = 0; i < replay.changes.size(); ++i) {
        const Replay::Change& change = replay.changes[i];
        if (i > 0 && change.step <= replay.changes[i - 1].step) {
            fuzz::Fail("fuzz_replay_file: the changes are not in order");
        }
        if (change.steering.keys > 15 || change.steering.padX < -Steering::kPadFull ||
            change.steering.padY < -Steering::kPadFull) {
            fuzz::Fail("fuzz_replay_file: a change's steering is out of range");
        }
    }
    WalkSteering(replay);

    const std::string written = EncodeReplay(replay);
    Replay again;
    if (!DecodeReplay(written, again, problem)) {
        fuzz::Fail("fuzz_replay_file: a replay written again is refused: " + problem);
    }
    if (!SameReplay(again, replay)) {
        fuzz::Fail("fuzz_replay_file: a replay written again reads as another");
    }
    if (EncodeReplay(again) != written) {
        fuzz::Fail("fuzz_replay_file: a replay read back is written with other bytes");
    }
}

// `bytes` with the last line of its header made "body <length> <check>" of
// the bytes after the header; "" when it has no header.
std::string WithFittingBody(const std::string& bytes) {
    const std::size_t end = bytes.find("\n\n");
    if (end == std::string::npos) {
        return "";
    }
    const std::size_t lineStart = end == 0 ? std::string::npos : bytes.rfind('\n', end - 1);
    const std::size_t bodyLine = lineStart == std::string::npos ? 0 : lineStart + 1;
    const std::string body = bytes.substr(end + 2);
    char line[64];
    std::snprintf(line, sizeof line, "body %zu %016llx", body.size(),
                  static_cast<unsigned long long>(util::Fnv1a(body)));
    return bytes.substr(0, bodyLine) + line + "\n\n" + body;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    const std::string fitted = WithFittingBody(bytes);
    if (!fitted.empty() && fitted != bytes) {
        Check(fitted);
    }
    return 0;
}
