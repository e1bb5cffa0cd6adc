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
#include "util/lua_table.h"
#include "util/report.h"

namespace {

// Closes the interpreter before the first singleton goes at exit, in a
// program that did not close it itself.
void CloseScriptsBeforeSingletonsGo() {
    if (ScriptManager::IsAlive()) {
        ScriptManager::GetInstance().Close();
    }
}

}  // namespace

void OpenScriptSurface(lua_State* L) {
    luaL_openlibs(L);
    InstallScriptLoaders(L);

    luaL_register(L, "CharsetManager", kCharsetManagerLib);
    luaL_register(L, "FontManager", kFontManagerLib);
    luaL_register(L, "ImageManager", kImageManagerLib);
    luaL_register(L, "SoundManager", kSoundManagerLib);
    luaL_register(L, "SoundbufManager", kSoundbufManagerLib);
    luaL_register(L, "StringManager", kStringManagerLib);
    lua_settop(L, 0);

    RegisterImageMetatable(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaL_register(L, nullptr, kSetterFunctions);
    luaL_register(L, nullptr, kWidgetFunctions);
    lua_settop(L, 0);

    // Beyond the resource functions: attaching interfaces to the screens,
    // changing widgets, and asking things of the game.
    luaL_register(L, "Screens", kScreensLib);
    luaL_register(L, "UI", kUILib);
    luaL_register(L, "Game", kGameLib);
    lua_settop(L, 0);
    RegisterScriptLife(L);
}

ScriptManager::ScriptManager() {
    luaState_ = luaL_newstate();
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
    const char* message = refusal != nullptr ? refusal : lua_tostring(luaState_, -1);
    lastError_ = message ? message : "(error object is not a string)";
    lua_settop(luaState_, top);
    util::ReportOnce("script " + path + " failed: " + lastError_);
    util::Logger::GetInstance().Log("fail " + path, 1);
}

bool ScriptManager::PushGlobal(const std::string& name) {
    if (luaState_ == nullptr) {
        return false;
    }
    // Reading a global may run a metamethod the script installed on the table of
    // globals; a failing one reads as nil.
    lua_pushlstring(luaState_, name.data(), name.size());
    util::GetTableProtected(luaState_, LUA_GLOBALSINDEX, ("reading global " + name).c_str());
    return true;
}

bool ScriptManager::IsGlobalNumber(const std::string& name) {
    if (!PushGlobal(name)) {
        return false;
    }
    const bool result = lua_isnumber(luaState_, -1) != 0;
    lua_settop(luaState_, -2);
    return result;
}

bool ScriptManager::IsGlobalString(const std::string& name) {
    if (!PushGlobal(name)) {
        return false;
    }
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
    return static_cast<float>(GetGlobal<double>(name));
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
    lua_pushcclosure(luaState_, fn, 0);
    lua_setfield(luaState_, LUA_GLOBALSINDEX, name.c_str());
}

void ScriptManager::RegisterVariable(void* address, VarKind kind, std::size_t capacity) {
    RegisterScriptVariable(address, kind, capacity);
}

void ScriptManager::UnregisterVariable(void* address) {
    UnregisterScriptVariable(address);
}

const ScriptManager::Variable* ScriptManager::FindVariable(void* address) const {
    return FindScriptVariable(address);
}
