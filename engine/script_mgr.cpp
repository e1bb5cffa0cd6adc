#include "engine/script_mgr.h"

#include <filesystem>
#include <fstream>
#include <new>

#include "engine/charset_mgr_lua.h"
#include "engine/font_mgr_lua.h"
#include "engine/game_lua.h"
#include "engine/image_mgr_lua.h"
#include "engine/screen_roots_lua.h"
#include "engine/script_callback.h"
#include "engine/script_mgr_lua.h"
#include "engine/sound_mgr_lua.h"
#include "engine/soundbuf_mgr_lua.h"
#include "engine/string_mgr_lua.h"
#include "engine/ui_lua.h"
#include "engine/ui_table_lua.h"
#include "util/assert.h"
#include "util/logger.h"
#include "util/lua_base.h"
#include "util/report.h"

namespace {

// Opens the eight standard libraries in the order luaL_openlibs uses.
void OpenStandardLibraries(lua_State* L) {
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

struct GlobalRead {
    const char* name;
};

int ProtectedReadGlobal(lua_State* L) {
    GlobalRead* read = static_cast<GlobalRead*>(lua_touserdata(L, 1));
    lua_getfield(L, LUA_GLOBALSINDEX, read->name);
    // Stash the value in the registry so it survives the end of this call.
    lua_setfield(L, LUA_REGISTRYINDEX, "zarvok.global_read");
    return 0;
}

// Why the file at `path` is not run, or "" when it may be. Only script
// source text runs: the interpreter would also load a precompiled chunk
// (first byte ESC, perhaps after a "#" line), and it does not check those
// for consistency, so a damaged or crafted one could corrupt memory. A folder
// or a pipe is refused too (reading a pipe may never end).
std::string RefusalReason(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        return "";  // the interpreter says it cannot open the file
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "it is not a file";
    }
    std::ifstream file(path, std::ios::in | std::ios::binary);
    int c = file.get();
    if (c == '#') {
        while (c != std::char_traits<char>::eof() && c != '\n') {
            c = file.get();
        }
        c = file.get();
    }
    if (c == LUA_SIGNATURE[0]) {
        return "it is a precompiled chunk, not script text; only script text is run";
    }
    return "";
}

}  // namespace

ScriptManager::ScriptManager() {
    luaState_ = luaL_newstate();
    if (luaState_ == nullptr) {
        util::ReportOnce("not enough memory to create the script interpreter");
        throw std::bad_alloc();
    }
    OpenStandardLibraries(luaState_);

    luaL_register(luaState_, "CharsetManager", kCharsetManagerLib);
    luaL_register(luaState_, "FontManager", kFontManagerLib);
    luaL_register(luaState_, "ImageManager", kImageManagerLib);
    luaL_register(luaState_, "SoundManager", kSoundManagerLib);
    luaL_register(luaState_, "SoundbufManager", kSoundbufManagerLib);
    luaL_register(luaState_, "StringManager", kStringManagerLib);
    lua_settop(luaState_, 0);

    RegisterImageMetatable(luaState_);
    RegisterSetterFunctions();
    RegisterWidgetFunctions();

    // Beyond the resource functions: attaching interfaces to the screens,
    // changing widgets, and asking things of the game.
    luaL_register(luaState_, "Screens", kScreensLib);
    luaL_register(luaState_, "UI", kUILib);
    luaL_register(luaState_, "Game", kGameLib);
    lua_settop(luaState_, 0);
    RegisterScriptLife(luaState_);
}

ScriptManager::~ScriptManager() {
    if (luaState_ != nullptr) {
        lua_close(luaState_);
        luaState_ = nullptr;
    }
}

void ScriptManager::RunFile(const std::string& path) {
    const std::string refusal = RefusalReason(path);
    if (!refusal.empty()) {
        lastError_ = refusal;
        util::ReportOnce("script " + path + " failed: " + refusal);
        util::Logger::GetInstance().Log("fail " + path, 1);
        return;
    }
    const int top = lua_gettop(luaState_);
    int status = luaL_loadfile(luaState_, path.c_str());
    if (status == 0) {
        status = lua_pcall(luaState_, 0, LUA_MULTRET, 0);
    }
    if (status == 0) {
        lastError_.clear();
        lua_settop(luaState_, top);
        util::Logger::GetInstance().Log("ok " + path, 1);
        return;
    }
    const char* message = lua_tostring(luaState_, -1);
    lastError_ = message ? message : "(error object is not a string)";
    lua_settop(luaState_, top);
    util::ReportOnce("script " + path + " failed: " + lastError_);
    util::Logger::GetInstance().Log("fail " + path, 1);
}

void ScriptManager::PushGlobal(const std::string& name) {
    // Reading a global may run a metamethod the script installed on the table of
    // globals; do it protected so a failing one reads as nil, not as a panic.
    GlobalRead read{name.c_str()};
    if (lua_cpcall(luaState_, ProtectedReadGlobal, &read) != 0) {
        const char* message = lua_tostring(luaState_, -1);
        util::ReportOnce("reading global " + name + " failed: " + (message ? message : "?"));
        lua_pop(luaState_, 1);
        lua_pushnil(luaState_);
        lua_setfield(luaState_, LUA_REGISTRYINDEX, "zarvok.global_read");
    }
    lua_getfield(luaState_, LUA_REGISTRYINDEX, "zarvok.global_read");
    lua_pushnil(luaState_);
    lua_setfield(luaState_, LUA_REGISTRYINDEX, "zarvok.global_read");
}

bool ScriptManager::IsGlobalNumber(const std::string& name) {
    PushGlobal(name);
    const bool result = lua_isnumber(luaState_, -1) != 0;
    lua_settop(luaState_, -2);
    return result;
}

bool ScriptManager::IsGlobalString(const std::string& name) {
    PushGlobal(name);
    const bool result = lua_isstring(luaState_, -1) != 0;
    lua_settop(luaState_, -2);
    return result;
}

template <>
double ScriptManager::GetGlobal<double>(const std::string& name) {
    PushGlobal(name);
    ZV_ASSERT(lua_isnumber(luaState_, -1));
    const double value = lua_tonumber(luaState_, -1);
    lua_settop(luaState_, -2);
    return value;
}

template <>
int ScriptManager::GetGlobal<int>(const std::string& name) {
    PushGlobal(name);
    ZV_ASSERT(lua_isnumber(luaState_, -1));
    const int value = util::ToInteger(luaState_, -1);
    lua_settop(luaState_, -2);
    return value;
}

template <>
float ScriptManager::GetGlobal<float>(const std::string& name) {
    return static_cast<float>(GetGlobal<double>(name));
}

template <>
std::string ScriptManager::GetGlobal<std::string>(const std::string& name) {
    PushGlobal(name);
    std::string value;
    if (ZV_ASSERT(lua_isstring(luaState_, -1))) {
        std::size_t length = 0;
        const char* text = lua_tolstring(luaState_, -1, &length);
        value.assign(text, length);
    }
    lua_settop(luaState_, -2);
    return value;
}

void ScriptManager::RegisterFunction(const std::string& name, lua_CFunction fn) {
    lua_pushcclosure(luaState_, fn, 0);
    lua_setfield(luaState_, LUA_GLOBALSINDEX, name.c_str());
}

void ScriptManager::RegisterVariable(void* address, VarKind kind, std::size_t capacity) {
    if (address != nullptr) {
        variables_[address] = Variable{kind, capacity};
    }
}

void ScriptManager::UnregisterVariable(void* address) {
    variables_.erase(address);
}

const ScriptManager::Variable* ScriptManager::FindVariable(void* address) const {
    const auto it = variables_.find(address);
    return it == variables_.end() ? nullptr : &it->second;
}
