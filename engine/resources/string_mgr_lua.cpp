#include "engine/resources/string_mgr_lua.h"

#include <cstdio>
#include <string>

#include "engine/resources/default_font.h"
#include "engine/resources/font_mgr.h"
#include "engine/resources/string_mgr.h"
#include "util/assert.h"
#include "util/encoding.h"
#include "util/lua_base.h"
#include "util/report.h"

// Every function checks its arguments before any C++ object exists: a script
// error leaves by longjmp and would skip destructors.

namespace {

struct StringRequest {
    const char* key;
    std::size_t keyLength;
    const char* text;
    std::size_t textLength;
    const char* font;  // null: the default font
    std::size_t fontLength;
    float characterSize;
};

bool AddStringFromScript(lua_State* L, const StringRequest& request) {
    const util::ScriptCall call(L, "StringManager.AddString");
    const std::string key(request.key, request.keyLength);
    const sf::Font* font = &GetDefaultFont();
    if (request.font != nullptr) {
        const std::string fontName(request.font, request.fontLength);
        FontManager& fonts = FontManager::GetInstance();
        if (!fonts.HasFont(fontName)) {
            // A text in the glyph-less missing font would show nothing at all.
            util::ReportOnce("no font named \"" + fontName + "\"; using the built-in font");
            fonts.GetFont(fontName);  // raises the unknown-name assertion
        } else {
            font = &fonts.GetFont(fontName);
        }
    }
    return StringManager::GetInstance().AddString(
        key,
        util::MbToWideReported(std::string(request.text, request.textLength),
                               "the text of \"" + key + "\""),
        *font, request.characterSize);
}

void TellArgumentCount(lua_State* L, int count) {
    util::ReportOnce(L,
                     "StringManager.AddString: takes 2 to 4 arguments (key, text [, font "
                     "name [, size]]), got " +
                         std::to_string(count) + "; nothing is added");
}

// StringManager.AddString(key, text [, fontName [, size]]) -> boolean
int AddString(lua_State* L) {
    const int paraNum = lua_gettop(L);
    if (paraNum < 2 || paraNum > 4) {
        TellArgumentCount(L, paraNum);
        lua_pushboolean(L, 0);
        return 1;
    }
    StringRequest request{};
    request.key = util::CheckStringArg(L, 1, "StringManager.AddString", "key", &request.keyLength);
    request.text =
        util::CheckStringArg(L, 2, "StringManager.AddString", "text", &request.textLength);
    request.characterSize = static_cast<float>(FontManager::kDefaultCharacterSize);
    // A nil font name is the built-in font, and a nil size the default size,
    // as when they are left out: AddString(key, text, nil, 14) is the
    // built-in font at 14.
    if (paraNum >= 3 && !lua_isnil(L, 3)) {
        request.font =
            util::CheckStringArg(L, 3, "StringManager.AddString", "font name", &request.fontLength);
    }
    if (paraNum == 4 && !lua_isnil(L, 4)) {
        const lua_Number size = util::CheckNumberArg(L, 4, "StringManager.AddString", "size");
        request.characterSize = static_cast<float>(util::RoundToInt(size));
    }
    lua_pushboolean(L, AddStringFromScript(L, request));
    return 1;
}

// StringManager.GetString(...): not offered to scripts; says so on standard
// output and returns nothing.
int GetString(lua_State*) {
    std::fputs("StringManager::GetString() is currently not implemented.", stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

const luaL_Reg kStringManagerLib[] = {
    {"AddString", AddString},
    {"GetString", GetString},
    {nullptr, nullptr},
};
