#include "engine/screen_roots_lua.h"

#include <string>

#include "engine/screen_roots.h"
#include "engine/ui_lua.h"
#include "engine/ui_widget.h"
#include "util/report.h"

// No function here raises a script error: every refusal is a message with
// the calling script's file and line, and the result false.

namespace {

// Screens.Attach(screen, widget) -> boolean
// `screen` is "title", "play" or "fail"; the widget, with everything in it,
// is shown on that screen from then on and belongs to the game.
int Attach(lua_State* L) {
    const char* const function = "Screens.Attach";
    Screen screen = Screen::Title;
    if (lua_type(L, 1) != LUA_TSTRING || !ScreenFromName(lua_tostring(L, 1), screen)) {
        const std::string got = lua_type(L, 1) == LUA_TSTRING
                                    ? "\"" + std::string(lua_tostring(L, 1)) + "\""
                                    : std::string(luaL_typename(L, 1));
        util::ReportOnce(L, std::string(function) + ": unknown screen " + got +
                                "; use \"title\", \"play\" or \"fail\"");
        lua_pushboolean(L, 0);
        return 1;
    }
    UIWidget* widget = CheckScriptWidget(L, 2, function, 2);
    if (widget == nullptr) {
        lua_pushboolean(L, 0);
        return 1;
    }
    const ScreenRoots::AttachResult result = ScreenRoots::GetInstance().Attach(screen, widget);
    if (result == ScreenRoots::AttachResult::HasParent) {
        util::ReportOnce(L, std::string(function) +
                                ": the widget already has a parent (it is inside another widget "
                                "or attached to a screen already); not attached");
    }
    lua_pushboolean(L, result == ScreenRoots::AttachResult::Attached);
    return 1;
}

}  // namespace

const luaL_Reg kScreensLib[] = {
    {"Attach", Attach},
    {nullptr, nullptr},
};
