/*
 * Keeps the last stop signal in a flag that the handler writes and the frame loop polls and
 * clears.
 */
#include "game/app/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace {

// volatile sig_atomic_t is the type a handler may write to; a later signal replaces the number an
// earlier one left.
volatile sig_atomic_t gStopSignal = 0;

void OnStopSignal(int signal) {
    gStopSignal = signal;
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int StopSignalReceived() {
    return gStopSignal;
}

void ClearStopSignal() {
    gStopSignal = 0;
}
