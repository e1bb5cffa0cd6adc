#include "engine/ui_lua.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

#include "engine/animation.h"
#include "engine/image_mgr.h"
#include "engine/script_callback.h"
#include "engine/script_mgr.h"
#include "engine/string_mgr.h"
#include "engine/ui_button.h"
#include "engine/ui_label.h"
#include "engine/ui_line.h"
#include "engine/ui_panel.h"
#include "engine/ui_progressbar.h"
#include "engine/ui_widget.h"
#include "engine/ui_window.h"
#include "engine/util_lua.h"
#include "util/assert.h"
#include "util/lua_table.h"
#include "util/report.h"

namespace {

// The widgets made by the script functions that still exist, each with the
// height of its tree (levels of widgets) when it was made. A widget leaves the
// registry as its destructor starts (UIWidget's destroy hook).
struct Registry {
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
    if (!gRegistryGone) {
        TheRegistry().heights.erase(widget);
    }
}

bool IsLiveWidget(const void* pointer) {
    if (gRegistryGone) {
        return false;
    }
    const auto& heights = TheRegistry().heights;
    return heights.find(static_cast<const UIWidget*>(pointer)) != heights.end();
}

// Levels of widgets in the tree under `widget`, itself included.
int HeightOf(const UIWidget* widget) {
    const auto& heights = TheRegistry().heights;
    const auto known = heights.find(widget);
    if (known != heights.end()) {
        return known->second;
    }
    int below = 0;
    for (const auto& child : widget->GetChildren()) {
        below = std::max(below, HeightOf(child.second));
    }
    return below + 1;
}

// Hands `widget` to the script: registers it and pushes it as light user data.
void PushNewWidget(lua_State* L, UIWidget* widget) {
    TheRegistry().heights[widget] = HeightOf(widget);
    lua_pushlightuserdata(L, widget);
}

// Runs `table[key]` (arguments 1 and 2) with metamethods, inside lua_pcall.
int GetFieldProtected(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

// Pushes the value of `key` in the table at the top of the stack. The lookup
// honours the table's metatable, as the field readers do, and a failing
// metamethod is reported and reads as nil.
void PushField(lua_State* L, const char* key) {
    const int table = lua_gettop(L);
    lua_pushcfunction(L, GetFieldProtected);
    lua_pushvalue(L, table);
    lua_pushstring(L, key);
    if (lua_pcall(L, 2, 1, 0) != 0) {
        const char* message = lua_tostring(L, -1);
        std::fprintf(stderr, "zarvok: reading the widget field \"%s\" failed: %s\n", key,
                     message ? message : "(error object is not a string)");
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

// Pushes the value of `key` when it is a table and returns true. A value of
// another kind is reported, and nothing is pushed.
bool PushTableField(lua_State* L, const char* function, const char* key) {
    PushField(L, key);
    if (lua_istable(L, -1)) {
        return true;
    }
    if (!lua_isnil(L, -1)) {
        std::fprintf(stderr, "zarvok: %s: \"%s\" must be a table, got %s; ignored\n", function, key,
                     luaL_typename(L, -1));
    }
    lua_pop(L, 1);
    return false;
}

// A script number truncated towards zero; values beyond the int range
// saturate, and NaN gives 0.
int TruncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double low = static_cast<double>(std::numeric_limits<int>::min());
    const double high = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<int>(std::clamp(std::trunc(value), low, high));
}

// The readers below work on the widget table at the top of the stack and
// leave the stack as they found it.

void ReadName(lua_State* L, UIWidget* widget) {
    widget->SetName(util::GetStringField(L, "name"));
}

void ReadRect(lua_State* L, UIWidget* widget) {
    if (util::HasField(L, "top") && util::HasField(L, "left")) {
        widget->SetPosition(sf::Vector2f(static_cast<float>(util::GetNumberField(L, "left")),
                                         static_cast<float>(util::GetNumberField(L, "top"))));
    }
    if (util::HasField(L, "width") && util::HasField(L, "height")) {
        widget->SetSize(sf::Vector2f(static_cast<float>(util::GetNumberField(L, "width")),
                                     static_cast<float>(util::GetNumberField(L, "height"))));
    }
}

void ReadTooltip(lua_State* L, const char* function, UIWidget* widget) {
    const std::string key = util::GetStringField(L, "tooltipStringKey");
    if (!key.empty()) {
        widget->SetTooltip(StringManager::GetInstance().GetString(key));
    }
    if (PushTableField(L, function, "tooltipTopleft")) {
        sf::Vector2f point(0.0f, 0.0f);
        ReadVector2f(L, point);
        widget->SetTooltipTopleft(point);
        lua_pop(L, 1);
    }
    if (util::HasField(L, "useRelativeTooltipTopleft")) {
        widget->SetUseRelativeTooltipTopleft(util::GetBoolField(L, "useRelativeTooltipTopleft"));
    }
}

void ReadAnimation(lua_State* L, UIWidget* widget, const char* look, const char* key) {
    const std::string image = util::GetStringField(L, key);
    if (image.empty()) {
        return;
    }
    Animation animation;
    SetImageWithSubRect(animation, ImageManager::GetInstance().GetImage(image), sf::IntRect());
    widget->AddAnimation(look, animation);
}

void ReadButtonLooks(lua_State* L, UIWidget* widget) {
    ReadAnimation(L, widget, "_normal", "normalAnim");
    ReadAnimation(L, widget, "_hovered", "hoveredAnim");
    ReadAnimation(L, widget, "_pressed", "pressedAnim");
    ReadAnimation(L, widget, "_disabled", "disabledAnim");
}

void ReadTextUserData(lua_State* L, UIWidget* widget) {
    const std::string text = util::GetStringField(L, "textUserData");
    if (!text.empty()) {
        widget->SetTextUserData(text);
    }
}

void ReadPressedSound(lua_State* L, UIWidget* widget) {
    widget->SetPressedSoundKey(util::GetStringField(L, "pressedSoundKey"));
}

// "onClick": a function called with the widget when it is clicked. Another
// value is reported and ignored. A line has no mouse events, so its function
// would never run: that is reported too.
void ReadOnClick(lua_State* L, const char* function, UIWidget* widget, bool clickable = true) {
    PushField(L, "onClick");
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    if (!lua_isfunction(L, -1)) {
        const std::string type = luaL_typename(L, -1);
        lua_pop(L, 1);
        util::ReportOnce(L, std::string(function) + ": \"onClick\" must be a function, got " +
                                type + "; ignored");
        return;
    }
    if (!clickable) {
        lua_pop(L, 1);
        util::ReportOnce(L, std::string(function) +
                                ": a line receives no clicks; its \"onClick\" is never called");
        return;
    }
    ScriptCallback* callback = ScriptCallback::Make(L, -1, "onClick");
    lua_pop(L, 1);
    if (callback == nullptr) {
        return;
    }
    // The widget owns the list, and the list the callback.
    auto* clicks = new WidgetDelegateList();
    clicks->Add(callback);
    widget->SetClickDelegates(clicks);
}

// Adopts `pointer` into `adopter`, which sits `levelsAbove` levels below the
// widget being made. Anything but a live script widget is reported and left
// untouched; AddChild itself refuses a widget that already has a parent.
void Adopt(const char* function, UIWidget* adopter, void* pointer, int levelsAbove) {
    if (!ZV_ASSERT(IsLiveWidget(pointer))) {
        std::fprintf(stderr,
                     "zarvok: %s: a light user data value that is not a widget made by the "
                     "widget functions is ignored\n",
                     function);
        return;
    }
    UIWidget* child = static_cast<UIWidget*>(pointer);
    if (!ZV_ASSERT(HeightOf(child) + 1 + levelsAbove <= kMaxScriptTreeDepth)) {
        std::fprintf(stderr, "zarvok: %s: widgets nested deeper than %d levels; child ignored\n",
                     function, kMaxScriptTreeDepth);
        return;
    }
    adopter->AddChild(child, child->GetName());
}

void ReadChildren(lua_State* L, const char* function, UIWidget* adopter, int levelsAbove = 0) {
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
            Adopt(function, adopter, lua_touserdata(L, -1), levelsAbove);
        }
        lua_pop(L, 1);
    }
}

void ReadAlpha(lua_State* L, UIWidget* widget) {
    if (!ZV_ASSERT(widget)) {
        return;
    }
    if (util::HasField(L, "alpha")) {
        widget->SetAlpha(static_cast<float>(util::GetIntField(L, "alpha")));
    }
}

// The close button's own table: name, rectangle, the four looks and children.
// Its child name in the window stays "_closeButton".
void ReadCloseButton(lua_State* L, const char* function, UIButton* button) {
    ReadName(L, button);
    ReadRect(L, button);
    ReadButtonLooks(L, button);
    ReadChildren(L, function, button, 1);
}

void ReadLabelExtras(lua_State* L, const char* function, UILabel* label) {
    if (util::HasField(L, "hoveredStyle")) {
        label->SetHoveredStyle(TruncateToInt(util::GetNumberField(L, "hoveredStyle")));
    }
    const std::string key = util::GetStringField(L, "stringKey");
    if (!key.empty()) {
        label->SetText(StringManager::GetInstance().GetString(key));
    }
    if (PushTableField(L, function, "color")) {
        sf::Color color = label->GetText().getFillColor();
        ReadColor(L, color);
        label->GetText().setFillColor(color);
        lua_pop(L, 1);
    }
}

// Raises a script error unless the value at the top of the stack is a table.
// Runs before anything is allocated: the error leaves by longjmp.
// A call without arguments has an empty stack, where -1 names no value.
void CheckWidgetTable(lua_State* L, const char* function) {
    if (lua_gettop(L) == 0) {
        luaL_error(L, "%s: the argument must be a widget table, got no value", function);
    }
    if (!lua_istable(L, -1)) {
        luaL_error(L, "%s: the argument must be a widget table, got %s", function,
                   luaL_typename(L, -1));
    }
}

}  // namespace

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
    const std::string got =
        type == LUA_TLIGHTUSERDATA
            ? "a value that is no longer (or never was) such a widget"
            : std::string(type == LUA_TNONE ? "no value" : lua_typename(L, type));
    util::ReportOnce(L, std::string(function) + ": argument " + std::to_string(arg) +
                            " (widget) must be a widget made by the widget functions, got " + got);
    return nullptr;
}

// Each creation function allocates its widget with `new` and hands it to the
// script; the widget that later adopts it owns it.

int CreateWidget(lua_State* L) {
    const char* const function = "Widget";
    CheckWidgetTable(L, function);
    UIWidget* widget = new UIWidget();
    ReadName(L, widget);
    ReadTextUserData(L, widget);
    ReadChildren(L, function, widget);
    ReadOnClick(L, function, widget);
    ReadAlpha(L, widget);
    PushNewWidget(L, widget);
    return 1;
}

int CreateButton(lua_State* L) {
    const char* const function = "Button";
    CheckWidgetTable(L, function);
    UIButton* button = new UIButton();
    ReadName(L, button);
    ReadRect(L, button);
    ReadTooltip(L, function, button);
    ReadButtonLooks(L, button);
    ReadTextUserData(L, button);
    ReadPressedSound(L, button);
    ReadChildren(L, function, button);
    ReadOnClick(L, function, button);
    ReadAlpha(L, button);
    PushNewWidget(L, button);
    return 1;
}

int CreateLabel(lua_State* L) {
    const char* const function = "Label";
    CheckWidgetTable(L, function);
    UILabel* label = new UILabel();
    ReadName(L, label);
    ReadRect(L, label);
    ReadTooltip(L, function, label);
    ReadTextUserData(L, label);
    ReadPressedSound(L, label);
    ReadLabelExtras(L, function, label);
    ReadOnClick(L, function, label);
    ReadAlpha(L, label);
    PushNewWidget(L, label);
    return 1;
}

int CreateLine(lua_State* L) {
    const char* const function = "Line";
    CheckWidgetTable(L, function);
    UILine* line = new UILine();
    ReadName(L, line);
    ReadRect(L, line);
    ReadTooltip(L, function, line);
    ReadTextUserData(L, line);
    ReadOnClick(L, function, line, false);
    ReadAlpha(L, line);
    PushNewWidget(L, line);
    return 1;
}

int CreatePanel(lua_State* L) {
    const char* const function = "Panel";
    CheckWidgetTable(L, function);
    UIPanel* panel = new UIPanel();
    ReadName(L, panel);
    ReadRect(L, panel);
    ReadTooltip(L, function, panel);
    ReadAnimation(L, panel, "_normal", "normalAnim");
    ReadAnimation(L, panel, "_disabled", "disabledAnim");
    ReadTextUserData(L, panel);
    ReadChildren(L, function, panel);
    ReadOnClick(L, function, panel);
    ReadAlpha(L, panel);
    PushNewWidget(L, panel);
    return 1;
}

int CreateProgressbar(lua_State* L) {
    const char* const function = "Progressbar";
    CheckWidgetTable(L, function);
    UIProgressbar* bar = new UIProgressbar();
    ReadName(L, bar);
    ReadRect(L, bar);
    ReadTooltip(L, function, bar);
    ReadAnimation(L, bar, "_bottom", "bottomAnim");
    ReadAnimation(L, bar, "_mid", "midAnim");
    ReadAnimation(L, bar, "_top", "topAnim");
    ReadTextUserData(L, bar);
    ReadChildren(L, function, bar);
    ReadOnClick(L, function, bar);
    ReadAlpha(L, bar);
    PushNewWidget(L, bar);
    return 1;
}

int CreateWindow(lua_State* L) {
    const char* const function = "Window";
    CheckWidgetTable(L, function);
    UIWindow* window = new UIWindow();
    ReadName(L, window);
    ReadRect(L, window);
    ReadTooltip(L, function, window);
    ReadAnimation(L, window, "_normal", "normalAnim");
    ReadAnimation(L, window, "_disabled", "disabledAnim");
    ReadTextUserData(L, window);
    ReadChildren(L, function, window);
    if (PushTableField(L, function, "closeBtn")) {
        ReadCloseButton(L, function, window->GetCloseButton());
        lua_pop(L, 1);
    }
    ReadOnClick(L, function, window);
    ReadAlpha(L, window);
    PushNewWidget(L, window);
    return 1;
}

void RegisterWidgetFunctions() {
    UIWidget::SetDestroyHook(&ForgetWidget);
    ScriptManager& scripts = ScriptManager::GetInstance();
    scripts.RegisterFunction("Button", &CreateButton);
    scripts.RegisterFunction("Label", &CreateLabel);
    scripts.RegisterFunction("Line", &CreateLine);
    scripts.RegisterFunction("Panel", &CreatePanel);
    scripts.RegisterFunction("Progressbar", &CreateProgressbar);
    scripts.RegisterFunction("Widget", &CreateWidget);
    scripts.RegisterFunction("Window", &CreateWindow);
}
