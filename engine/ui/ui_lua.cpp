#include "engine/ui/ui_lua.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/resources/animation.h"
#include "engine/resources/font_mgr.h"
#include "engine/resources/image_mgr.h"
#include "engine/resources/string_mgr.h"
#include "engine/script/script_callback.h"
#include "engine/script/table_reader.h"
#include "engine/script/util_lua.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_caption.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_line.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_progressbar.h"
#include "engine/ui/ui_script_handles.h"
#include "engine/ui/ui_widget.h"
#include "engine/ui/ui_widget_keys.h"
#include "engine/ui/ui_window.h"
#include "util/assert.h"
#include "util/lua_base.h"
#include "util/number_cast.h"
#include "util/report.h"

namespace {

// Pushes the value of `key` in the table at the top of the stack. The lookup
// honours the table's metatable, as the field readers do, and a failing
// metamethod is reported and reads as nil.
void PushField(lua_State* L, const char* key) {
    const std::string what = std::string("reading the widget field \"") + key + "\"";
    GetFieldProtected(L, lua_gettop(L), key, std::strlen(key), what.c_str());
}

// Pushes the value of `key` when it is a table and returns true. A value of
// another kind is told, and nothing is pushed.
bool PushTableField(lua_State* L, const char* key) {
    PushField(L, key);
    if (lua_istable(L, -1)) {
        return true;
    }
    if (!lua_isnil(L, -1)) {
        TellWrongKind(L, key, lua_gettop(L));
    }
    lua_pop(L, 1);
    return false;
}

// A look a kind reads: the widget's look name and the key of its image.
struct Look {
    const char* look;
    const char* key;
};

const std::vector<Look> kButtonLooks = {{"_normal", "normalAnim"},
                                        {"_hovered", "hoveredAnim"},
                                        {"_pressed", "pressedAnim"},
                                        {"_disabled", "disabledAnim"}};
const std::vector<Look> kPanelLooks = {{"_normal", "normalAnim"}, {"_disabled", "disabledAnim"}};
const std::vector<Look> kProgressbarLooks = {
    {"_bottom", "bottomAnim"}, {"_mid", "midAnim"}, {"_top", "topAnim"}};

// The readers below work on the widget table at the top of the stack and
// leave the stack as they found it.

void ReadName(lua_State* L, UIWidget* widget) {
    widget->SetName(GetStringField(L, "name"));
}

void ReadRect(lua_State* L, UIWidget* widget) {
    if (HasField(L, "top") && HasField(L, "left")) {
        widget->SetPosition(sf::Vector2f(util::ToCoordinate(GetNumberField(L, "left")),
                                         util::ToCoordinate(GetNumberField(L, "top"))));
    }
    if (HasField(L, "width") && HasField(L, "height")) {
        widget->SetSize(sf::Vector2f(util::ToCoordinate(GetNumberField(L, "width")),
                                     util::ToCoordinate(GetNumberField(L, "height"))));
    }
}

void ReadTooltip(lua_State* L, UIWidget* widget) {
    const std::string key = GetStringField(L, "tooltipStringKey");
    if (!key.empty()) {
        widget->SetTooltip(StringManager::GetInstance().GetString(key));
    }
    if (PushTableField(L, "tooltipTopleft")) {
        sf::Vector2f point(0.0f, 0.0f);
        ReadVector2f(L, point);
        widget->SetTooltipTopleft(point);
        lua_pop(L, 1);
    }
    if (HasField(L, "useRelativeTooltipTopleft")) {
        widget->SetUseRelativeTooltipTopleft(GetBoolField(L, "useRelativeTooltipTopleft"));
    }
}

void ReadAnimation(lua_State* L, UIWidget* widget, const char* look, const char* key) {
    const std::string image = GetStringField(L, key);
    if (image.empty()) {
        return;
    }
    Animation animation;
    animation.SetSheet(ImageManager::GetInstance().GetImage(image));
    widget->AddAnimation(look, animation);
}

void ReadTextUserData(lua_State* L, UIWidget* widget) {
    const std::string text = GetStringField(L, "textUserData");
    if (!text.empty()) {
        widget->SetTextUserData(text);
    }
}

void ReadPressedSound(lua_State* L, UIWidget* widget) {
    widget->SetPressedSoundKey(GetStringField(L, "pressedSoundKey"));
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

void ReadLooks(lua_State* L, UIWidget* widget, const std::vector<Look>& looks) {
    for (const Look& look : looks) {
        ReadAnimation(L, widget, look.look, look.key);
    }
}

// Adopts `pointer` into `adopter`, which sits `levelsAbove` levels below the
// widget being made. Anything but a live script widget is told and left
// untouched; so is a widget that has a parent already, or one that would
// nest the tree too deep. These are script mistakes: each is told, never
// asserted.
void Adopt(UIWidget* adopter, void* pointer, int levelsAbove) {
    if (!IsLiveWidget(pointer)) {
        util::ReportOnce(
            "a light user data value that is not a widget made by the widget functions is "
            "ignored");
        return;
    }
    UIWidget* child = static_cast<UIWidget*>(pointer);
    if (ScriptTreeHeight(child) + 1 + levelsAbove > kMaxScriptTreeDepth) {
        util::ReportOnce("widgets nested deeper than " + std::to_string(kMaxScriptTreeDepth) +
                         " levels; child ignored");
        return;
    }
    if (child->GetParent() != nullptr) {
        util::ReportOnce("the widget \"" + child->GetName() +
                         "\" belongs to another widget already; it stays there and is not "
                         "adopted here");
        return;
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
    if (HasField(L, "alpha")) {
        widget->SetAlpha(static_cast<float>(GetIntField(L, "alpha")));
    }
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
    CheckWidgetKeys(L, "a close button", kCloseButtonKeys, Children::Adopted);
    ReadName(L, button);
    ReadRect(L, button);
    ReadLooks(L, button, kButtonLooks);
    ReadChildren(L, button, 1);
}

// "text", "font" and "size": a literal caption (engine/ui/ui_caption.h),
// shown instead of a "stringKey" text. A font or size without a text changes
// the look of the text the label shows.
void ReadCaption(lua_State* L, UILabel* label) {
    const bool hasText = HasField(L, "text");
    const bool hasFont = HasField(L, "font");
    const bool hasSize = HasField(L, "size");
    CaptionLook look;
    if (hasFont) {
        look.font = &CaptionFont(GetStringField(L, "font"));
    }
    if (hasSize) {
        look.size = UsableCharacterSize(GetNumberField(L, "size"), "the caption");
    }
    if (hasText && HasField(L, "stringKey")) {
        util::ReportOnce(
            "a Label shows its \"text\" or the text of its \"stringKey\", not "
            "both; the \"text\" is shown");
    }
    if (hasText) {
        SetCaption(*label, GetStringField(L, "text"), look);
    } else if (hasFont || hasSize) {
        SetCaptionLook(*label, look);
    }
}

void ReadLabelExtras(lua_State* L, UIWidget* widget) {
    auto* label = static_cast<UILabel*>(widget);
    if (HasField(L, "hoveredStyle")) {
        label->SetHoveredStyle(util::TruncateToInt(GetNumberField(L, "hoveredStyle")));
    }
    const std::string key = GetStringField(L, "stringKey");
    if (!key.empty()) {
        label->SetText(StringManager::GetInstance().GetString(key));
    }
    ReadCaption(L, label);
    if (PushTableField(L, "color")) {
        sf::Color color = label->GetText().getFillColor();
        ReadColor(L, color);
        label->GetText().setFillColor(color);
        lua_pop(L, 1);
    }
}

// "color": the line's colour, black until given.
void ReadLineExtras(lua_State* L, UIWidget* widget) {
    auto* line = static_cast<UILine*>(widget);
    if (PushTableField(L, "color")) {
        sf::Color color = line->GetColor();
        ReadColor(L, color);
        line->SetColor(color);
        lua_pop(L, 1);
    }
}

// "fillColor": the rectangle a panel draws while it shows no look.
void ReadPanelFill(lua_State* L, UIWidget* widget) {
    if (PushTableField(L, "fillColor")) {
        sf::Color color(0, 0, 0, 255);
        ReadColor(L, color);
        static_cast<UIPanel*>(widget)->SetFillColor(color);
        lua_pop(L, 1);
    }
}

// "fillColor" and "backColor": the rectangles a bar draws without images.
void ReadProgressbarColors(lua_State* L, UIWidget* widget) {
    auto* bar = static_cast<UIProgressbar*>(widget);
    if (PushTableField(L, "backColor")) {
        sf::Color color(0, 0, 0, 255);
        ReadColor(L, color);
        bar->SetBackColor(color);
        lua_pop(L, 1);
    }
    if (PushTableField(L, "fillColor")) {
        sf::Color color(255, 255, 255, 255);
        ReadColor(L, color);
        bar->SetFillColor(color);
        lua_pop(L, 1);
    }
}

void ReadWindowExtras(lua_State* L, UIWidget* widget) {
    ReadPanelFill(L, widget);
    if (PushTableField(L, "closeBtn")) {
        ReadCloseButton(L, static_cast<UIWindow*>(widget)->GetCloseButton());
        lua_pop(L, 1);
    }
}

// The seven kinds the widget functions make. Every kind reads "name",
// "textUserData", "alpha" and "onClick"; a placed kind also reads the
// rectangle and the tooltip; then come its looks, the press sound, and what
// only it reads. The readers run in the order of this description.
struct Kind {
    const char* function;  // the script function, "Button"
    const char* what;      // for messages, "a Button"
    UIWidget* (*make)();
    bool placed;
    const std::vector<Look>* looks;
    bool pressedSound;
    Children children;
    std::vector<const char*> ownKeys;
    void (*readOwn)(lua_State*, UIWidget*);  // after the children
    bool clickable;                          // a line receives no clicks
    std::vector<std::string> keys;           // every key it reads, built from the above
};

template <typename T>
UIWidget* Make() {
    return new T();
}

const std::vector<Look> kNoLooks;

std::vector<Kind> BuildKinds() {
    std::vector<Kind> kinds = {
        {"Button",
         "a Button",
         Make<UIButton>,
         true,
         &kButtonLooks,
         true,
         Children::Adopted,
         {},
         nullptr,
         true,
         {}},
        {"Label",
         "a Label",
         Make<UILabel>,
         true,
         &kNoLooks,
         true,
         Children::NotAdopted,
         {"hoveredStyle", "stringKey", "text", "font", "size", "color"},
         ReadLabelExtras,
         true,
         {}},
        {"Line",
         "a Line",
         Make<UILine>,
         true,
         &kNoLooks,
         false,
         Children::NotAdopted,
         {"color"},
         ReadLineExtras,
         false,
         {}},
        {"Panel",
         "a Panel",
         Make<UIPanel>,
         true,
         &kPanelLooks,
         false,
         Children::Adopted,
         {"fillColor"},
         ReadPanelFill,
         true,
         {}},
        {"Progressbar",
         "a Progressbar",
         Make<UIProgressbar>,
         true,
         &kProgressbarLooks,
         false,
         Children::Adopted,
         {"fillColor", "backColor"},
         ReadProgressbarColors,
         true,
         {}},
        {"Widget",
         "a plain Widget",
         Make<UIWidget>,
         false,
         &kNoLooks,
         false,
         Children::Adopted,
         {},
         nullptr,
         true,
         {}},
        {"Window",
         "a Window",
         Make<UIWindow>,
         true,
         &kPanelLooks,
         false,
         Children::Adopted,
         {"fillColor", "closeBtn"},
         ReadWindowExtras,
         true,
         {}},
    };
    for (Kind& kind : kinds) {
        kind.keys = {"name"};
        if (kind.placed) {
            kind.keys.insert(kind.keys.end(), {"left", "top", "width", "height", "tooltipStringKey",
                                               "tooltipTopleft", "useRelativeTooltipTopleft"});
        }
        kind.keys.insert(kind.keys.end(), {"textUserData", "alpha", "onClick"});
        for (const Look& look : *kind.looks) {
            kind.keys.push_back(look.key);
        }
        if (kind.pressedSound) {
            kind.keys.push_back("pressedSoundKey");
        }
        kind.keys.insert(kind.keys.end(), kind.ownKeys.begin(), kind.ownKeys.end());
    }
    return kinds;
}

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = BuildKinds();
    return kinds;
}

// Raises a script error unless the value at the top of the stack is a table
// (the last argument: a function reads the table it is given last). Runs
// before anything is allocated: the error leaves by longjmp.
void CheckWidgetTable(lua_State* L, const char* function) {
    const int arg = std::max(lua_gettop(L), 1);
    if (!lua_istable(L, arg)) {
        util::ArgError(L, arg, function, "table", "a widget table");
    }
}

// What the constructor hands back through the protected call: plain data only.
struct Build {
    const Kind* kind;
    UIWidget* widget;  // owned here until the call succeeds
};

// Builds the widget the table (argument 1) describes, of kind `build->kind`.
// Runs in a protected call: the widget is stored in `build` as soon as it
// exists, so an error on the way cannot leak it.
int ConstructBody(lua_State* L, void* data) {
    Build* build = static_cast<Build*>(data);
    const Kind& kind = *build->kind;
    const util::ScriptCall call(L, kind.function);
    CheckWidgetKeys(L, kind.what, kind.keys, kind.children);
    // Owned by the widget that adopts it later.
    UIWidget* widget = kind.make();
    build->widget = widget;
    ReadName(L, widget);
    if (kind.placed) {
        ReadRect(L, widget);
        ReadTooltip(L, widget);
    }
    ReadLooks(L, widget, *kind.looks);
    ReadTextUserData(L, widget);
    if (kind.pressedSound) {
        ReadPressedSound(L, widget);
    }
    if (kind.children == Children::Adopted) {
        ReadChildren(L, widget);
    }
    if (kind.readOwn != nullptr) {
        kind.readOwn(L, widget);
    }
    ReadOnClick(L, widget, kind.clickable);
    ReadAlpha(L, widget);
    return 0;
}

// Frees a widget whose construction failed. The script widgets it adopted
// are let go first: the script still holds them, unattached as before.
void DiscardWidget(UIWidget* widget) {
    while (!widget->GetChildren().empty()) {
        widget->RemoveChild(widget->GetChildren().begin()->second);
    }
    delete widget;
}

// The native function of a kind. Holds nothing with a destructor: a script
// error raised here (a wrong argument, a failed construction passed on to the
// script) leaves by longjmp.
template <int kIndex>
int ConstructKind(lua_State* L) {
    const Kind& kind = Kinds()[kIndex];
    CheckWidgetTable(L, kind.function);
    lua_settop(L, std::max(lua_gettop(L), 1));
    if (CountScriptWidgets() >= kMaxScriptWidgets) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s: scripts may have at most %zu widgets at once; no widget made (a "
                      "widget goes with the tree it is attached to)",
                      kind.function, kMaxScriptWidgets);
        util::ReportOnce(L, line);
        lua_pushnil(L);
        return 1;
    }
    lua_pushvalue(L, -1);
    Build build{&kind, nullptr};
    if (util::ProtectedCall(L, ConstructBody, &build, 1, 0) != 0) {
        if (build.widget != nullptr) {
            DiscardWidget(build.widget);
        }
        return lua_error(L);
    }
    AddScriptWidget(build.widget);
    lua_pushlightuserdata(L, build.widget);
    return 1;
}
}  // namespace

const luaL_Reg kWidgetFunctions[] = {
    {"Button", ConstructKind<0>},      {"Label", ConstructKind<1>},
    {"Line", ConstructKind<2>},        {"Panel", ConstructKind<3>},
    {"Progressbar", ConstructKind<4>}, {"Widget", ConstructKind<5>},
    {"Window", ConstructKind<6>},      {nullptr, nullptr},
};
