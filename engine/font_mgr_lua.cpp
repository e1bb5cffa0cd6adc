/*
 * Binds FontManager.LoadFont and FontManager.GetFont for scripts. Each binding first reads its
 * arguments into plain pointer and length pairs, then passes them to a helper that builds the
 * std::string objects and calls the FontManager singleton. LoadFont can resolve a character set
 * name through CharsetManager. GetFont hands the script the font's address as light userdata.
 */
#include "engine/font_mgr_lua.h"

#include <string>

#include "engine/charset_mgr.h"
#include "engine/font_mgr.h"
#include "util/assert.h"
#include "util/lua_base.h"

// Every function checks its arguments before any C++ object exists: a script
// error leaves by longjmp and would skip destructors.

namespace {

// Points into the argument strings on the Lua stack; the lengths make the std::string copies keep
// every byte, not stop at the first NUL.
struct FontRequest {
    const char* path;
    std::size_t pathLength;
    const char* name;
    std::size_t nameLength;
    unsigned int characterSize;
    const char* charset;  // null: the default set
    std::size_t charsetLength;
};

bool LoadFontFromScript(const FontRequest& request) {
    // An empty set makes FontManager::LoadFont render the default printable ISO-8859-1 characters.
    static const sf::String kNoCharset;
    const sf::String& charset = request.charset == nullptr
                                    ? kNoCharset
                                    : CharsetManager::GetInstance().GetCharset(
                                          std::string(request.charset, request.charsetLength));
    // False when a font was already stored under this name.
    return FontManager::GetInstance().LoadFont(std::string(request.path, request.pathLength),
                                               std::string(request.name, request.nameLength),
                                               request.characterSize, charset);
}

// GetFont always returns a font, the shared empty one for an unknown name, so the address is never
// null.
sf::Font* GetFontForScript(const char* name, std::size_t nameLength) {
    return &FontManager::GetInstance().GetFont(std::string(name, nameLength));
}

// FontManager.LoadFont(path, name [, size [, charsetName]]) -> boolean
int LoadFont(lua_State* L) {
    const int paraNum = lua_gettop(L);
    // A wrong argument count is answered with false instead of a script error.
    if (paraNum < 2 || paraNum > 4) {
        ZV_ASSERT_TEXT("paraNum >= 2 && paraNum <= 4");
        lua_pushboolean(L, 0);
        return 1;
    }
    // Value-initialised, so charset stays null (the default set) unless a fourth argument is
    // given.
    FontRequest request{};
    request.path = util::CheckStringArg(L, 1, "FontManager.LoadFont", "path", &request.pathLength);
    request.name = util::CheckStringArg(L, 2, "FontManager.LoadFont", "name", &request.nameLength);
    request.characterSize = FontManager::kDefaultCharacterSize;
    if (paraNum >= 3) {
        const lua_Number size = util::CheckNumberArg(L, 3, "FontManager.LoadFont", "size");
        // A size that rounds below 1 becomes kDefaultCharacterSize; one above kMaxCharacterSize
        // becomes that maximum.
        request.characterSize = UsableCharacterSize(size, "FontManager.LoadFont");
    }
    if (paraNum == 4) {
        request.charset = util::CheckStringArg(L, 4, "FontManager.LoadFont", "character set",
                                               &request.charsetLength);
    }
    lua_pushboolean(L, LoadFontFromScript(request));
    return 1;
}

// FontManager.GetFont(name) -> light userdata: the font's address
int GetFont(lua_State* L) {
    std::size_t nameLength = 0;
    const char* name = util::CheckStringArg(L, 1, "FontManager.GetFont", "name", &nameLength);
    // std::map keeps each element at one address, so the pointer stays valid as further fonts
    // load.
    lua_pushlightuserdata(L, GetFontForScript(name, nameLength));
    return 1;
}

}  // namespace

const luaL_Reg kFontManagerLib[] = {
    {"LoadFont", LoadFont},
    {"GetFont", GetFont},
    {nullptr, nullptr},
};
