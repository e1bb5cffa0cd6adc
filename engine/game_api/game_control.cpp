/*
 * Holds what the game installs for scripts: the round control, round scripting, configuration
 * setter and records reader. Each is a plain pointer that its installer replaces and the bindings
 * read back.
 */
#include "engine/game_api/game_control.h"

namespace {

RoundControl* gRoundControl = nullptr;
RoundScripting* gRoundScripting = nullptr;
ConfigSetter gConfigSetter = nullptr;
RecordsReader gRecordsReader = nullptr;
// Counters start shown; only ShowCounters changes this.
bool gCountersShown = true;

}  // namespace

void InstallRoundControl(RoundControl* control) {
    gRoundControl = control;
}

RoundControl* InstalledRoundControl() {
    return gRoundControl;
}

void InstallRoundScripting(RoundScripting* scripting) {
    gRoundScripting = scripting;
}

RoundScripting* InstalledRoundScripting() {
    return gRoundScripting;
}

void InstallConfigSetter(ConfigSetter setter) {
    gConfigSetter = setter;
}

ConfigSetter InstalledConfigSetter() {
    return gConfigSetter;
}

void InstallRecordsReader(RecordsReader reader) {
    gRecordsReader = reader;
}

RecordsReader InstalledRecordsReader() {
    return gRecordsReader;
}

void ShowCounters(bool shown) {
    gCountersShown = shown;
}

bool CountersShown() {
    return gCountersShown;
}
