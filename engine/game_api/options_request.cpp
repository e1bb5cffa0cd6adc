/*
 * One flag joins the script call to the world: Game.OpenOptions and RequestOptions set it, and
 * TakeOptionsRequest reads and clears it.
 */
#include "engine/game_api/options_request.h"

namespace {

bool gOptionsRequested = false;

int OpenOptions(lua_State* L) {
    RequestOptions();
    lua_pushboolean(L, 1);
    return 1;
}

}  // namespace

void RequestOptions() {
    gOptionsRequested = true;
}

// Reading and clearing together means each request is answered at most once.
bool TakeOptionsRequest() {
    const bool requested = gOptionsRequested;
    gOptionsRequested = false;
    return requested;
}

const luaL_Reg kOptionsRequestLib[] = {
    {"OpenOptions", OpenOptions},
    {nullptr, nullptr},
};
