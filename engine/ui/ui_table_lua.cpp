#include "engine/ui/ui_table_lua.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/resources/string_mgr.h"
#include "engine/script/util_lua.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_line.h"
#include "engine/ui/ui_lua.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_progressbar.h"
#include "engine/ui/ui_widget.h"
#include "util/lua_base.h"
#include "util/number_cast.h"
#include "util/report.h"

// Arguments that raise script errors are checked first, before any C++
// object with a destructor exists: the error leaves by longjmp.

namespace {

// The range of a progress bar's value for scripts: a percentage of its
// maximum, which scripts cannot change (100).
constexpr lua_Number kMinBarValue = 0.0;
constexpr lua_Number kMaxBarValue = 100.0;

int SetVisibleFromScript(lua_State* L, const char* function, bool visible) {
    UIWidget* widget = CheckScriptWidget(L, 1, function, 1);
    if (widget != nullptr) {
        widget->SetVisible(visible);
    }
    lua_pushboolean(L, widget != nullptr);
    return 1;
}

// UI.Show(widget) -> boolean
int Show(lua_State* L) {
    return SetVisibleFromScript(L, "UI.Show", true);
}

// UI.Hide(widget) -> boolean
int Hide(lua_State* L) {
    return SetVisibleFromScript(L, "UI.Hide", false);
}

// UI.IsVisible(widget) -> boolean
int IsVisible(lua_State* L) {
    UIWidget* widget = CheckScriptWidget(L, 1, "UI.IsVisible", 1);
    lua_pushboolean(L, widget != nullptr && widget->IsVisible());
    return 1;
}

// The label gets the text under `key` with its font, size and style, and
// keeps its own colour (alpha included). False for an unknown key.
bool SetLabelText(lua_State* L, UILabel* label, const char* key, std::size_t keyLength) {
    const std::string name(key, keyLength);
    StringManager& strings = StringManager::GetInstance();
    if (!strings.HasString(name)) {
        util::ReportOnce(L, "UI.SetText: unknown string key \"" + name + "\"; text unchanged");
        return false;
    }
    const sf::Color color = label->GetText().getFillColor();
    label->SetText(strings.GetString(name));
    label->GetText().setFillColor(color);
    return true;
}

// UI.SetText(label, key) -> boolean
int SetText(lua_State* L) {
    std::size_t keyLength = 0;
    const char* key = util::CheckStringArg(L, 2, "UI.SetText", "key", &keyLength);
    UIWidget* widget = CheckScriptWidget(L, 1, "UI.SetText", 1);
    if (widget == nullptr) {
        lua_pushboolean(L, 0);
        return 1;
    }
    auto* label = dynamic_cast<UILabel*>(widget);
    if (label == nullptr) {
        util::ReportOnce(L, "UI.SetText: argument 1 (label) must be a Label; text unchanged");
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_pushboolean(L, SetLabelText(L, label, key, keyLength));
    return 1;
}

// UI.GetSize(widget) -> width, height
int GetSize(lua_State* L) {
    UIWidget* widget = CheckScriptWidget(L, 1, "UI.GetSize", 1);
    if (widget == nullptr) {
        return 0;
    }
    lua_pushnumber(L, widget->GetWidth());
    lua_pushnumber(L, widget->GetHeight());
    return 2;
}

// UI.SetPosition(widget, left, top) -> boolean
int SetPosition(lua_State* L) {
    const lua_Number left = util::CheckNumberArg(L, 2, "UI.SetPosition", "left");
    const lua_Number top = util::CheckNumberArg(L, 3, "UI.SetPosition", "top");
    UIWidget* widget = CheckScriptWidget(L, 1, "UI.SetPosition", 1);
    if (widget != nullptr) {
        widget->SetPosition(sf::Vector2f(util::ToCoordinate(left), util::ToCoordinate(top)));
    }
    lua_pushboolean(L, widget != nullptr);
    return 1;
}

// The progress bar at argument 1, or null after telling why not (a value
// that is not a live widget is told by CheckScriptWidget).
UIProgressbar* ProgressbarAt(lua_State* L, const char* function) {
    UIWidget* widget = CheckScriptWidget(L, 1, function, 1);
    if (widget == nullptr) {
        return nullptr;
    }
    auto* bar = dynamic_cast<UIProgressbar*>(widget);
    if (bar == nullptr) {
        util::ReportOnce(L, std::string(function) + ": argument 1 (bar) must be a Progressbar");
    }
    return bar;
}

// Tells of a value SetValue cannot take as given, in a fixed buffer.
void ReportBarValue(lua_State* L, lua_Number asked, float used) {
    char line[160];
    if (std::isnan(asked)) {
        std::snprintf(line, sizeof line, "UI.SetValue: value is not a number (NaN); unchanged");
    } else {
        std::snprintf(line, sizeof line, "UI.SetValue: value %.14g is outside 0 to 100; %g is used",
                      asked, static_cast<double>(used));
    }
    util::ReportOnce(L, line);
}

// UI.SetValue(bar, value) -> the value now in effect, or false
int SetValue(lua_State* L) {
    const lua_Number asked = util::CheckNumberArg(L, 2, "UI.SetValue", "value");
    UIProgressbar* bar = ProgressbarAt(L, "UI.SetValue");
    if (bar == nullptr) {
        lua_pushboolean(L, 0);
        return 1;
    }
    if (!std::isnan(asked)) {
        bar->SetValue(static_cast<float>(std::fmin(std::fmax(asked, kMinBarValue), kMaxBarValue)));
    }
    if (!(asked >= kMinBarValue && asked <= kMaxBarValue)) {
        ReportBarValue(L, asked, bar->GetValue());
    }
    lua_pushnumber(L, bar->GetValue());
    return 1;
}

// UI.GetValue(bar) -> number, or nil
int GetValue(lua_State* L) {
    UIProgressbar* bar = ProgressbarAt(L, "UI.GetValue");
    if (bar == nullptr) {
        lua_pushnil(L);
    } else {
        lua_pushnumber(L, bar->GetValue());
    }
    return 1;
}

// UI.SetSize(widget, width, height) -> boolean
// A Label takes the size of its text, so it is refused; so is a size that is
// negative or not a finite number.
int SetSize(lua_State* L) {
    const lua_Number width = util::CheckNumberArg(L, 2, "UI.SetSize", "width");
    const lua_Number height = util::CheckNumberArg(L, 3, "UI.SetSize", "height");
    UIWidget* widget = CheckScriptWidget(L, 1, "UI.SetSize", 1);
    if (widget == nullptr) {
        lua_pushboolean(L, 0);
        return 1;
    }
    if (dynamic_cast<UILabel*>(widget) != nullptr) {
        util::ReportOnce(L,
                         "UI.SetSize: a Label takes the size of its text; use its \"size\" or "
                         "UI.SetCaption; size unchanged");
        lua_pushboolean(L, 0);
        return 1;
    }
    if (!(width >= 0.0 && height >= 0.0 && std::isfinite(width) && std::isfinite(height))) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "UI.SetSize: width %.14g and height %.14g must be finite and not negative; "
                      "size unchanged",
                      width, height);
        util::ReportOnce(L, line);
        lua_pushboolean(L, 0);
        return 1;
    }
    widget->SetSize(sf::Vector2f(util::ToCoordinate(width), util::ToCoordinate(height)));
    lua_pushboolean(L, 1);
    return 1;
}

// UI.SetColor(widget, {r, g, b, a}) -> boolean
// A label's text, a line, a panel's (or window's) fill, a progress bar's
// fill. The table is read as the widget keys "color" and "fillColor" are:
// components left out keep the colour's. While the widget's opacity is below
// 255 (UI.SetAlpha or "alpha"), a label's text and a line keep that opacity,
// as they do when built with both; a fill's alpha is multiplied by it.
int SetColor(lua_State* L) {
    if (!lua_istable(L, 2)) {
        util::ArgError(L, 2, "UI.SetColor", "color", "a table {r, g, b, a}");
    }
    UIWidget* widget = CheckScriptWidget(L, 1, "UI.SetColor", 1);
    if (widget == nullptr) {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_settop(L, 2);
    const float alpha = widget->GetAlpha();
    if (auto* label = dynamic_cast<UILabel*>(widget)) {
        sf::Color color = label->GetText().getFillColor();
        ReadColor(L, color);
        label->SetColor(color);
    } else if (auto* line = dynamic_cast<UILine*>(widget)) {
        sf::Color color = line->GetColor();
        ReadColor(L, color);
        line->SetColor(color);
    } else if (auto* panel = dynamic_cast<UIPanel*>(widget)) {
        sf::Color color = panel->HasFill() ? panel->GetFillColor() : sf::Color(0, 0, 0, 255);
        ReadColor(L, color);
        panel->SetFillColor(color);
    } else if (auto* bar = dynamic_cast<UIProgressbar*>(widget)) {
        sf::Color color(255, 255, 255, 255);
        ReadColor(L, color);
        bar->SetFillColor(color);
    } else {
        util::ReportOnce(L,
                         "UI.SetColor: argument 1 (widget) must be a Label, Line, Panel, Window "
                         "or Progressbar; colour unchanged");
        lua_pushboolean(L, 0);
        return 1;
    }
    if (alpha < 255.0f) {
        widget->SetAlpha(alpha);
    }
    lua_pushboolean(L, 1);
    return 1;
}

// UI.SetAlpha(widget, alpha) -> boolean
// The opacity of the widget and everything in it, 0 (unseen) to 255.
int SetAlpha(lua_State* L) {
    const lua_Number alpha = util::CheckNumberArg(L, 2, "UI.SetAlpha", "alpha");
    UIWidget* widget = CheckScriptWidget(L, 1, "UI.SetAlpha", 1);
    if (widget == nullptr) {
        lua_pushboolean(L, 0);
        return 1;
    }
    if (!(alpha >= 0.0 && alpha <= 255.0)) {
        char line[160];
        if (std::isnan(alpha)) {
            std::snprintf(line, sizeof line,
                          "UI.SetAlpha: alpha is not a number (NaN); opacity unchanged");
        } else {
            std::snprintf(line, sizeof line,
                          "UI.SetAlpha: alpha %.14g is outside 0 to 255; opacity unchanged", alpha);
        }
        util::ReportOnce(L, line);
        lua_pushboolean(L, 0);
        return 1;
    }
    widget->SetAlpha(static_cast<float>(alpha));
    lua_pushboolean(L, 1);
    return 1;
}

}  // namespace

const luaL_Reg kUILib[] = {
    {"Show", Show},         {"Hide", Hide},         {"IsVisible", IsVisible},
    {"SetText", SetText},   {"GetSize", GetSize},   {"SetPosition", SetPosition},
    {"SetValue", SetValue}, {"GetValue", GetValue}, {"SetSize", SetSize},
    {"SetColor", SetColor}, {"SetAlpha", SetAlpha}, {nullptr, nullptr},
};
