/*
 * Script entry points read and check their Lua arguments into plain C data first. Helpers then
 * build C++ strings and call the FontManager singleton. LoadFont's request passes through
 * UsableCharacterSize and, when a set name is given, the CharsetManager; any exception becomes a
 * message and false. GetFont reports an unknown name and returns the address of the shared font
 * without glyphs.
 */
#include "engine/resources/font_mgr_lua.h"

#include <exception>
#include <string>

#include "engine/resources/charset_mgr.h"
#include "engine/resources/font_mgr.h"
#include "util/assert.h"
#include "util/lua_base.h"
#include "util/never_destroyed.h"
#include "util/report.h"

// Every function checks its arguments before any C++ object exists: a script
// error leaves by longjmp and would skip destructors.

namespace {

// Points into strings on the Lua stack, with explicit lengths so embedded zero bytes survive.
struct FontRequest {
    const char* path;
    std::size_t pathLength;
    const char* name;
    std::size_t nameLength;
    double characterSize;
    const char* charset;  // null: the default set
    std::size_t charsetLength;
};

bool LoadRequestedFont(const FontRequest& request) {
    const std::string name(request.name, request.nameLength);
    // LoadFont sizes again, but an integer already in 1 to 500 passes unchanged and without a
    // message.
    const unsigned int size =
        UsableCharacterSize(request.characterSize, "the font \"" + name + "\"");
    // Never destroyed: a script finaliser may load a font while the program
    // exits, after function statics are gone.
    static util::NeverDestroyed<sf::String> noCharset;
    // An empty set makes LoadFont render printable Latin-1 and skip the list of missing glyphs.
    const sf::String* charset = &noCharset.Get();
    if (request.charset != nullptr) {
        const std::string charsetName(request.charset, request.charsetLength);
        CharsetManager& charsets = CharsetManager::GetInstance();
        if (!charsets.HasCharset(charsetName)) {
            util::ReportOnce("no character set named \"" + charsetName +
                             "\" was added; the font \"" + name +
                             "\" gets printable Latin-1 (add the set before the font)");
        }
        charset = &charsets.GetCharset(charsetName);
    }
    return FontManager::GetInstance().LoadFont(std::string(request.path, request.pathLength), name,
                                               size, *charset);
}

bool LoadFontFromScript(lua_State* L, const FontRequest& request) {
    const util::ScriptCall call(L, "FontManager.LoadFont");
    // No exception may cross the interpreter's C frames.
    try {
        return LoadRequestedFont(request);
    } catch (const std::exception& error) {
        util::ReportOnce(std::string("the font could not be loaded (") + error.what() +
                         "); nothing is stored");
        return false;
    }
}

sf::Font* GetFontForScript(lua_State* L, const char* name, std::size_t nameLength) {
    const util::ScriptCall call(L, "FontManager.GetFont");
    FontManager& fonts = FontManager::GetInstance();
    const std::string fontName(name, nameLength);
    if (!fonts.HasFont(fontName)) {
        util::ReportOnce("no font named \"" + fontName +
                         "\" was loaded; using a font without glyphs");
    }
    // Never null: an unknown name yields GetFont's shared static font.
    return &fonts.GetFont(fontName);
}

void TellArgumentCount(lua_State* L, int count) {
    util::ReportOnce(L,
                     "FontManager.LoadFont: takes 2 to 4 arguments (path, name [, size [, "
                     "character set]]), got " +
                         std::to_string(count) + "; nothing is loaded");
}

// FontManager.LoadFont(path, name [, size [, charsetName]]) -> boolean
int LoadFont(lua_State* L) {
    const int paraNum = lua_gettop(L);
    // A wrong count is reported and answered with false, not raised as a script error.
    if (paraNum < 2 || paraNum > 4) {
        TellArgumentCount(L, paraNum);
        lua_pushboolean(L, 0);
        return 1;
    }
    // Value-initialised, so charset stays null and its length zero without a fourth argument.
    FontRequest request{};
    request.path = util::CheckStringArg(L, 1, "FontManager.LoadFont", "path", &request.pathLength);
    request.name = util::CheckStringArg(L, 2, "FontManager.LoadFont", "name", &request.nameLength);
    // LoadFont("a.ttf", "ui") keeps 30; a size of 0 becomes 30 and a size of 900 becomes 500, each
    // with a message.
    request.characterSize = FontManager::kDefaultCharacterSize;
    if (paraNum >= 3) {
        request.characterSize = util::CheckNumberArg(L, 3, "FontManager.LoadFont", "size");
    }
    if (paraNum == 4) {
        request.charset = util::CheckStringArg(L, 4, "FontManager.LoadFont", "character set",
                                               &request.charsetLength);
    }
    lua_pushboolean(L, LoadFontFromScript(L, request));
    return 1;
}

// FontManager.GetFont(name) -> light userdata: the font's address
int GetFont(lua_State* L) {
    std::size_t nameLength = 0;
    const char* name = util::CheckStringArg(L, 1, "FontManager.GetFont", "name", &nameLength);
    // The address lasts while the manager lives: entries are only added, and the fallback is a
    // static.
    lua_pushlightuserdata(L, GetFontForScript(L, name, nameLength));
    return 1;
}

}  // namespace

// The null pair marks the end for luaL_setfuncs and luaL_newlib.
const luaL_Reg kFontManagerLib[] = {
    {"LoadFont", LoadFont},
    {"GetFont", GetFont},
    {nullptr, nullptr},
};
