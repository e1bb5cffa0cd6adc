#include "engine/interpreter/script_mgr.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/mute_lua.h"
#include "engine/audio/sound_mgr_lua.h"
#include "engine/game_api/game_lua.h"
#include "engine/game_api/input_lua.h"
#include "engine/game_api/timers_lua.h"
#include "engine/interpreter/script_loaders.h"
#include "engine/interpreter/script_mgr_lua.h"
#include "engine/resources/charset_mgr_lua.h"
#include "engine/resources/font_mgr_lua.h"
#include "engine/resources/image_mgr_lua.h"
#include "engine/resources/soundbuf_mgr_lua.h"
#include "engine/resources/string_mgr_lua.h"
#include "engine/save/save_lua.h"
#include "engine/script/missing_names.h"
#include "engine/script/script_callback.h"
#include "engine/script/script_confine.h"
#include "engine/script/script_deadline.h"
#include "engine/script/script_exit.h"
#include "engine/script/script_finalisers.h"
#include "engine/script/table_reader.h"
#include "engine/ui/screen_roots_lua.h"
#include "engine/ui/ui_caption_lua.h"
#include "engine/ui/ui_lua.h"
#include "engine/ui/ui_table_lua.h"
#include "util/assert.h"
#include "util/logger.h"
#include "util/lua_base.h"
#include "util/number_cast.h"
#include "util/random.h"
#include "util/report.h"

namespace {

// The last line behind the protected-call rule (util/lua_base.h): an error
// raised outside any protected call would otherwise end the process with the
// interpreter's own "PANIC" line. Says what happened and ends at once, without
// running exit handlers that could reach the interpreter again.
int Panic(lua_State* L) {
    util::ReportOnce(std::string("stopped: an error escaped the script interpreter: ") +
                     util::ErrorText(L));
    std::fflush(nullptr);
    std::_Exit(1);
}

int OpenSurfaceBody(lua_State* L, void* /*data*/) {
    OpenScriptSurface(L);
    return 0;
}

struct Load {
    const char* path;
    const char* refusal;
    int status;
};

// Loads the script file (making its chunk name allocates); returns the chunk
// or the load error, with the status in `data`.
int LoadBody(lua_State* L, void* data) {
    Load* load = static_cast<Load*>(data);
    load->status = LoadScriptFile(L, load->path, &load->refusal);
    return 1;
}

struct Registration {
    const char* name;
    lua_CFunction function;
};

int RegisterBody(lua_State* L, void* data) {
    const Registration* registration = static_cast<const Registration*>(data);
    lua_pushcfunction(L, registration->function);
    lua_setfield(L, LUA_GLOBALSINDEX, registration->name);
    return 0;
}

struct RawName {
    const char* bytes;
    std::size_t length;
};

int RawGlobalBody(lua_State* L, void* data) {
    const RawName* name = static_cast<const RawName*>(data);
    lua_pushlstring(L, name->bytes, name->length);
    lua_rawget(L, LUA_GLOBALSINDEX);
    return 1;
}

struct SetName {
    const char* name;
    const char* value;
    std::size_t length;
};

int SetStringBody(lua_State* L, void* data) {
    const SetName* set = static_cast<const SetName*>(data);
    lua_pushstring(L, set->name);
    lua_pushlstring(L, set->value, set->length);
    lua_rawset(L, LUA_GLOBALSINDEX);
    return 0;
}

// The libraries a program added to the engine's tables, in the order added.
using Library = std::pair<const char*, const luaL_Reg*>;

std::vector<Library>& AddedLibraries() {
    static std::vector<Library> libraries;
    return libraries;
}

int AddLibraryBody(lua_State* L, void* data) {
    const Library* library = static_cast<const Library*>(data);
    luaL_register(L, library->first, library->second);
    return 0;
}

// Closes the interpreter before the first singleton goes at exit, in a
// program that did not close it itself.
void CloseScriptsBeforeSingletonsGo() {
    if (ScriptManager::IsAlive()) {
        ScriptManager::GetInstance().Close();
    }
}

}  // namespace

void SeedScriptRandom(std::uint32_t seed) {
    // The interpreter's math.random draws from the C library's rand(), and
    // its math.randomseed only calls srand(): the same, here, without going
    // through a function a script may have replaced.
    std::srand(static_cast<unsigned int>(seed & 0x7FFFFFFFu));
}

void OpenScriptSurface(lua_State* L) {
    luaL_openlibs(L);
    ConfineScriptLibraries(L);
    ReplaceScriptExit(L);
    InstallScriptLoaders(L);
    // Left alone, math.random gives the same numbers in every run: seed it
    // from the game's generator, as a script's math.randomseed would (which
    // still works afterwards).
    lua_getfield(L, LUA_GLOBALSINDEX, "math");
    lua_getfield(L, -1, "randomseed");
    lua_pushnumber(L, static_cast<lua_Number>(util::ScriptSeed()));
    lua_call(L, 1, 0);
    lua_pop(L, 1);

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
    luaL_register(L, "UI", kUICaptionLib);
    luaL_register(L, "Game", kGameLib);
    luaL_register(L, "Game", kTimersLib);
    luaL_register(L, "Game", kInputLib);
    luaL_register(L, "Game", kMuteLib);
    luaL_register(L, "Game", kSaveLib);
    lua_settop(L, 0);
    for (const Library& library : AddedLibraries()) {
        luaL_register(L, library.first, library.second);
        lua_settop(L, 0);
    }
    // After every library: their names are the ones suggested for a slip.
    for (const char* table : {"Game", "UI", "Screens"}) {
        WatchMissingNames(L, table);
    }
    RegisterScriptLife(L);
}

ScriptManager::ScriptManager() {
    luaState_ = lua_newstate(ScriptAllocator, &memory_);
    if (luaState_ == nullptr) {
        util::ReportOnce("not enough memory to create the script interpreter");
        throw std::bad_alloc();
    }
    memory_.L = luaState_;
    lua_atpanic(luaState_, Panic);
    if (util::ProtectedCall(luaState_, OpenSurfaceBody, nullptr, 0, 0) != 0) {
        util::ReportOnce(std::string("opening the script functions failed: ") +
                         util::ErrorText(luaState_));
        lua_pop(luaState_, 1);
    }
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
    // script function. Script finalisers run first, each under the handler's
    // time limit and all within kCloseScriptSeconds: inside lua_close the
    // interpreter runs finalisers with hooks off, where nothing could stop
    // one that never returns.
    RunScriptFinalisers(luaState_, kHandlerSeconds, kCloseScriptSeconds);
    memory_.L = nullptr;
    {
        // What is left are the engine's own finalisers; the watchdog still
        // bounds the close as a whole.
        const ScriptCloseBound bound(luaState_, kCloseScriptSeconds,
                                     "closing the script interpreter");
        lua_close(luaState_);
    }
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
    Load load{path.c_str(), nullptr, 0};
    int status = util::ProtectedCall(luaState_, LoadBody, &load, 0, 1);
    const char* refusal = status == 0 ? load.refusal : nullptr;
    if (status == 0) {
        status = load.status;
    }
    if (status == 0) {
        const util::ScriptCall* const scope = util::ScriptCall::Current();
        {
            const ScriptDeadline deadline(luaState_, runFileSeconds_, path.c_str());
            status = lua_pcall(luaState_, 0, LUA_MULTRET, 0);
        }
        util::ScriptCall::Restore(const_cast<util::ScriptCall*>(scope));
    }
    const bool memoryTold = TellScriptMemoryRefusal(memory_);
    // A script ending the game with os.exit stopped where it asked to.
    if (status == 0 || (refusal == nullptr && ScriptExitRequested())) {
        lastError_.clear();
        lua_settop(luaState_, top);
        util::Logger::GetInstance().Log("ok " + path, 1);
        return;
    }
    lastError_ = refusal != nullptr ? refusal : ExplainMissingCall(util::ErrorText(luaState_));
    lua_settop(luaState_, top);
    if (!(status == LUA_ERRMEM && memoryTold)) {
        util::ReportOnce("script " + path + " failed: " + lastError_);
    }
    util::Logger::GetInstance().Log("fail " + path, 1);
}

void ScriptManager::SetMemoryLimit(std::size_t bytes) {
    memory_.limit = bytes;
}

bool ScriptManager::PushGlobal(const std::string& name) {
    if (luaState_ == nullptr) {
        return false;
    }
    if (globalsRaw_) {
        return PushRawGlobal(name);
    }
    // Reading a global may run a metamethod the script installed on the table of
    // globals; a failing one reads as nil, and one that runs too long is stopped
    // by the handler's time limit. After such a stop the rest is read raw: each
    // further read would cost the whole limit again.
    const std::string what = "reading global " + name;
    bool stopped = false;
    {
        const ScriptDeadline deadline(luaState_, kHandlerSeconds, what.c_str());
        GetFieldProtected(luaState_, LUA_GLOBALSINDEX, name.data(), name.size(), what.c_str());
        stopped = ScriptDeadlinePassed();
    }
    if (stopped) {
        globalsRaw_ = true;
        util::ReportOnce("reading global " + name +
                         " ran longer than the time limit; the table of globals' metamethods "
                         "are left out of every later read");
    }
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
        value = util::TextAt(luaState_, -1);
    }
    lua_settop(luaState_, -2);
    return value;
}

void ScriptManager::RegisterFunction(const std::string& name, lua_CFunction fn) {
    if (luaState_ == nullptr) {
        return;
    }
    Registration registration{name.c_str(), fn};
    if (util::ProtectedCall(luaState_, RegisterBody, &registration, 0, 0) != 0) {
        util::ReportOnce("registering " + name + " failed: " + util::ErrorText(luaState_));
        lua_pop(luaState_, 1);
    }
}

void ScriptManager::AddLibrary(const char* table, const luaL_Reg* functions) {
    std::vector<Library>& libraries = AddedLibraries();
    Library library(table, functions);
    for (const Library& added : libraries) {
        if (added == library) {
            return;
        }
    }
    libraries.push_back(library);
    lua_State* L = IsAlive() ? GetInstance().GetState() : nullptr;
    if (L == nullptr) {
        return;
    }
    const int top = lua_gettop(L);
    if (util::ProtectedCall(L, AddLibraryBody, &library, 0, 0) != 0) {
        util::ReportOnce(std::string("registering the table ") + table +
                         " failed: " + util::ErrorText(L));
    }
    lua_settop(L, top);
}

bool ScriptManager::PushRawGlobal(const std::string& name) {
    if (luaState_ == nullptr) {
        return false;
    }
    RawName raw{name.data(), name.size()};
    // No metamethod runs, but an allocation may run a script finaliser: under
    // a deadline the watchdog ends one that never returns.
    int status = 0;
    {
        const ScriptDeadline deadline(luaState_, kHandlerSeconds, "reading a global");
        status = util::ProtectedCall(luaState_, RawGlobalBody, &raw, 0, 1);
    }
    if (status != 0) {
        util::ReportOnce("reading global " + name + " failed: " + util::ErrorText(luaState_));
        lua_pop(luaState_, 1);
        lua_pushnil(luaState_);
    }
    return true;
}

bool ScriptManager::IsGlobalNil(const std::string& name) {
    if (!PushRawGlobal(name)) {
        return true;
    }
    const bool nil = lua_isnil(luaState_, -1);
    lua_pop(luaState_, 1);
    return nil;
}

void ScriptManager::SetGlobalString(const std::string& name, const std::string& value) {
    if (luaState_ == nullptr) {
        return;
    }
    SetName set{name.c_str(), value.data(), value.size()};
    int status = 0;
    {
        const ScriptDeadline deadline(luaState_, kHandlerSeconds, "setting a global");
        status = util::ProtectedCall(luaState_, SetStringBody, &set, 0, 0);
    }
    if (status != 0) {
        util::ReportOnce("setting global " + name + " failed: " + util::ErrorText(luaState_));
        lua_pop(luaState_, 1);
    }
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
