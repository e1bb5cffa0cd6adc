#include "engine/ui/screen_roots_lua.h"

#include <string>
#include <vector>

#include "engine/ui/screen_roots.h"
#include "engine/ui/ui_lua.h"
#include "engine/ui/ui_widget.h"
#include "util/report.h"

// No function here raises a script error: every refusal is a message with
// the calling script's file and line, and the result false.

namespace {

// The declared screens' names for a message: "a", "b" or "c".
std::string ScreenChoices() {
    const std::vector<std::string> names = ScreenRoots::GetInstance().Names();
    std::string choices;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            choices += i + 1 == names.size() ? " or " : ", ";
        }
        choices += "\"" + names[i] + "\"";
    }
    return choices;
}

// The layer named by argument `arg`: "front" (also when absent or nil) or
// "back". False after telling of any other value.
bool LayerArg(lua_State* L, int arg, const char* function, ScreenRoots::Layer& layer) {
    layer = ScreenRoots::Layer::Front;
    if (lua_isnoneornil(L, arg)) {
        return true;
    }
    if (lua_type(L, arg) == LUA_TSTRING) {
        const std::string name = lua_tostring(L, arg);
        if (name == "front" || name == "back") {
            layer = name == "back" ? ScreenRoots::Layer::Back : ScreenRoots::Layer::Front;
            return true;
        }
    }
    const std::string got = lua_type(L, arg) == LUA_TSTRING
                                ? "\"" + std::string(lua_tostring(L, arg)) + "\""
                                : std::string(luaL_typename(L, arg));
    util::ReportOnce(L, std::string(function) + ": unknown layer " + got +
                            "; use \"front\" or \"back\"; not attached");
    return false;
}

// Screens.Attach(screen, widget [, layer]) -> boolean
// `screen` names one of the screens the program declared; the widget, with
// everything in it, is shown on that screen from then on and belongs to the
// program. On the layer "front" (the default) it is drawn over everything
// the program draws on the screen, on "back" under what moves there.
int Attach(lua_State* L) {
    const char* const function = "Screens.Attach";
    ScreenRoots& roots = ScreenRoots::GetInstance();
    if (lua_type(L, 1) != LUA_TSTRING || !roots.IsDeclared(lua_tostring(L, 1))) {
        const std::string got = lua_type(L, 1) == LUA_TSTRING
                                    ? "\"" + std::string(lua_tostring(L, 1)) + "\""
                                    : std::string(luaL_typename(L, 1));
        const std::string choices = ScreenChoices();
        util::ReportOnce(
            L, std::string(function) + ": unknown screen " + got +
                   (choices.empty() ? "; the game declared no screens" : "; use " + choices));
        lua_pushboolean(L, 0);
        return 1;
    }
    // Stays valid while the name is on the stack.
    const char* const screen = lua_tostring(L, 1);
    ScreenRoots::Layer layer = ScreenRoots::Layer::Front;
    if (!LayerArg(L, 3, function, layer)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    UIWidget* widget = CheckScriptWidget(L, 2, function, 2);
    if (widget == nullptr) {
        lua_pushboolean(L, 0);
        return 1;
    }
    const ScreenRoots::AttachResult result = roots.Attach(screen, widget, layer);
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
