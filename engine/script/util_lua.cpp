/*
 * Reads an sf::Color or an sf::Vector2f out of a script table at the top of the Lua stack, using
 * the table_reader field helpers. Both readers first check through TableOnTop that a table is
 * there, then copy only the fields the table has.
 */
#include "engine/script/util_lua.h"

#include "engine/script/table_reader.h"
#include "util/assert.h"
#include "util/number_cast.h"

namespace {

// True when the top of the stack holds a table; otherwise reports it. An
// empty stack counts as no table.
bool TableOnTop(lua_State* L) {
    if (lua_gettop(L) > 0 && lua_istable(L, -1)) {
        return true;
    }
    ZV_ASSERT_TEXT("lua_istable(L, -1)");
    return false;
}

sf::Uint8 LowByte(int value) {
    // The value is cast to unsigned before masking so that negative numbers wrap first: -2 gives
    // 254 and 511 gives 255.
    return static_cast<sf::Uint8>(static_cast<unsigned>(value) & 0xFFu);
}

}  // namespace

void ReadColor(lua_State* L, sf::Color& color) {
    if (!TableOnTop(L)) {
        return;
    }
    // Both loops write the same four components through these pointers, with Lua index i matching
    // components[i - 1].
    sf::Uint8* const components[] = {&color.r, &color.g, &color.b, &color.a};
    for (int i = 1; i <= 4; ++i) {
        if (HasField(L, i)) {
            *components[i - 1] = LowByte(GetIntField(L, i));
        }
    }
    // Named keys are read after the numbered ones, so {255, 0, 0, r = 10} sets red to 10.
    const char* const names[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        if (HasField(L, names[i])) {
            *components[i] = LowByte(GetIntField(L, names[i]));
        }
    }
}

void ReadVector2f(lua_State* L, sf::Vector2f& vec) {
    if (!TableOnTop(L)) {
        return;
    }
    if (HasField(L, 1)) {
        vec.x = util::ToCoordinate(GetNumberField(L, 1));
    }
    if (HasField(L, 2)) {
        vec.y = util::ToCoordinate(GetNumberField(L, 2));
    }
}
