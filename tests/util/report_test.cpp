/*
 * Tests once-only reporting and the message file. A repeated message reaches the sink a single
 * time. A message reported with a Lua state gains the calling script's chunk name and line. A
 * message file copies the run's messages, each prefixed with "zarvok: ". MessageCapture gathers
 * the sink's messages for each test, and TempDir provides the files.
 */
#include "util/report.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "support/message_capture.h"
#include "support/temp_dir.h"

namespace {

// Collects what reaches the sink while alive.
int ReportFromNative(lua_State* L) {
    // Runs inside a Lua call, so the script's current line is on the stack for ReportOnce to put
    // in front of the message.
    util::ReportOnce(L, "from a native function");
    return 0;
}

}  // namespace

TEST(ReportOnce, TellsEachMessageOnceAndHandsItToTheSink) {
    MessageCapture capture;
    util::ReportOnce("report test: first");
    // The repeat is dropped, so the sink sees two messages, not three.
    util::ReportOnce("report test: first");
    util::ReportOnce("report test: second");
    EXPECT_EQ(capture.Told(),
              (std::vector<std::string>{"report test: first", "report test: second"}));
}

TEST(ReportOnce, PrefixesTheCallingScriptsPosition) {
    MessageCapture capture;
    lua_State* L = luaL_newstate();
    lua_register(L, "ReportFromNative", ReportFromNative);
    const std::string chunk = "local x = 1\nReportFromNative()\n";
    ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "=where.lua"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
    // Called from C++ with no script on the stack: no position.
    util::ReportOnce(L, "report test: no script");
    lua_close(L);
    EXPECT_EQ(capture.Told(), (std::vector<std::string>{"where.lua:2: from a native function",
                                                        "report test: no script"}));
}

// Every message of the run, as standard error has it: the ones told before the
// file was set first, then each one as it comes; a second setting starts the
// file anew with the whole run again.
TEST(MessageFile, HoldsEveryMessageOfTheRunInOrder) {
    TempDir dir;
    const std::string path = dir.File("messages.txt");
    // The earlier run's line must not survive, which shows that setting the file empties it.
    dir.Write("messages.txt", "a line of an earlier run\n");
    util::ReportOnce("message file test: before");
    std::string problem;
    ASSERT_TRUE(util::SetMessageFile(path, problem)) << problem;
    EXPECT_EQ(util::MessageFile(), path);
    util::ReportOnce("message file test: after");
    util::ReportOnce("message file test: after");
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("earlier run"), std::string::npos);
    // File lines carry the "zarvok: " prefix, which the captured sink messages do not.
    const std::size_t before = text.find("zarvok: message file test: before\n");
    const std::size_t after = text.find("zarvok: message file test: after\n");
    ASSERT_NE(before, std::string::npos) << text;
    ASSERT_NE(after, std::string::npos) << text;
    EXPECT_LT(before, after);
    const std::string line = "zarvok: message file test: after\n";
    EXPECT_EQ(text.find(line, after + line.size()), std::string::npos);  // once
    EXPECT_EQ(text.substr(after), line);

    // An empty path turns the file off, and later messages are no longer added to the old file.
    ASSERT_TRUE(util::SetMessageFile("", problem));
    EXPECT_EQ(util::MessageFile(), "");
    util::ReportOnce("message file test: not kept");
    EXPECT_EQ(ReadFile(path).find("not kept"), std::string::npos);
}

// The folder and missing-folder reasons are the system's own error texts. After each refusal no
// file is set. The link's target keeps its content, so the link was never opened for writing.
TEST(MessageFile, AFolderALinkAndAMissingFolderAreRefusedWithTheReason) {
    TempDir dir;
    const std::string target = dir.Write("precious.txt", "keep me\n");
    const std::string link = dir.File("link.txt");
    std::filesystem::create_symlink(target, link);
    std::filesystem::create_directory(dir.File("folder.txt"));
    const struct {
        std::string path;
        std::string problem;
    } cases[] = {
        {link, "it is a symbolic link, which is not followed"},
        {dir.File("folder.txt"), "Is a directory"},
        {dir.File("no/such/messages.txt"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string problem;
        EXPECT_FALSE(util::SetMessageFile(c.path, problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(util::MessageFile(), "");
    }
    EXPECT_EQ(ReadFile(target), "keep me\n");
}
