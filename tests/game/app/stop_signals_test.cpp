#include "game/app/stop_signals.h"

#include <signal.h>

#include <initializer_list>

#include <gtest/gtest.h>

namespace {

// Each of the three signals is noted, not acted on: the process goes on and
// the main loop reads which one came.
TEST(StopSignalsTest, EachSignalIsNotedForTheLoop) {
    InstallStopSignals();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ClearStopSignal();
        EXPECT_EQ(StopSignalReceived(), 0);
        ASSERT_EQ(raise(signal), 0);
        EXPECT_EQ(StopSignalReceived(), signal);
    }
    ClearStopSignal();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::signal(signal, SIG_DFL);
    }
}

}  // namespace
