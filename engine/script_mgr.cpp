/*
 * ScriptManager owns one Lua interpreter. The constructor creates it, and OpenScriptSurface fills
 * it with the standard libraries, the script loaders and the engine's tables. The interpreter is
 * closed by Close, which is called directly, from the destructor, or from a hook that runs before
 * the singletons are destroyed. RunFile loads and runs a script, keeps its error text in
 * lastError_ and restores the stack. Global reads go through PushGlobal, which reads under
 * lua_cpcall and passes the value out through a registry slot; the typed getters and the IsGlobal
 * checks then pop it. A separate map records registered variable addresses with their kind and
 * capacity.
 */
#include "engine/script_mgr.h"

#include <new>

#include "engine/charset_mgr_lua.h"
#include "engine/font_mgr_lua.h"
#include "engine/game_lua.h"
#include "engine/image_mgr_lua.h"
#include "engine/screen_roots_lua.h"
#include "engine/script_callback.h"
#include "engine/script_loaders.h"
#include "engine/script_mgr_lua.h"
#include "engine/sound_mgr_lua.h"
#include "engine/soundbuf_mgr_lua.h"
#include "engine/string_mgr_lua.h"
#include "engine/ui_lua.h"
#include "engine/ui_table_lua.h"
#include "util/assert.h"
#include "util/logger.h"
#include "util/lua_base.h"
#include "util/number_cast.h"
#include "util/report.h"

namespace {

// Opens the eight standard libraries in the order luaL_openlibs uses.
void OpenStandardLibraries(lua_State* L) {
    // Each opener is called through lua_call with its library name as the one argument, the way
    // luaL_openlibs calls them. The base library takes the empty name.
    static const luaL_Reg kLibraries[] = {
        {"", luaopen_base},
        {LUA_LOADLIBNAME, luaopen_package},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_IOLIBNAME, luaopen_io},
        {LUA_OSLIBNAME, luaopen_os},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const luaL_Reg& library : kLibraries) {
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
}

// Carries the global's name through lua_cpcall, whose protected function receives only a single
// light userdata.
struct GlobalRead {
    const char* name;
};

int ProtectedReadGlobal(lua_State* L) {
    // lua_cpcall puts the GlobalRead pointer at index 1 and discards anything the function
    // returns, which is why the value goes out through the registry.
    GlobalRead* read = static_cast<GlobalRead*>(lua_touserdata(L, 1));
    lua_getfield(L, LUA_GLOBALSINDEX, read->name);
    // Stash the value in the registry so it survives the end of this call.
    lua_setfield(L, LUA_REGISTRYINDEX, "zarvok.global_read");
    return 0;
}

// Closes the interpreter before the first singleton goes at exit, in a
// program that did not close it itself.
void CloseScriptsBeforeSingletonsGo() {
    // Only an existing manager is closed, and Close returns at once when the interpreter is
    // already closed.
    if (ScriptManager::IsAlive()) {
        ScriptManager::GetInstance().Close();
    }
}

}  // namespace

// The order is: standard libraries, then loaders, then the resource tables, then the setter and
// widget functions, then the interface tables, and the script life last.
void OpenScriptSurface(lua_State* L) {
    OpenStandardLibraries(L);
    InstallScriptLoaders(L);

    luaL_register(L, "CharsetManager", kCharsetManagerLib);
    luaL_register(L, "FontManager", kFontManagerLib);
    luaL_register(L, "ImageManager", kImageManagerLib);
    luaL_register(L, "SoundManager", kSoundManagerLib);
    luaL_register(L, "SoundbufManager", kSoundbufManagerLib);
    luaL_register(L, "StringManager", kStringManagerLib);
    // Each luaL_register call leaves its table on the stack, so the six resource tables are
    // dropped here.
    lua_settop(L, 0);

    RegisterImageMetatable(L);
    RegisterSetterFunctions(L);
    RegisterWidgetFunctions(L);

    // Beyond the resource functions: attaching interfaces to the screens,
    // changing widgets, and asking things of the game.
    luaL_register(L, "Screens", kScreensLib);
    luaL_register(L, "UI", kUILib);
    luaL_register(L, "Game", kGameLib);
    // This drops the Screens, UI and Game tables, so the stack is empty before RegisterScriptLife
    // runs.
    lua_settop(L, 0);
    RegisterScriptLife(L);
}

ScriptManager::ScriptManager() {
    luaState_ = luaL_newstate();
    // The constructor throws instead of leaving a manager with no interpreter. A null luaState_
    // therefore only ever means that Close has run.
    if (luaState_ == nullptr) {
        util::ReportOnce("not enough memory to create the script interpreter");
        throw std::bad_alloc();
    }
    OpenScriptSurface(luaState_);
    util::SetBeforeSingletonsDestroyed(&CloseScriptsBeforeSingletonsGo);
}

ScriptManager::~ScriptManager() {
    Close();
}

// Close can be called any number of times. After the first call luaState_ is null, so later calls,
// the destructor and the exit hook do nothing, and the other methods report or skip.
void ScriptManager::Close() {
    if (luaState_ == nullptr) {
        return;
    }
    // The state stays reachable while the finalisers run: they may call any
    // script function.
    lua_close(luaState_);
    luaState_ = nullptr;
}

void ScriptManager::RunFile(const std::string& path) {
    if (luaState_ == nullptr) {
        lastError_ = "the script interpreter is closed";
        util::ReportOnce("script " + path + " failed: " + lastError_);
        util::Logger::GetInstance().Log("fail " + path, 1);
        return;
    }
    // Every result of the chunk, or its error value, is cut back to this height, so RunFile leaves
    // the stack as it found it.
    const int top = lua_gettop(luaState_);
    const char* refusal = nullptr;
    int status = LoadScriptFile(luaState_, path.c_str(), &refusal);
    if (status == 0) {
        status = lua_pcall(luaState_, 0, LUA_MULTRET, 0);
    }
    if (status == 0) {
        lastError_.clear();
        lua_settop(luaState_, top);
        util::Logger::GetInstance().Log("ok " + path, 1);
        return;
    }
    // LoadScriptFile may refuse a file through `refusal` without pushing anything, so that text is
    // checked before the stack top.
    const char* message = refusal != nullptr ? refusal : lua_tostring(luaState_, -1);
    // lua_tostring gives null for an error value that is neither a string nor a number, for
    // example error({}).
    lastError_ = message ? message : "(error object is not a string)";
    lua_settop(luaState_, top);
    util::ReportOnce("script " + path + " failed: " + lastError_);
    util::Logger::GetInstance().Log("fail " + path, 1);
}

// Returns true with exactly one value pushed, which is nil when the read failed. Returns false,
// pushing nothing, when the interpreter is closed.
bool ScriptManager::PushGlobal(const std::string& name) {
    if (luaState_ == nullptr) {
        return false;
    }
    // Reading a global may run a metamethod the script installed on the table of
    // globals; do it protected so a failing one reads as nil, not as a panic.
    GlobalRead read{name.c_str()};
    if (lua_cpcall(luaState_, ProtectedReadGlobal, &read) != 0) {
        const char* message = lua_tostring(luaState_, -1);
        util::ReportOnce("reading global " + name + " failed: " + (message ? message : "?"));
        lua_pop(luaState_, 1);
        lua_pushnil(luaState_);
        // The slot is set to nil so that a failed read yields nil and not a value left from
        // before.
        lua_setfield(luaState_, LUA_REGISTRYINDEX, "zarvok.global_read");
    }
    lua_getfield(luaState_, LUA_REGISTRYINDEX, "zarvok.global_read");
    // The slot is cleared after the value is pushed, so the registry keeps no reference that would
    // hold the value alive.
    lua_pushnil(luaState_);
    lua_setfield(luaState_, LUA_REGISTRYINDEX, "zarvok.global_read");
    return true;
}

bool ScriptManager::IsGlobalNumber(const std::string& name) {
    if (!PushGlobal(name)) {
        return false;
    }
    // lua_isnumber is also true for numeric strings: a global holding "12" counts as a number.
    const bool result = lua_isnumber(luaState_, -1) != 0;
    // A settop of -2 pops the one value that PushGlobal pushed.
    lua_settop(luaState_, -2);
    return result;
}

bool ScriptManager::IsGlobalString(const std::string& name) {
    if (!PushGlobal(name)) {
        return false;
    }
    // lua_isstring is also true for numbers, so a global holding 5 counts as a string.
    const bool result = lua_isstring(luaState_, -1) != 0;
    lua_settop(luaState_, -2);
    return result;
}

template <>
double ScriptManager::GetGlobal<double>(const std::string& name) {
    if (!PushGlobal(name)) {
        ZV_ASSERT_TEXT("lua_isnumber(luaState_, -1)");
        return 0.0;
    }
    ZV_ASSERT(lua_isnumber(luaState_, -1));
    // lua_tonumber turns a numeric string such as "2.5" into 2.5, and gives 0 for a non-number.
    const double value = lua_tonumber(luaState_, -1);
    lua_settop(luaState_, -2);
    return value;
}

template <>
int ScriptManager::GetGlobal<int>(const std::string& name) {
    if (!PushGlobal(name)) {
        ZV_ASSERT_TEXT("lua_isnumber(luaState_, -1)");
        return 0;
    }
    ZV_ASSERT(lua_isnumber(luaState_, -1));
    const int value = util::ToInteger(luaState_, -1);
    lua_settop(luaState_, -2);
    return value;
}

template <>
float ScriptManager::GetGlobal<float>(const std::string& name) {
    // The value is read through the double reader and then narrowed by util::ToFloat.
    return util::ToFloat(GetGlobal<double>(name));
}

template <>
std::string ScriptManager::GetGlobal<std::string>(const std::string& name) {
    std::string value;
    if (!PushGlobal(name)) {
        ZV_ASSERT_TEXT("lua_isstring(luaState_, -1)");
        return value;
    }
    if (ZV_ASSERT(lua_isstring(luaState_, -1))) {
        std::size_t length = 0;
        // The length is read together with the text, so embedded zero bytes are kept in the copy.
        const char* text = lua_tolstring(luaState_, -1, &length);
        value.assign(text, length);
    }
    lua_settop(luaState_, -2);
    return value;
}

void ScriptManager::RegisterFunction(const std::string& name, lua_CFunction fn) {
    if (luaState_ == nullptr) {
        return;
    }
    // A closure with no upvalues stored under `name` replaces any global of that name.
    lua_pushcclosure(luaState_, fn, 0);
    lua_setfield(luaState_, LUA_GLOBALSINDEX, name.c_str());
}

void ScriptManager::RegisterVariable(void* address, VarKind kind, std::size_t capacity) {
    if (address != nullptr) {
        // A null address is ignored. Registering the same address again overwrites its kind and
        // capacity.
        variables_[address] = Variable{kind, capacity};
    }
}

void ScriptManager::UnregisterVariable(void* address) {
    // Erasing an address that was never registered does nothing.
    variables_.erase(address);
}

const ScriptManager::Variable* ScriptManager::FindVariable(void* address) const {
    const auto it = variables_.find(address);
    // The pointer refers to the entry in variables_; it is null when the address is not
    // registered.
    return it == variables_.end() ? nullptr : &it->second;
}
