#include "engine/resources/charset_mgr_lua.h"

#include <string>

#include "engine/resources/charset_mgr.h"
#include "util/lua_base.h"
#include "util/report.h"

// The function checks its arguments before any C++ object exists: a script
// error leaves by longjmp and would skip destructors.

namespace {

bool AddCharsetFromScript(lua_State* L, const char* name, std::size_t nameLength,
                          const char* characters, std::size_t charactersLength) {
    const util::ScriptCall call(L, "CharsetManager.AddCharset");
    return CharsetManager::GetInstance().AddCharset(std::string(name, nameLength),
                                                    std::string(characters, charactersLength));
}

// CharsetManager.AddCharset(name, characters) -> boolean
int AddCharset(lua_State* L) {
    std::size_t nameLength = 0;
    std::size_t charactersLength = 0;
    const char* name = util::CheckStringArg(L, 1, "CharsetManager.AddCharset", "name", &nameLength);
    const char* characters =
        util::CheckStringArg(L, 2, "CharsetManager.AddCharset", "characters", &charactersLength);
    lua_pushboolean(L, AddCharsetFromScript(L, name, nameLength, characters, charactersLength));
    return 1;
}

}  // namespace

const luaL_Reg kCharsetManagerLib[] = {
    {"AddCharset", AddCharset},
    {nullptr, nullptr},
};
