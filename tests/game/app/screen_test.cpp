#include "game/app/screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/screen_roots.h"

namespace {

// Each screen has its own name for scripts, and declaring makes each known to
// the screen roots under it, so Screens.Attach and the world agree.
TEST(ScreenTest, EveryScreenIsDeclaredUnderItsName) {
    const struct {
        Screen screen;
        const char* name;
    } cases[] = {{Screen::Title, "title"},
                 {Screen::Play, "play"},
                 {Screen::Fail, "fail"},
                 {Screen::Options, "options"},
                 {Screen::Scores, "scores"}};
    static_assert(sizeof cases / sizeof cases[0] == kScreenCount, "one case per screen");
    DeclareScreens();
    DeclareScreens();
    const std::vector<std::string> declared = ScreenRoots::GetInstance().Names();
    for (const auto& c : cases) {
        EXPECT_STREQ(ScreenName(c.screen), c.name);
        EXPECT_EQ(std::count(declared.begin(), declared.end(), c.name), 1) << c.name;
        EXPECT_NE(ScreenRoots::GetInstance().Root(c.name), nullptr) << c.name;
    }
}

}  // namespace
