#include "engine/ui/ui_widget_keys.h"

#include <algorithm>

#include "util/lua_base.h"
#include "util/nearest_name.h"
#include "util/report.h"

namespace {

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
// which key follows from the table of kinds in engine/ui_lua.cpp.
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
    {"text", KeyValue::String, "an empty text"},
    {"font", KeyValue::String, "the built-in font"},
    {"size", KeyValue::Number, "the default size"},
    {"color", KeyValue::Table, "ignored"},
    {"fillColor", KeyValue::Table, "ignored"},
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

void TellWrongKind(lua_State* L, const KeyRule& rule, int index) {
    util::ReportOnce(std::string("\"") + rule.key + "\" must be " + KeyValueName(rule.value) +
                     ", got " + DescribeValue(L, index) + "; " + rule.fallback);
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

}  // namespace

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

void TellWrongKind(lua_State* L, const char* key, int index) {
    const KeyRule* rule = FindKeyRule(key);
    if (rule != nullptr) {
        TellWrongKind(L, *rule, index);
    }
}

void CheckWidgetKeys(lua_State* L, const char* what, const std::vector<std::string>& keys,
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
            } else if (key == "color" || key == "fillColor") {
                CheckNumberEntries(L, value, rule->key, 4, {"r", "g", "b", "a"});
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
