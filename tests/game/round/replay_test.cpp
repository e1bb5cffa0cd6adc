// The replay file: what is written reads back the same, and a file cut
// short, changed or of another version is refused with its cause, never
// played wrong.
#include "game/round/replay.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Tests that a replay survives writing and reading, and that damaged files are refused. Sample
// builds a Replay with awkward values: a seed above 2^31, a negative bullet number, a 64-bit
// scripts mask, floats such as 1/3 that have no exact decimal form, and steering changes up to
// step 2000000. EncodeReplay turns a Replay into text. DecodeReplay fills an out Replay and a
// problem string, and returns false when it refuses the input. ReplayRecorder is used in the order
// Begin, Note once per step, then Finish; ReplayCursor then replays the stored changes step by
// step.
Replay Sample() {
    Replay replay;
    replay.gameVersion = "1.2.3";
    replay.stepsPerSecond = 60;
    replay.seed = 4000000000u;
    replay.width = 760.0f;
    replay.height = 520.0f;
    replay.playerSpeed = 180.0f;
    replay.bulletSpeed = 14.25f;
    replay.baseBulletNumber = -3;
    replay.firstWave = 20;
    replay.startX = 1.0f / 3.0f;
    replay.startY = 259.99998f;
    replay.scripts = 0xfedcba9876543210ull;
    const Steering still;
    Steering up;
    up.keys = Steering::kUp | Steering::kLeft;
    Steering stick;
    stick.padX = -Steering::kPadFull;
    stick.padY = Steering::kPadFull;
    replay.changes = {{0, still}, {1, up}, {130, stick}, {2000000, still}};
    replay.result = {12.516666f, 4, 321, 2000100};
    return replay;
}

// Floats are compared with EXPECT_EQ rather than a tolerance, so the text form must give back
// every float bit for bit. The size is checked with ASSERT so the loop never indexes past the
// shorter list.
void ExpectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.gameVersion, b.gameVersion);
    EXPECT_EQ(a.stepsPerSecond, b.stepsPerSecond);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.playerSpeed, b.playerSpeed);
    EXPECT_EQ(a.bulletSpeed, b.bulletSpeed);
    EXPECT_EQ(a.baseBulletNumber, b.baseBulletNumber);
    EXPECT_EQ(a.firstWave, b.firstWave);
    EXPECT_EQ(a.startX, b.startX);
    EXPECT_EQ(a.startY, b.startY);
    EXPECT_EQ(a.scripts, b.scripts);
    ASSERT_EQ(a.changes.size(), b.changes.size());
    for (std::size_t i = 0; i < a.changes.size(); ++i) {
        EXPECT_EQ(a.changes[i].step, b.changes[i].step) << i;
        EXPECT_EQ(a.changes[i].steering, b.changes[i].steering) << i;
    }
    EXPECT_EQ(a.result, b.result);
}

TEST(ReplayTest, WhatIsWrittenReadsBackExactly) {
    const Replay written = Sample();
    const std::string bytes = EncodeReplay(written);
    // rfind at position 0 returns 0 only if the encoding starts with the format line, the game
    // version and the steps per second, in that order.
    EXPECT_EQ(bytes.rfind("zarvok replay 1\ngame 1.2.3\nsteps 60\n", 0), 0u);
    Replay read;
    std::string problem;
    ASSERT_TRUE(DecodeReplay(bytes, read, problem)) << problem;
    ExpectSame(written, read);
}

// However a file is cut, it is refused.
TEST(ReplayTest, EveryFileCutShortIsRefused) {
    const std::string bytes = EncodeReplay(Sample());
    // Every prefix is tried, from the empty string up to one byte short. Each must be refused and
    // must leave a problem that is not empty.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        Replay read;
        std::string problem;
        EXPECT_FALSE(DecodeReplay(bytes.substr(0, size), read, problem)) << size << " bytes";
        EXPECT_FALSE(problem.empty()) << size << " bytes";
    }
}

TEST(ReplayTest, DamagedFilesAreRefusedWithTheirCause) {
    const std::string good = EncodeReplay(Sample());
    const std::size_t body = good.find("\n\n") + 2;
    // Only the first occurrence of from is replaced, and from must appear in good.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string bytes = good;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    std::string flipped = good;
    // Flipping one bit of the second byte after the blank line changes the steering data but keeps
    // the file the same length. The decoder therefore has to catch the damage from the content
    // itself.
    flipped[body + 1] = static_cast<char>(flipped[body + 1] ^ 0x04);
    const struct {
        const char* what;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"no replay at all", "hello\n\nworld", "it is not a replay"},
        {"another format version", replaced("zarvok replay 1", "zarvok replay 2"),
         "it is of format version 2; this game reads version 1"},
        {"a header value that is no number", replaced("seed 4000000000", "seed many"),
         "its header is damaged"},
        {"a seed too large", replaced("seed 4000000000", "seed 5000000000"),
         "its header is damaged"},
        {"a header line missing", replaced("wave 20\n", ""), "its header is damaged"},
        {"a changed byte of the steering", flipped, "its steering is damaged"},
        {"bytes after the steering", good + "x", "its steering is damaged"},
    };
    // Each case checks the exact problem text, not just the refusal.
    for (const auto& c : cases) {
        Replay read;
        std::string problem;
        EXPECT_FALSE(DecodeReplay(c.bytes, read, problem)) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
}

// The recorder keeps changes only; the cursor gives back every step's
// steering, the last one past the end.
TEST(ReplayTest, RecorderKeepsChangesAndTheCursorGivesEveryStepBack) {
    std::vector<Steering> steps;
    for (int i = 0; i < 600; ++i) {
        Steering steering;
        // The keys change every 50 steps, and padX is -100 for the first 10 of every 200 steps.
        // The changes land on steps 0, 10, 50 to 550 by 50, 210 and 410, which makes 15 changes,
        // under the limit of 40.
        steering.keys = static_cast<std::uint8_t>((i / 50) % 16);
        steering.padX = static_cast<std::int8_t>(i % 200 < 10 ? -100 : 0);
        steps.push_back(steering);
    }
    ReplayRecorder recorder;
    EXPECT_FALSE(recorder.IsRecording());
    recorder.Note(steps[0]);  // not recording: nothing kept
    recorder.Begin(Sample());
    for (const Steering& steering : steps) {
        recorder.Note(steering);
    }
    // result.steps comes out as 600, the number of Notes made while recording. None of the values
    // passed to Finish is 600.
    const Replay replay = recorder.Finish({3.5f, 1, 2, 0});
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(replay.result.steps, 600u);
    EXPECT_EQ(replay.seed, Sample().seed);
    EXPECT_LT(replay.changes.size(), 40u);
    Replay read;
    std::string problem;
    ASSERT_TRUE(DecodeReplay(EncodeReplay(replay), read, problem)) << problem;
    // The cursor holds a pointer into read.changes, so read must outlive it.
    ReplayCursor cursor(&read.changes);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_EQ(cursor.Next(), steps[i]) << "step " << i;
    }
    // Past the last step, Next keeps returning the final steering.
    EXPECT_EQ(cursor.Next(), steps.back());
}

}  // namespace
