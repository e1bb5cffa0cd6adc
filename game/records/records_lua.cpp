/*
 * Each call rereads the records from the game's save store into a holder that outlives the call,
 * then copies them onto a new Lua table, with the best rounds as an array of tables. kRecordsLib
 * lists the one function for the table Game.
 */
#include "game/records/records_lua.h"

#include "game/records/records.h"
#include "util/never_destroyed.h"

namespace {

// Sets field `key` of the table on top of the stack, leaving that table on top for the next field.
void SetNumberField(lua_State* L, const char* key, double value) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, key);
}

// The records read last, kept here rather than in the native function's
// frame, whose destructors a script error (an allocation failing while the
// table is built) would skip.
Records& HeldRecords() {
    static util::NeverDestroyed<Records> held;
    return held.Get();
}

void ReadRecordsIntoHolder() {
    HeldRecords() = ReadRecords(GameSaveStore());
}

int GetRecords(lua_State* L) {
    ReadRecordsIntoHolder();
    const Records& records = HeldRecords();
    lua_createtable(L, 0, 6);
    SetNumberField(L, "bestTime", records.bestTime);
    SetNumberField(L, "mostPackets", records.mostPackets);
    SetNumberField(L, "rounds", records.rounds);
    SetNumberField(L, "cleared", records.cleared);
    lua_pushboolean(L, records.scored ? 1 : 0);
    lua_setfield(L, -2, "scored");
    lua_createtable(L, static_cast<int>(records.top.size()), 0);
    for (std::size_t i = 0; i < records.top.size(); ++i) {
        const TopResult& result = records.top[i];
        lua_createtable(L, 0, 4);
        SetNumberField(L, "time", result.time);
        SetNumberField(L, "packets", result.packets);
        SetNumberField(L, "maxBullets", result.maxBullets);
        lua_pushlstring(L, result.date.data(), result.date.size());
        lua_setfield(L, -2, "date");
        // A round without these gets no cleared or score field (nil in Lua), not false or 0.
        if (result.cleared) {
            lua_pushboolean(L, 1);
            lua_setfield(L, -2, "cleared");
        }
        if (result.hasScore) {
            SetNumberField(L, "score", result.score);
        }
        // Pops the round's table into the list at i + 1, as Lua arrays start at 1.
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    lua_setfield(L, -2, "top");
    return 1;
}

}  // namespace

// The null pair ends the list, as luaL_Reg arrays require.
const luaL_Reg kRecordsLib[] = {
    {"GetRecords", GetRecords},
    {nullptr, nullptr},
};
