#include "game/settings/config_keys.h"

#include <vector>

#include <lua.hpp>

#include "util/nearest_name.h"
#include "util/report.h"

namespace {

bool LooksLikeKey(const char* name, std::size_t length) {
    return length >= 2 && name[0] == 'k' && name[1] >= 'A' && name[1] <= 'Z';
}

// Lists the globals inside a protected call: walking a table raises no
// error, but any call into the interpreter from C++ runs protected.
int CollectKeyLikeGlobals(lua_State* L) {
    auto* names = static_cast<std::set<std::string>*>(lua_touserdata(L, 1));
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* name = lua_tolstring(L, -1, &length);
            if (LooksLikeKey(name, length)) {
                names->insert(std::string(name, length));
            }
        }
    }
    return 0;
}

}  // namespace

const std::set<std::string>& KnownConfigKeys() {
    static const std::set<std::string> keys = {
        "kWidth",       "kHeight",           "kTitle",        "kResDir",     "kPlayerSpeed",
        "kBulletSpeed", "kBaseBulletNumber", "kVerticalSync", "kFrameLimit", "kFullscreen",
        "kDonateUrl",   "kLanguage",         "kScriptMemory",
    };
    return keys;
}

std::set<std::string> KeyLikeGlobals(lua_State* L) {
    std::set<std::string> names;
    if (lua_cpcall(L, CollectKeyLikeGlobals, &names) != 0) {
        lua_pop(L, 1);
        names.clear();
    }
    return names;
}

void TellUnknownKeys(const std::set<std::string>& before, const std::set<std::string>& after) {
    const std::set<std::string>& known = KnownConfigKeys();
    const std::vector<std::string> knownList(known.begin(), known.end());
    for (const std::string& name : after) {
        if (before.count(name) != 0 || known.count(name) != 0) {
            continue;
        }
        const std::string nearest = util::NearestName(name, knownList);
        util::ReportOnce("configuration key " + name + " is not one the game reads" +
                         (nearest.empty() ? "" : " (did you mean " + nearest + "?)") +
                         "; it is ignored");
    }
}
