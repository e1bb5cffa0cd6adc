/*
 * Keeps a map from each widget handed to scripts to its tree height. The map serves both as the
 * set of live handles and as a cache of heights. A destroy hook installed during static
 * initialisation erases each widget as it is destroyed, so any pointer found in the map still
 * exists. gRegistryGone stops calls made after the registry's destructor at exit from touching it.
 */
#include "engine/ui/ui_script_handles.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/ui/ui_widget.h"
#include "util/report.h"

namespace {

struct Registry {
    // Each height is stored when the widget is added and is not updated when its children change
    // later.
    std::map<const UIWidget*, int> heights;
    ~Registry();
};

// Set once the registry itself is gone at exit; widgets destroyed later
// have nothing to leave.
bool gRegistryGone = false;

Registry::~Registry() {
    gRegistryGone = true;
}

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void ForgetWidget(UIWidget* widget) {
    if (gRegistryGone) {
        return;
    }
    TheRegistry().heights.erase(widget);
}

// Installs the destroy hook as the program starts, before any widget exists.
const bool gHooked = (UIWidget::SetDestroyHook(&ForgetWidget), true);

}  // namespace

int ScriptTreeHeight(const UIWidget* widget) {
    const auto& heights = TheRegistry().heights;
    const auto known = heights.find(widget);
    // A registered widget gives its stored height, so the recursion stops at subtrees already made
    // by scripts. For example, a widget whose only child is stored with height 3 gets height 4.
    if (known != heights.end()) {
        return known->second;
    }
    int below = 0;
    for (const auto& child : widget->GetChildren()) {
        below = std::max(below, ScriptTreeHeight(child.second));
    }
    return below + 1;
}

void AddScriptWidget(UIWidget* widget) {
    TheRegistry().heights[widget] = ScriptTreeHeight(widget);
}

std::size_t CountScriptWidgets() {
    return gRegistryGone ? 0 : TheRegistry().heights.size();
}

bool IsLiveWidget(const void* pointer) {
    if (gRegistryGone) {
        return false;
    }
    const auto& heights = TheRegistry().heights;
    // Only the pointer value is looked up; the pointer is never dereferenced, so stale or foreign
    // pointers simply miss.
    return heights.find(static_cast<const UIWidget*>(pointer)) != heights.end();
}

UIWidget* ToScriptWidget(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TLIGHTUSERDATA) {
        return nullptr;
    }
    void* pointer = lua_touserdata(L, index);
    return IsLiveWidget(pointer) ? static_cast<UIWidget*>(pointer) : nullptr;
}

UIWidget* CheckScriptWidget(lua_State* L, int index, const char* function, int arg) {
    if (UIWidget* widget = ToScriptWidget(L, index)) {
        return widget;
    }
    const int type = lua_type(L, index);
    // A light user data that fails the check gets its own wording; any other value is named by its
    // Lua type, or "no value" for an absent argument.
    const std::string got =
        type == LUA_TLIGHTUSERDATA
            ? "a value that is no longer (or never was) such a widget"
            : std::string(type == LUA_TNONE ? "no value" : lua_typename(L, type));
    util::ReportOnce(L, std::string(function) + ": argument " + std::to_string(arg) +
                            " (widget) must be a widget made by the widget functions, got " + got);
    return nullptr;
}
