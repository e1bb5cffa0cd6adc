/*
 * Holds three process-wide settings written by the Install and Show functions and read back by
 * their accessors. The round control and config setter stay null until installed, and the counters
 * start shown.
 */
#include "engine/game_control.h"

namespace {

RoundControl* gRoundControl = nullptr;
ConfigSetter gConfigSetter = nullptr;
bool gCountersShown = true;

}  // namespace

void InstallRoundControl(RoundControl* control) {
    gRoundControl = control;
}

RoundControl* InstalledRoundControl() {
    return gRoundControl;
}

void InstallConfigSetter(ConfigSetter setter) {
    gConfigSetter = setter;
}

ConfigSetter InstalledConfigSetter() {
    return gConfigSetter;
}

void ShowCounters(bool shown) {
    gCountersShown = shown;
}

bool CountersShown() {
    return gCountersShown;
}
