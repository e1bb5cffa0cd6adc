// Shared helpers of the tests that drive widgets from scripts on the engine's
// one interpreter: running code under a chunk name (so messages carry
// "name.lua:line:"), reading the messages told meanwhile, and freeing the
// widgets a test made but never attached.
#ifndef ZARVOK_TESTS_ENGINE_SCRIPT_WIDGET_TEST_SUPPORT_H
#define ZARVOK_TESTS_ENGINE_SCRIPT_WIDGET_TEST_SUPPORT_H

#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "engine/interpreter/script_mgr.h"
#include "engine/ui/ui_lua.h"
#include "engine/ui/ui_widget.h"
#include "support/message_capture.h"
#include "util/report.h"

namespace scripttest {

inline lua_State* State() {
    return ScriptManager::GetInstance().GetState();
}

// Runs `code` as the chunk `chunk` ("@name.lua" reports positions as
// "name.lua:N:"); returns the error text, or "" on success.
inline std::string RunLua(const std::string& code, const std::string& chunk = "=test") {
    lua_State* L = State();
    const int top = lua_gettop(L);
    std::string error;
    if (luaL_loadbuffer(L, code.data(), code.size(), chunk.c_str()) != 0 ||
        lua_pcall(L, 0, 0, 0) != 0) {
        const char* message = lua_tostring(L, -1);
        error = message ? message : "(not a string)";
    }
    lua_settop(L, top);
    return error;
}

// The value of the global `name` read as a number, boolean or string.
inline double Number(const char* name) {
    lua_getglobal(State(), name);
    const double value = lua_tonumber(State(), -1);
    lua_pop(State(), 1);
    return value;
}
inline bool Bool(const char* name) {
    lua_getglobal(State(), name);
    const bool value = lua_toboolean(State(), -1) != 0;
    lua_pop(State(), 1);
    return value;
}

inline std::string Text(const char* name) {
    lua_getglobal(State(), name);
    const char* text = lua_tostring(State(), -1);
    const std::string value = text != nullptr ? text : "";
    lua_pop(State(), 1);
    return value;
}

// Defines the script function note(...), which records its arguments as one
// line; Notes() reads the lines back, one a line. For tests that follow what
// handlers were called, in which order, with what.
inline std::string StartNotes() {
    return RunLua(
        "notes = {}\n"
        "function note(...)\n"
        "  local parts = {}\n"
        "  for i = 1, select('#', ...) do parts[i] = tostring(select(i, ...)) end\n"
        "  notes[#notes + 1] = table.concat(parts, ' ')\n"
        "end");
}
inline std::string Notes() {
    const std::string error = RunLua("notes_text = table.concat(notes, '\\n')");
    return error.empty() ? Text("notes_text") : error;
}

// The live widget held by the global `name`, or null.
inline UIWidget* Widget(const char* name) {
    lua_getglobal(State(), name);
    UIWidget* widget = ToScriptWidget(State(), -1);
    lua_pop(State(), 1);
    return widget;
}

// The messages told through util::ReportOnce while alive.
using Messages = MessageCapture;

// While alive, notes every widget the seven widget functions return; at the
// end deletes those still alive without a parent, which nothing else owns.
class MadeWidgets {
public:
    MadeWidgets() {
        RunLua(R"(
            __made = {}
            __originals = {}
            for _, name in ipairs{"Button", "Label", "Line", "Panel", "Progressbar",
                                  "Widget", "Window"} do
                local original = _G[name]
                __originals[name] = original
                _G[name] = function(...)
                    local widget = original(...)
                    __made[#__made + 1] = widget
                    return widget
                end
            end)");
    }
    ~MadeWidgets() {
        lua_State* L = State();
        lua_getglobal(L, "__made");
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            UIWidget* widget = ToScriptWidget(L, -1);
            lua_pop(L, 1);
            if (widget != nullptr && widget->GetParent() == nullptr) {
                delete widget;
            }
        }
        lua_pop(L, 1);
        RunLua(R"(
            for name, original in pairs(__originals) do _G[name] = original end
            __made, __originals = nil, nil)");
    }
    MadeWidgets(const MadeWidgets&) = delete;
    MadeWidgets& operator=(const MadeWidgets&) = delete;
};

}  // namespace scripttest

#endif  // ZARVOK_TESTS_ENGINE_SCRIPT_WIDGET_TEST_SUPPORT_H
