#include "util/report.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

// Collects what reaches the sink while alive.
class SinkCapture {
public:
    SinkCapture() {
        previous_ = util::SetReportSink([this](const std::string& m) { messages_.push_back(m); });
    }
    ~SinkCapture() { util::SetReportSink(previous_); }
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    util::ReportSink previous_;
    std::vector<std::string> messages_;
};

int ReportFromNative(lua_State* L) {
    util::ReportOnce(L, "from a native function");
    return 0;
}

}  // namespace

TEST(ReportOnce, TellsEachMessageOnceAndHandsItToTheSink) {
    SinkCapture capture;
    util::ReportOnce("report test: first");
    util::ReportOnce("report test: first");
    util::ReportOnce("report test: second");
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::string>{"report test: first", "report test: second"}));
}

TEST(ReportOnce, PrefixesTheCallingScriptsPosition) {
    SinkCapture capture;
    lua_State* L = luaL_newstate();
    lua_register(L, "ReportFromNative", ReportFromNative);
    const std::string chunk = "local x = 1\nReportFromNative()\n";
    ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "=where.lua"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
    // Called from C++ with no script on the stack: no position.
    util::ReportOnce(L, "report test: no script");
    lua_close(L);
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"where.lua:2: from a native function",
                                                            "report test: no script"}));
}
