#include "util/logger.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/assert_capture.h"
#include "support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

// Points the shared logger at a fresh file in a fresh folder, every mode on and
// level 1, and puts it back to the same state afterwards.
class LoggerTest : public testing::Test {
protected:
    void SetUp() override {
        logger_.SetLogMode(util::Logger::LM_ALL);
        logger_.SetLogLevel(1);
        path_ = dir_.File("test.log");
        logger_.SetLogFile(path_);
    }
    void TearDown() override {
        logger_.SetLogMode(util::Logger::LM_ALL);
        logger_.SetLogLevel(1);
        logger_.SetLogFile(dir_.File("after.log"));
    }

    util::Logger& logger_ = util::Logger::GetInstance();
    TempDir dir_;
    std::string path_;
};

TEST_F(LoggerTest, SetLogFileStartsTheFileWithItsOwnLine) {
    EXPECT_EQ(ReadLines(path_), Lines{"set logfile: " + path_});
}

TEST_F(LoggerTest, FiltersByLevel) {
    logger_.Log("zero", 0);
    logger_.Log("one", 1);
    logger_.Log("five", 5);
    EXPECT_EQ(ReadLines(path_), (Lines{"set logfile: " + path_, "one", "five"}));
}

TEST_F(LoggerTest, SettersLogTheirNewValueUnderTheNewSettings) {
    logger_.SetLogMode(-1);
    logger_.SetLogLevel(2);  // its own line is level 1: filtered out
    logger_.Log("dropped", 1);
    logger_.SetLogLevel(1);
    EXPECT_EQ(ReadLines(path_),
              (Lines{"set logfile: " + path_, "set log mode: -1", "set log level: 1"}));
}

TEST_F(LoggerTest, MessagesAreWrittenUnchangedAndFlushedAtOnce) {
    logger_.Log("two\nlines", 1);
    logger_.Log("", 1);
    EXPECT_EQ(ReadFile(path_), "set logfile: " + path_ + "\ntwo\nlines\n\n");
}

TEST_F(LoggerTest, SameFileNameNeitherReopensNorLogs) {
    logger_.Log("kept", 1);
    logger_.SetLogFile(path_);
    EXPECT_EQ(ReadLines(path_), (Lines{"set logfile: " + path_, "kept"}));
}

TEST_F(LoggerTest, NewFileClosesTheOldOneAndTruncatesTheNew) {
    logger_.Log("old", 1);
    const std::string second = dir_.Write("second.log", "stale content\n");
    logger_.SetLogFile(second);
    logger_.Log("new", 1);
    EXPECT_EQ(ReadLines(path_), (Lines{"set logfile: " + path_, "old"}));
    EXPECT_EQ(ReadLines(second), (Lines{"set logfile: " + second, "new"}));
}

TEST_F(LoggerTest, ConsoleOnlyModeWritesToStandardOutputNotTheFile) {
    logger_.SetLogMode(util::Logger::LM_CONSOLE);
    testing::internal::CaptureStdout();
    logger_.Log("to the console", 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "to the console\n");
    EXPECT_EQ(ReadLines(path_), Lines{"set logfile: " + path_});
}

TEST_F(LoggerTest, ModeZeroIsReportedAndWritesNothing) {
    AssertCapture capture;
    testing::internal::CaptureStdout();
    logger_.SetLogMode(0);
    logger_.Log("nowhere", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(capture.Only("logMode_ & LM_ALL", "util/logger"));
    EXPECT_EQ(ReadLines(path_), Lines{"set logfile: " + path_});
}

// A path in a missing folder, and a folder standing where the file should be
// (unwritable even for the superuser). One plain message on standard error,
// no assertion, however many lines follow, then the console goes on.
TEST_F(LoggerTest, UnwritableFileIsReportedAndConsoleGoesOn) {
    std::filesystem::create_directory(dir_.File("folder.log"));
    for (const std::string& bad : {dir_.File("no/such/folder/x.log"), dir_.File("folder.log")}) {
        SCOPED_TRACE(bad);
        AssertCapture capture;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        logger_.SetLogFile(bad);
        logger_.Log("still here", 1);
        logger_.Log("and here", 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "set logfile: " + bad + "\nstill here\nand here\n");
        EXPECT_TRUE(capture.Empty());
        EXPECT_EQ(err.find("assertion failed"), std::string::npos) << err;
        const std::string message = "zarvok: the log file " + bad + " cannot be written";
        const std::size_t at = err.find(message);
        EXPECT_NE(at, std::string::npos) << err;
        EXPECT_EQ(err.find(message, at + 1), std::string::npos) << err;  // told once
    }
}

// A symbolic link at the log's path, to an existing file and to a path
// where none exists yet: neither target is touched, one message says so, and
// the console goes on.
TEST_F(LoggerTest, ASymbolicLinkIsNotFollowed) {
    const std::string target = dir_.Write("precious.txt", "keep me\n");
    const std::string absent = dir_.File("would-be-created.txt");
    for (const std::string& pointee : {target, absent}) {
        SCOPED_TRACE(pointee);
        const std::string link = dir_.File("link-" + std::to_string(pointee == target) + ".log");
        std::filesystem::create_symlink(pointee, link);
        AssertCapture capture;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        logger_.SetLogFile(link);
        logger_.Log("still here", 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "set logfile: " + link + "\nstill here\n");
        EXPECT_EQ(err, "zarvok: the log file " + link +
                           " is a symbolic link; it is not followed, its target stays untouched "
                           "and the game goes on without a log file\n");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(capture.Empty());  // refused on purpose: no fault
    }
    EXPECT_EQ(ReadFile(target), "keep me\n");
    EXPECT_FALSE(std::filesystem::exists(absent));
}

// A fresh process: the first Log without any setter writes log.txt in the
// working directory.
TEST(LoggerDeathTest, LogBeforeAnySetterWritesLogTxt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string folder = dir.Path().string();
    EXPECT_EXIT(
        {
            if (chdir(folder.c_str()) != 0) {
                std::exit(2);
            }
            util::Logger::GetInstance().Log("first", 1);
            std::exit(ReadFile("log.txt") == "first\n" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
