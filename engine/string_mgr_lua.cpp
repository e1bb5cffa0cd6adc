/*
 * Gives scripts the StringManager table with AddString and GetString. AddString checks the
 * argument count and each argument first, and keeps only pointers and lengths in a StringRequest.
 * It then passes the request to AddStringFromScript, which builds the strings, picks the named or
 * default font, and converts the text to wide characters for StringManager. GetString only prints
 * a notice.
 */
#include "engine/string_mgr_lua.h"

#include <cstdio>
#include <string>

#include "engine/default_font.h"
#include "engine/font_mgr.h"
#include "engine/string_mgr.h"
#include "util/assert.h"
#include "util/encoding.h"
#include "util/lua_base.h"

// Every function checks its arguments before any C++ object exists: a script
// error leaves by longjmp and would skip destructors.

namespace {

// The struct holds raw pointers and lengths into Lua strings that are still on the stack, so a
// failing check later on has nothing to destroy. The lengths keep embedded zero bytes.
struct StringRequest {
    const char* key;
    std::size_t keyLength;
    const char* text;
    std::size_t textLength;
    const char* font;  // null: the default font
    std::size_t fontLength;
    float characterSize;
};

// Runs only after every check has passed, so this is the first place where std::string objects
// exist. It returns StringManager's answer.
bool AddStringFromScript(const StringRequest& request) {
    const sf::Font& font =
        request.font == nullptr
            ? GetDefaultFont()
            : FontManager::GetInstance().GetFont(std::string(request.font, request.fontLength));
    return StringManager::GetInstance().AddString(
        std::string(request.key, request.keyLength),
        util::MbToWideReported(std::string(request.text, request.textLength),
                               "StringManager.AddString: the text of \"" +
                                   std::string(request.key, request.keyLength) + "\""),
        font, request.characterSize);
}

// StringManager.AddString(key, text [, fontName [, size]]) -> boolean
int AddString(lua_State* L) {
    const int paraNum = lua_gettop(L);
    // A wrong argument count answers false instead of raising an error: a call with only a key
    // pushes false.
    if (paraNum < 2 || paraNum > 4) {
        ZV_ASSERT_TEXT("paraNum >=2 && paraNum <= 4");
        lua_pushboolean(L, 0);
        return 1;
    }
    StringRequest request{};
    request.key = util::CheckStringArg(L, 1, "StringManager.AddString", "key", &request.keyLength);
    request.text =
        util::CheckStringArg(L, 2, "StringManager.AddString", "text", &request.textLength);
    // This is the size used unless a fourth argument is given, whether or not a font name is
    // given.
    request.characterSize = static_cast<float>(FontManager::kDefaultCharacterSize);
    if (paraNum >= 3) {
        request.font =
            util::CheckStringArg(L, 3, "StringManager.AddString", "font name", &request.fontLength);
    }
    if (paraNum == 4) {
        const lua_Number size = util::CheckNumberArg(L, 4, "StringManager.AddString", "size");
        request.characterSize = static_cast<float>(util::RoundToInt(size));
    }
    // The boolean from StringManager is the only value returned to the script.
    lua_pushboolean(L, AddStringFromScript(request));
    return 1;
}

// StringManager.GetString(...): not offered to scripts; says so on standard
// output and returns nothing.
int GetString(lua_State*) {
    // Returns no values, so `local s = StringManager.GetString(k)` leaves s as nil.
    std::fputs("StringManager::GetString() is currently not implemented.", stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

// luaL_register reads entries up to the null pair.
const luaL_Reg kStringManagerLib[] = {
    {"AddString", AddString},
    {"GetString", GetString},
    {nullptr, nullptr},
};
