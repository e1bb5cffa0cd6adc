/*
 * Reads the pointer and the pads from the InputManager singleton when a script calls; GetMouse
 * answers two plain numbers and GetPad a table.
 */
#include "engine/game_api/input_lua.h"

#include "engine/input/input_mgr.h"

namespace {

int GetMouse(lua_State* L) {
    const InputManager& input = InputManager::GetInstance();
    lua_pushnumber(L, input.GetMouseX());
    lua_pushnumber(L, input.GetMouseY());
    return 2;
}

// A new table is made on each call, with room for the two keys, so a script may keep or change it
// without touching the input state.
int GetPad(lua_State* L) {
    const sf::Vector2f direction = InputManager::GetInstance().GetPadDirection();
    lua_createtable(L, 0, 2);
    lua_pushnumber(L, direction.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, direction.y);
    lua_setfield(L, -2, "y");
    return 1;
}

}  // namespace

const luaL_Reg kInputLib[] = {
    {"GetMouse", GetMouse},
    {"GetPad", GetPad},
    {nullptr, nullptr},
};
