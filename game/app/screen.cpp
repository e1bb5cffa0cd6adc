/*
 * Looks up each screen's script name and declares all the names with the engine's screen roots.
 */
#include "game/app/screen.h"

#include "engine/ui/screen_roots.h"

namespace {

// In the order of Screen.
const char* const kScreenNames[kScreenCount] = {"title", "play", "fail", "options", "scores"};

}  // namespace

const char* ScreenName(Screen screen) {
    // The enum's value indexes the table, so the order of Screen and of kScreenNames must match.
    return kScreenNames[static_cast<int>(screen)];
}

void DeclareScreens() {
    for (const char* name : kScreenNames) {
        ScreenRoots::GetInstance().Declare(name);
    }
}
