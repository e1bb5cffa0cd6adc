/*
 * Checks a script's widget table against a fixed list of key rules and reports every entry that
 * the builder will not read as written. CheckWidgetKeys walks the table on top of the Lua stack
 * with lua_next. Each string key is matched against two lists: the caller's list of keys that its
 * widget kind reads, and the rule list, which gives each key's expected kind and what a wrong
 * value turns into. Colour and point tables get a second walk over their entries. A non-string key
 * holds either a widget, reported when the caller adopts no children, or a stray value, always
 * reported. DescribeValue and TellWrongKind build the wording the messages share.
 */
#include "engine/ui/ui_widget_keys.h"

#include <algorithm>

#include "engine/script/table_reader.h"
#include "util/lua_base.h"
#include "util/nearest_name.h"
#include "util/report.h"

namespace {

// Every key a widget table may hold, with the value it takes (a value that
// the field readers convert will do) and what a value of another kind amounts
// to. Which kind reads which key follows from the table of kinds in
// engine/ui/ui_lua.cpp.
const TableKey kWidgetKeys[] = {
    {"name", KeyKind::Text, false, "the name stays empty"},
    {"left", KeyKind::Number, false, "it reads as 0"},
    {"top", KeyKind::Number, false, "it reads as 0"},
    {"width", KeyKind::Number, false, "it reads as 0"},
    {"height", KeyKind::Number, false, "it reads as 0"},
    {"tooltipStringKey", KeyKind::Text, false, "no tooltip"},
    {"tooltipTopleft", KeyKind::Table, false, "ignored"},
    {"useRelativeTooltipTopleft", KeyKind::Boolean, false, "it reads as false"},
    {"normalAnim", KeyKind::Text, false, "no look"},
    {"hoveredAnim", KeyKind::Text, false, "no look"},
    {"pressedAnim", KeyKind::Text, false, "no look"},
    {"disabledAnim", KeyKind::Text, false, "no look"},
    {"bottomAnim", KeyKind::Text, false, "no look"},
    {"midAnim", KeyKind::Text, false, "no look"},
    {"topAnim", KeyKind::Text, false, "no look"},
    {"textUserData", KeyKind::Text, false, "no user text"},
    {"pressedSoundKey", KeyKind::Text, false, "no press sound"},
    {"hoveredStyle", KeyKind::Number, false, "it reads as 0"},
    {"stringKey", KeyKind::Text, false, "no text"},
    {"text", KeyKind::Text, false, "an empty text"},
    {"font", KeyKind::Text, false, "the built-in font"},
    {"size", KeyKind::Number, false, "the default size"},
    {"color", KeyKind::Table, false, "ignored"},
    {"fillColor", KeyKind::Table, false, "ignored"},
    {"backColor", KeyKind::Table, false, "ignored"},
    {"closeBtn", KeyKind::Table, false, "ignored"},
    {"alpha", KeyKind::Number, false, "it reads as 0 (invisible)"},
    {"onClick", KeyKind::Any, false, ""},
};
// The element count comes from the array's size, so adding a rule needs no other change.
constexpr int kWidgetKeyCount = sizeof kWidgetKeys / sizeof kWidgetKeys[0];

// A key holding a NUL byte is none of them.
const TableKey* FindKeyRule(const std::string& key) {
    // FindTableKey receives c_str, which stops at the first NUL; rejecting such keys first keeps a
    // key like "name" followed by a NUL and more bytes from matching "name".
    if (key.find('\0') != std::string::npos) {
        return nullptr;
    }
    return FindTableKey(kWidgetKeys, kWidgetKeyCount, key.c_str());
}

void TellWrongKind(lua_State* L, const TableKey& rule, int index) {
    // The message names the key, the kind it expects, a short description of the value it got, and
    // the rule's fallback.
    util::ReportOnce(std::string("\"") + rule.name + "\" must be " + KeyKindName(rule.kind) +
                     ", got " + DescribeValue(L, index) + "; " + rule.fallback);
}

// Checks a colour or point table (at `index`, the value of `key`): entries 1
// to `count` and those named in `names` must be numbers (anything else reads
// as 0); other entries are not read.
void CheckNumberEntries(lua_State* L, int index, const char* key, int count,
                        const std::vector<std::string>& names) {
    // The nil starts lua_next. Each turn leaves the key at value - 1 and the value on top; popping
    // only the value keeps the key for the next call.
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        const int value = lua_gettop(L);
        std::string entry;
        bool known = false;
        if (lua_type(L, value - 1) == LUA_TNUMBER) {
            const lua_Number number = lua_tonumber(L, value - 1);
            // 2.0 rounds to 2 and equals it, so it is entry [2] when count is at least 2. A
            // non-integer such as 2.5 never equals its rounding, so it counts as unknown and is
            // shown under the rounded index.
            const int position = util::RoundToInt(number);
            entry = "[" + std::to_string(position) + "]";
            known = position == number && position >= 1 && position <= count;
        } else if (lua_type(L, value - 1) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* bytes = lua_tolstring(L, value - 1, &length);
            entry.assign(bytes, length);
            // Names must match exactly; an unknown name gets the nearest known one as a suggestion
            // when NearestName finds one.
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
    // Light userdata is described as a widget, the same reading CheckWidgetKeys gives it.
    if (lua_type(L, index) == LUA_TLIGHTUSERDATA) {
        return "a widget";
    }
    std::string text = luaL_typename(L, index);
    if (lua_type(L, index) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* bytes = lua_tolstring(L, index, &length);
        // A longer string is cut to its first 24 bytes and marked with "...", so a 30-byte string
        // shows 24 bytes.
        constexpr std::size_t kShown = 24;
        text += " \"" + std::string(bytes, std::min(length, kShown)) +
                (length > kShown ? "...\"" : "\"");
    }
    return text;
}

void TellWrongKind(lua_State* L, const char* key, int index) {
    // A key without a rule produces no message.
    const TableKey* rule = FindKeyRule(key);
    if (rule != nullptr) {
        TellWrongKind(L, *rule, index);
    }
}

void CheckWidgetKeys(lua_State* L, const char* what, const std::vector<std::string>& keys,
                     Children children) {
    // The table must be on top of the stack at the call; its index is fixed here before anything
    // is pushed.
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        const int value = lua_gettop(L);
        const bool widget = lua_type(L, value) == LUA_TLIGHTUSERDATA;
        // Non-string keys cannot name a property; a numeric one is shown as a rounded index in the
        // message.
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
        // The caller's list decides whether this kind reads the key, and the rule list decides
        // which kind of value it must hold; only a key that passes both checks gets its value
        // checked.
        const bool reads = std::find(keys.begin(), keys.end(), key) != keys.end();
        const TableKey* rule = FindKeyRule(key);
        if (reads && rule != nullptr) {
            if (!HoldsKind(L, value, rule->kind, true)) {
                TellWrongKind(L, *rule, value);
            } else if (key == "color" || key == "fillColor" || key == "backColor") {
                CheckNumberEntries(L, value, rule->name, 4, {"r", "g", "b", "a"});
            } else if (key == "tooltipTopleft") {
                CheckNumberEntries(L, value, "tooltipTopleft", 2, {});
            }
        } else if (widget) {
            if (children == Children::NotAdopted) {
                util::ReportOnce(std::string(what) + " adopts no children; the widget under \"" +
                                 key + "\" stays unattached");
            }
        } else if (rule != nullptr) {
            // A key another widget kind reads is named as such, without a spelling suggestion.
            util::ReportOnce("the key \"" + key + "\" is not read by " + what + "; ignored");
        } else {
            const std::string nearest = util::NearestName(key, keys);
            util::ReportOnce("unknown key \"" + key + "\" ignored" +
                             (nearest.empty() ? "" : "; did you mean " + nearest + "?"));
        }
        // Only the value is popped, which leaves the key for lua_next.
        lua_pop(L, 1);
    }
}
