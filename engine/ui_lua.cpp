#include "engine/ui_lua.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <vector>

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
#include "util/lua_base.h"
#include "util/lua_table.h"
#include "util/nearest_name.h"
#include "util/number_cast.h"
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
        util::ReportOnce(std::string("reading the widget field \"") + key +
                         "\" failed: " + (message ? message : "(error object is not a string)"));
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

// What the value of a widget key must be.
enum class KeyValue {
    String,   // a string, or a number in its string form
    Number,   // a number, or a string that reads as one
    Boolean,  // a boolean, or a number (true when not 0)
    Table,
    Any,  // read by its own code, which tells its own mistakes
};

struct KeyRule {
    const char* key;
    KeyValue value;
    const char* fallback;  // what a value of another kind amounts to
};

// Every key a widget table may hold, with the value it takes. Which kind reads
// which key is listed beside each creation function below.
const KeyRule kKeyRules[] = {
    {"name", KeyValue::String, "the name stays empty"},
    {"left", KeyValue::Number, "it reads as 0"},
    {"top", KeyValue::Number, "it reads as 0"},
    {"width", KeyValue::Number, "it reads as 0"},
    {"height", KeyValue::Number, "it reads as 0"},
    {"tooltipStringKey", KeyValue::String, "no tooltip"},
    {"tooltipTopleft", KeyValue::Table, "ignored"},
    {"useRelativeTooltipTopleft", KeyValue::Boolean, "it reads as false"},
    {"normalAnim", KeyValue::String, "no look"},
    {"hoveredAnim", KeyValue::String, "no look"},
    {"pressedAnim", KeyValue::String, "no look"},
    {"disabledAnim", KeyValue::String, "no look"},
    {"bottomAnim", KeyValue::String, "no look"},
    {"midAnim", KeyValue::String, "no look"},
    {"topAnim", KeyValue::String, "no look"},
    {"textUserData", KeyValue::String, "no user text"},
    {"pressedSoundKey", KeyValue::String, "no press sound"},
    {"hoveredStyle", KeyValue::Number, "it reads as 0"},
    {"stringKey", KeyValue::String, "no text"},
    {"color", KeyValue::Table, "ignored"},
    {"closeBtn", KeyValue::Table, "ignored"},
    {"alpha", KeyValue::Number, "it reads as 0 (invisible)"},
    {"onClick", KeyValue::Any, ""},
};

const KeyRule* FindKeyRule(const std::string& key) {
    for (const KeyRule& rule : kKeyRules) {
        if (key == rule.key) {
            return &rule;
        }
    }
    return nullptr;
}

const char* KeyValueName(KeyValue value) {
    switch (value) {
        case KeyValue::String:
            return "a string";
        case KeyValue::Number:
            return "a number";
        case KeyValue::Boolean:
            return "a boolean";
        case KeyValue::Table:
            return "a table";
        case KeyValue::Any:
            break;
    }
    return "a value";
}

// Whether the value at `index` reads as `value` (as the field readers take it).
bool HoldsKind(lua_State* L, int index, KeyValue value) {
    switch (value) {
        case KeyValue::String:
            return lua_isstring(L, index) != 0;
        case KeyValue::Number:
            return lua_isnumber(L, index) != 0;
        case KeyValue::Boolean:
            return lua_type(L, index) == LUA_TBOOLEAN || lua_isnumber(L, index) != 0;
        case KeyValue::Table:
            return lua_istable(L, index);
        case KeyValue::Any:
            break;
    }
    return true;
}

// "string \"abc\"", "table", "a widget": the value at `index`, for messages.
// Reads without converting anything.
std::string DescribeValue(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TLIGHTUSERDATA) {
        return "a widget";
    }
    std::string text = luaL_typename(L, index);
    if (lua_type(L, index) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* bytes = lua_tolstring(L, index, &length);
        constexpr std::size_t kShown = 24;
        text += " \"" + std::string(bytes, std::min(length, kShown)) +
                (length > kShown ? "...\"" : "\"");
    }
    return text;
}

// Tells that `key` holds a value of the wrong kind (the value at `index`).
void TellWrongKind(lua_State* L, const KeyRule& rule, int index) {
    util::ReportOnce(std::string("\"") + rule.key + "\" must be " + KeyValueName(rule.value) +
                     ", got " + DescribeValue(L, index) + "; " + rule.fallback);
}

// Pushes the value of `key` when it is a table and returns true. A value of
// another kind is told, and nothing is pushed.
bool PushTableField(lua_State* L, const char* key) {
    PushField(L, key);
    if (lua_istable(L, -1)) {
        return true;
    }
    if (!lua_isnil(L, -1)) {
        TellWrongKind(L, *FindKeyRule(key), lua_gettop(L));
    }
    lua_pop(L, 1);
    return false;
}

// Checks a colour or point table (at `index`, the value of `key`): entries 1
// to `count` and those named in `names` must be numbers (anything else reads
// as 0); other entries are not read.
void CheckNumberEntries(lua_State* L, int index, const char* key, int count,
                        const std::vector<std::string>& names) {
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        const int value = lua_gettop(L);
        std::string entry;
        bool known = false;
        if (lua_type(L, value - 1) == LUA_TNUMBER) {
            const lua_Number number = lua_tonumber(L, value - 1);
            const int position = util::RoundToInt(number);
            entry = "[" + std::to_string(position) + "]";
            known = position == number && position >= 1 && position <= count;
        } else if (lua_type(L, value - 1) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* bytes = lua_tolstring(L, value - 1, &length);
            entry.assign(bytes, length);
            known = std::find(names.begin(), names.end(), entry) != names.end();
            if (!known) {
                const std::string nearest = util::NearestName(entry, names);
                entry = "\"" + entry + "\"" +
                        (nearest.empty() ? "" : " (did you mean " + nearest + "?)");
            } else {
                entry = "\"" + entry + "\"";
            }
        } else {
            entry = std::string("under a ") + luaL_typename(L, value - 1) + " key";
        }
        if (!known) {
            util::ReportOnce(std::string("\"") + key + "\" has no entry " + entry +
                             "; it is ignored");
        } else if (!lua_isnumber(L, value)) {
            util::ReportOnce(std::string("\"") + key + "\" entry " + entry +
                             " must be a number, got " + DescribeValue(L, value) +
                             "; it reads as 0");
        }
        lua_pop(L, 1);
    }
}

// Whether a kind adopts the widgets among its table's values.
enum class Children { Adopted, NotAdopted };

// Checks the entries of the widget table at the top of the stack against the
// keys `keys` its kind (`what`, as in "a Label") reads, and tells each one
// that will not do what it looks like: an unknown key (with the nearest
// known key, when one is close), a key this kind does not read, a value of
// the wrong kind, a value that is neither a key's nor a child. Reads raw
// entries (keys a metatable supplies are not listed) and changes nothing.
void CheckKeys(lua_State* L, const char* what, const std::vector<std::string>& keys,
               Children children) {
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        const int value = lua_gettop(L);
        const bool widget = lua_type(L, value) == LUA_TLIGHTUSERDATA;
        if (lua_type(L, value - 1) != LUA_TSTRING) {
            if (!widget) {
                const std::string where =
                    lua_type(L, value - 1) == LUA_TNUMBER
                        ? "[" + std::to_string(util::RoundToInt(lua_tonumber(L, value - 1))) + "]"
                        : std::string("under a ") + luaL_typename(L, value - 1) + " key";
                util::ReportOnce("the entry " + where + " is " + DescribeValue(L, value) +
                                 ", neither a key's value nor a widget; ignored");
            } else if (children == Children::NotAdopted) {
                util::ReportOnce(std::string(what) +
                                 " adopts no children; a widget in its table "
                                 "stays unattached");
            }
            lua_pop(L, 1);
            continue;
        }
        std::size_t length = 0;
        const char* bytes = lua_tolstring(L, value - 1, &length);
        const std::string key(bytes, length);
        const bool reads = std::find(keys.begin(), keys.end(), key) != keys.end();
        const KeyRule* rule = FindKeyRule(key);
        if (reads && rule != nullptr) {
            if (!HoldsKind(L, value, rule->value)) {
                TellWrongKind(L, *rule, value);
            } else if (key == "color") {
                CheckNumberEntries(L, value, "color", 4, {"r", "g", "b", "a"});
            } else if (key == "tooltipTopleft") {
                CheckNumberEntries(L, value, "tooltipTopleft", 2, {});
            }
        } else if (widget) {
            if (children == Children::NotAdopted) {
                util::ReportOnce(std::string(what) + " adopts no children; the widget under \"" +
                                 key + "\" stays unattached");
            }
        } else if (rule != nullptr) {
            util::ReportOnce("the key \"" + key + "\" is not read by " + what + "; ignored");
        } else {
            const std::string nearest = util::NearestName(key, keys);
            util::ReportOnce("unknown key \"" + key + "\" ignored" +
                             (nearest.empty() ? "" : "; did you mean " + nearest + "?"));
        }
        lua_pop(L, 1);
    }
}

// Serves one widget function call: messages told meanwhile (by the readers
// and the managers they reach) name the script position and the function,
// and the table's keys are checked on the way in.
class WidgetCall {
public:
    WidgetCall(lua_State* L, const char* function, const char* what,
               const std::vector<std::string>& keys, Children children)
        : call_(L, function) {
        CheckKeys(L, what, keys, children);
    }

private:
    util::ScriptCall call_;
};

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
        widget->SetPosition(sf::Vector2f(util::ToCoordinate(util::GetNumberField(L, "left")),
                                         util::ToCoordinate(util::GetNumberField(L, "top"))));
    }
    if (util::HasField(L, "width") && util::HasField(L, "height")) {
        widget->SetSize(sf::Vector2f(util::ToCoordinate(util::GetNumberField(L, "width")),
                                     util::ToCoordinate(util::GetNumberField(L, "height"))));
    }
}

void ReadTooltip(lua_State* L, UIWidget* widget) {
    const std::string key = util::GetStringField(L, "tooltipStringKey");
    if (!key.empty()) {
        widget->SetTooltip(StringManager::GetInstance().GetString(key));
    }
    if (PushTableField(L, "tooltipTopleft")) {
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
// value is told and ignored. A line has no mouse events, so its function
// would never run: that is told too.
void ReadOnClick(lua_State* L, UIWidget* widget, bool clickable = true) {
    PushField(L, "onClick");
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    if (!lua_isfunction(L, -1)) {
        const std::string got = DescribeValue(L, -1);
        lua_pop(L, 1);
        util::ReportOnce("\"onClick\" must be a function, got " + got + "; ignored");
        return;
    }
    if (!clickable) {
        lua_pop(L, 1);
        util::ReportOnce("a line receives no clicks; its \"onClick\" is never called");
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
// widget being made. Anything but a live script widget is told and left
// untouched; so is a widget that has a parent already (AddChild itself
// refuses it, with its assertion).
void Adopt(UIWidget* adopter, void* pointer, int levelsAbove) {
    if (!IsLiveWidget(pointer)) {
        util::ReportOnce(
            "a light user data value that is not a widget made by the widget functions is "
            "ignored");
        return;
    }
    UIWidget* child = static_cast<UIWidget*>(pointer);
    if (!ZV_ASSERT(HeightOf(child) + 1 + levelsAbove <= kMaxScriptTreeDepth)) {
        util::ReportOnce("widgets nested deeper than " + std::to_string(kMaxScriptTreeDepth) +
                         " levels; child ignored");
        return;
    }
    if (child->GetParent() != nullptr) {
        util::ReportOnce("the widget \"" + child->GetName() +
                         "\" belongs to another widget already; it stays there and is not "
                         "adopted here");
    }
    adopter->AddChild(child, child->GetName());
}

void ReadChildren(lua_State* L, UIWidget* adopter, int levelsAbove = 0) {
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
            Adopt(adopter, lua_touserdata(L, -1), levelsAbove);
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

// The keys every kind with a place on the screen reads (name, rectangle,
// tooltip, text user data, alpha, click handler), followed by its own.
std::vector<std::string> PlacedKindKeys(std::initializer_list<const char*> own) {
    std::vector<std::string> keys = {"name",
                                     "left",
                                     "top",
                                     "width",
                                     "height",
                                     "tooltipStringKey",
                                     "tooltipTopleft",
                                     "useRelativeTooltipTopleft",
                                     "textUserData",
                                     "alpha",
                                     "onClick"};
    keys.insert(keys.end(), own.begin(), own.end());
    return keys;
}

// The keys a window's "closeBtn" table may hold.
const std::vector<std::string> kCloseButtonKeys = {
    "name",       "left",        "top",         "width",        "height",
    "normalAnim", "hoveredAnim", "pressedAnim", "disabledAnim",
};

// The close button's own table: name, rectangle, the four looks and children.
// Its child name in the window stays "_closeButton".
void ReadCloseButton(lua_State* L, UIButton* button) {
    const util::ScriptCall call(L, "Window: closeBtn");
    CheckKeys(L, "a close button", kCloseButtonKeys, Children::Adopted);
    ReadName(L, button);
    ReadRect(L, button);
    ReadButtonLooks(L, button);
    ReadChildren(L, button, 1);
}

void ReadLabelExtras(lua_State* L, UILabel* label) {
    if (util::HasField(L, "hoveredStyle")) {
        label->SetHoveredStyle(TruncateToInt(util::GetNumberField(L, "hoveredStyle")));
    }
    const std::string key = util::GetStringField(L, "stringKey");
    if (!key.empty()) {
        label->SetText(StringManager::GetInstance().GetString(key));
    }
    if (PushTableField(L, "color")) {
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

// The keys a Widget table may hold, besides widgets as children.
const std::vector<std::string> kWidgetKeys = {
    "name",
    "textUserData",
    "alpha",
    "onClick",
};

int CreateWidget(lua_State* L) {
    const char* const function = "Widget";
    CheckWidgetTable(L, function);
    const WidgetCall call(L, function, "a plain Widget", kWidgetKeys, Children::Adopted);
    UIWidget* widget = new UIWidget();
    ReadName(L, widget);
    ReadTextUserData(L, widget);
    ReadChildren(L, widget);
    ReadOnClick(L, widget);
    ReadAlpha(L, widget);
    PushNewWidget(L, widget);
    return 1;
}

// The keys a Button table may hold, besides widgets as children.
const std::vector<std::string> kButtonKeys =
    PlacedKindKeys({"normalAnim", "hoveredAnim", "pressedAnim", "disabledAnim", "pressedSoundKey"});

int CreateButton(lua_State* L) {
    const char* const function = "Button";
    CheckWidgetTable(L, function);
    const WidgetCall call(L, function, "a Button", kButtonKeys, Children::Adopted);
    UIButton* button = new UIButton();
    ReadName(L, button);
    ReadRect(L, button);
    ReadTooltip(L, button);
    ReadButtonLooks(L, button);
    ReadTextUserData(L, button);
    ReadPressedSound(L, button);
    ReadChildren(L, button);
    ReadOnClick(L, button);
    ReadAlpha(L, button);
    PushNewWidget(L, button);
    return 1;
}

// The keys a Label table may hold, besides widgets as children.
const std::vector<std::string> kLabelKeys =
    PlacedKindKeys({"pressedSoundKey", "hoveredStyle", "stringKey", "color"});

int CreateLabel(lua_State* L) {
    const char* const function = "Label";
    CheckWidgetTable(L, function);
    const WidgetCall call(L, function, "a Label", kLabelKeys, Children::NotAdopted);
    UILabel* label = new UILabel();
    ReadName(L, label);
    ReadRect(L, label);
    ReadTooltip(L, label);
    ReadTextUserData(L, label);
    ReadPressedSound(L, label);
    ReadLabelExtras(L, label);
    ReadOnClick(L, label);
    ReadAlpha(L, label);
    PushNewWidget(L, label);
    return 1;
}

// The keys a Line table may hold, besides widgets as children.
const std::vector<std::string> kLineKeys = PlacedKindKeys({});

int CreateLine(lua_State* L) {
    const char* const function = "Line";
    CheckWidgetTable(L, function);
    const WidgetCall call(L, function, "a Line", kLineKeys, Children::NotAdopted);
    UILine* line = new UILine();
    ReadName(L, line);
    ReadRect(L, line);
    ReadTooltip(L, line);
    ReadTextUserData(L, line);
    ReadOnClick(L, line, false);
    ReadAlpha(L, line);
    PushNewWidget(L, line);
    return 1;
}

// The keys a Panel table may hold, besides widgets as children.
const std::vector<std::string> kPanelKeys = PlacedKindKeys({"normalAnim", "disabledAnim"});

int CreatePanel(lua_State* L) {
    const char* const function = "Panel";
    CheckWidgetTable(L, function);
    const WidgetCall call(L, function, "a Panel", kPanelKeys, Children::Adopted);
    UIPanel* panel = new UIPanel();
    ReadName(L, panel);
    ReadRect(L, panel);
    ReadTooltip(L, panel);
    ReadAnimation(L, panel, "_normal", "normalAnim");
    ReadAnimation(L, panel, "_disabled", "disabledAnim");
    ReadTextUserData(L, panel);
    ReadChildren(L, panel);
    ReadOnClick(L, panel);
    ReadAlpha(L, panel);
    PushNewWidget(L, panel);
    return 1;
}

// The keys a Progressbar table may hold, besides widgets as children.
const std::vector<std::string> kProgressbarKeys =
    PlacedKindKeys({"bottomAnim", "midAnim", "topAnim"});

int CreateProgressbar(lua_State* L) {
    const char* const function = "Progressbar";
    CheckWidgetTable(L, function);
    const WidgetCall call(L, function, "a Progressbar", kProgressbarKeys, Children::Adopted);
    UIProgressbar* bar = new UIProgressbar();
    ReadName(L, bar);
    ReadRect(L, bar);
    ReadTooltip(L, bar);
    ReadAnimation(L, bar, "_bottom", "bottomAnim");
    ReadAnimation(L, bar, "_mid", "midAnim");
    ReadAnimation(L, bar, "_top", "topAnim");
    ReadTextUserData(L, bar);
    ReadChildren(L, bar);
    ReadOnClick(L, bar);
    ReadAlpha(L, bar);
    PushNewWidget(L, bar);
    return 1;
}

// The keys a Window table may hold, besides widgets as children.
const std::vector<std::string> kWindowKeys =
    PlacedKindKeys({"normalAnim", "disabledAnim", "closeBtn"});

int CreateWindow(lua_State* L) {
    const char* const function = "Window";
    CheckWidgetTable(L, function);
    const WidgetCall call(L, function, "a Window", kWindowKeys, Children::Adopted);
    UIWindow* window = new UIWindow();
    ReadName(L, window);
    ReadRect(L, window);
    ReadTooltip(L, window);
    ReadAnimation(L, window, "_normal", "normalAnim");
    ReadAnimation(L, window, "_disabled", "disabledAnim");
    ReadTextUserData(L, window);
    ReadChildren(L, window);
    if (PushTableField(L, "closeBtn")) {
        ReadCloseButton(L, window->GetCloseButton());
        lua_pop(L, 1);
    }
    ReadOnClick(L, window);
    ReadAlpha(L, window);
    PushNewWidget(L, window);
    return 1;
}

void RegisterWidgetFunctions(lua_State* L) {
    UIWidget::SetDestroyHook(&ForgetWidget);
    lua_register(L, "Button", &CreateButton);
    lua_register(L, "Label", &CreateLabel);
    lua_register(L, "Line", &CreateLine);
    lua_register(L, "Panel", &CreatePanel);
    lua_register(L, "Progressbar", &CreateProgressbar);
    lua_register(L, "Widget", &CreateWidget);
    lua_register(L, "Window", &CreateWindow);
}
