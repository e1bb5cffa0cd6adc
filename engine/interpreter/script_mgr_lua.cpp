/*
 * Lets scripts write program variables only at addresses the program has registered, each with a
 * kind and, for byte arrays, a capacity. The registrations sit in one map from address to
 * ScriptVariable. Each setter passes argument 1 through CheckTarget, which looks the address up
 * and checks its kind, and only then converts argument 2 and writes through the pointer. A
 * registered address stays writable until UnregisterScriptVariable removes it. kSetterFunctions
 * hands the seven setters to Lua.
 */
#include "engine/interpreter/script_mgr_lua.h"

#include <cstring>
#include <map>
#include <string>

#include "util/lua_base.h"
#include "util/never_destroyed.h"
#include "util/number_cast.h"
#include "util/report.h"

namespace {

using VarKind = ScriptVarKind;

std::map<void*, ScriptVariable>& Variables() {
    // The map is a function-local static, so it is built on first use and is ready for any
    // registration, however early.
    static util::NeverDestroyed<std::map<void*, ScriptVariable>> variables;
    return variables.Get();
}

// The address in argument 1, if the program registered it for `kind`;
// otherwise raises a script error naming `function` (never returns then).
void* CheckTarget(lua_State* L, const char* function, VarKind kind, std::size_t* capacity) {
    void* address = lua_touserdata(L, 1);
    // lua_touserdata yields null for anything that is not userdata, and such a value fails the
    // check without a lookup.
    const ScriptVariable* variable = address ? FindScriptVariable(address) : nullptr;
    if (variable == nullptr || variable->kind != kind) {
        util::ArgError(L, 1, function, "variable", "a variable the program lets scripts set");
        return nullptr;
    }
    if (capacity != nullptr) {
        *capacity = variable->capacity;
    }
    return address;
}

// The text of argument 2; raises a script error unless it is a string or number.
const char* CheckText(lua_State* L, const char* function, std::size_t* length) {
    if (!lua_isstring(L, 2)) {
        util::ArgError(L, 2, function, "text", "a string or a number");
        return nullptr;
    }
    return lua_tolstring(L, 2, length);
}

void TellTextCut(lua_State* L, std::size_t length, std::size_t kept) {
    util::ReportOnce(L, "SetChars: the text of " + std::to_string(length) +
                            " bytes does not fit the variable; its first " + std::to_string(kept) +
                            " bytes are kept");
}

int SetBool(lua_State* L) {
    bool* target = static_cast<bool*>(CheckTarget(L, "SetBool", VarKind::Bool, nullptr));
    *target = lua_toboolean(L, 2) != 0;
    return 0;
}

int SetChar(lua_State* L) {
    char* target = static_cast<char*>(CheckTarget(L, "SetChar", VarKind::Char, nullptr));
    *target = static_cast<char>(static_cast<unsigned>(util::ToInteger(L, 2)) & 0xFFu);
    return 0;
}

int SetInt(lua_State* L) {
    int* target = static_cast<int*>(CheckTarget(L, "SetInt", VarKind::Int, nullptr));
    *target = util::ToInteger(L, 2);
    return 0;
}

int SetFloat(lua_State* L) {
    float* target = static_cast<float*>(CheckTarget(L, "SetFloat", VarKind::Float, nullptr));
    *target = util::ToFloat(lua_tonumber(L, 2));
    return 0;
}

int SetDouble(lua_State* L) {
    double* target = static_cast<double*>(CheckTarget(L, "SetDouble", VarKind::Double, nullptr));
    *target = lua_tonumber(L, 2);
    return 0;
}

int SetChars(lua_State* L) {
    std::size_t capacity = 0;
    char* target = static_cast<char*>(CheckTarget(L, "SetChars", VarKind::Chars, &capacity));
    std::size_t length = 0;
    const char* text = CheckText(L, "SetChars", &length);
    // CheckText has already rejected a bad argument. With no room even for the terminating zero,
    // nothing is written.
    if (capacity == 0) {
        return 0;
    }
    // Cut the text to fit, keeping room for the terminating zero.
    const std::size_t copied = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(target, text, copied);
    target[copied] = '\0';
    // With a capacity of 8 and a 10-byte text, 7 bytes are copied and target[7] becomes zero. The
    // report then says 10 bytes and 7 kept.
    if (copied < length) {
        TellTextCut(L, length, copied);
    }
    return 0;
}

int SetString(lua_State* L) {
    std::string* target =
        static_cast<std::string*>(CheckTarget(L, "SetString", VarKind::String, nullptr));
    std::size_t length = 0;
    const char* text = CheckText(L, "SetString", &length);
    // Assigning by length keeps any zero bytes inside a Lua string.
    target->assign(text, length);
    return 0;
}

}  // namespace

void RegisterScriptVariable(void* address, ScriptVarKind kind, std::size_t capacity) {
    if (address != nullptr) {
        // Registering an address again replaces its kind and capacity.
        Variables()[address] = ScriptVariable{kind, capacity};
    }
}

void UnregisterScriptVariable(void* address) {
    Variables().erase(address);
}

const ScriptVariable* FindScriptVariable(void* address) {
    const auto it = Variables().find(address);
    // A std::map entry does not move, so the pointer stays valid until that address is
    // unregistered.
    return it == Variables().end() ? nullptr : &it->second;
}

// The pair of nulls ends the array, as luaL_Reg lists require.
const luaL_Reg kSetterFunctions[] = {
    {"SetBool", SetBool},     {"SetChar", SetChar},     {"SetInt", SetInt},
    {"SetFloat", SetFloat},   {"SetDouble", SetDouble}, {"SetChars", SetChars},
    {"SetString", SetString}, {nullptr, nullptr},
};
