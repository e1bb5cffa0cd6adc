// Readers of composite script values: a colour and a two-float vector.
#ifndef ZARVOK_ENGINE_SCRIPT_UTIL_LUA_H
#define ZARVOK_ENGINE_SCRIPT_UTIL_LUA_H

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <lua.hpp>

// Updates `color` from the table at the top of the stack: fields 1 to 4 set
// red, green, blue and alpha, then the named fields "r", "g", "b", "a" override
// them. Each value keeps its low 8 bits (300 gives 44, -1 gives 255); absent
// components keep their value. With no table at the top, reports
// "lua_istable(L, -1)" and leaves `color` unchanged. The stack is unchanged.
void ReadColor(lua_State* L, sf::Color& color);

// Updates `vec` from the table at the top of the stack: field 1 sets x, field 2
// sets y; absent fields keep their value. With no table at the top, reports
// "lua_istable(L, -1)" and leaves `vec` unchanged. The stack is unchanged.
void ReadVector2f(lua_State* L, sf::Vector2f& vec);

#endif  // ZARVOK_ENGINE_SCRIPT_UTIL_LUA_H
