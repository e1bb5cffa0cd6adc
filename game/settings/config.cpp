#include "game/settings/config.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <variant>
#include <vector>

#include <lua.hpp>

#include "engine/interpreter/script_mgr.h"
#include "engine/script/script_deadline.h"
#include "game/settings/config_keys.h"
#include "game/settings/language.h"
#include "util/logger.h"
#include "util/lua_base.h"
#include "util/nearest_name.h"
#include "util/report.h"

namespace {

void Complain(const char* key, const std::string& problem, const std::string& fallback) {
    util::ReportOnce(std::string("configuration key ") + key + " " + problem +
                     "; using the default " + fallback);
}

// The value of a Number or Integer key as it is now, as a double.
double NumberOf(const ConfigKey& key) {
    if (float* const* number = std::get_if<float*>(&key.value)) {
        return **number;
    }
    return **std::get_if<int*>(&key.value);
}

void SetNumber(const ConfigKey& key, double value) {
    if (float* const* number = std::get_if<float*>(&key.value)) {
        **number = static_cast<float>(value);
    } else {
        **std::get_if<int*>(&key.value) = util::RoundToInt(value);
    }
}

// Reads a Number or Integer key, refusing what ConfigNumberProblem refuses.
void ReadNumber(const ConfigKey& key) {
    ScriptManager& scripts = ScriptManager::GetInstance();
    const std::string fallback = ConfigNumberText(NumberOf(key));
    if (!scripts.IsGlobalNumber(key.name)) {
        Complain(key.name, "is missing or not a number", fallback);
        return;
    }
    // Checked as read, before narrowing: 1e308 has no float.
    const double read = scripts.GetGlobal<double>(key.name);
    const std::string problem = ConfigNumberProblem(key, read);
    if (!problem.empty()) {
        Complain(key.name, problem, fallback);
        return;
    }
    if (key.kind == ConfigKind::Integer) {
        *std::get<int*>(key.value) = scripts.GetGlobal<int>(key.name);
    } else {
        SetNumber(key, read);
    }
}

void ReadText(const ConfigKey& key) {
    ScriptManager& scripts = ScriptManager::GetInstance();
    std::string& value = *std::get<std::string*>(key.value);
    if (scripts.IsGlobalString(key.name)) {
        value = scripts.GetGlobal<std::string>(key.name);
    } else {
        Complain(key.name, "is missing or not a string", "\"" + value + "\"");
    }
    // The value kept is made to fit too.
    if (key.adjust != nullptr) {
        key.adjust(value);
    }
}

// Optional keys: nil keeps the default without a word.
bool IsGlobalNil(const char* key) {
    return ScriptManager::GetInstance().IsGlobalNil(key);
}

// The value of the global `key` as messages show it, with its Lua type.
struct Shown {
    int type = LUA_TNIL;
    std::string text;
};

// Reads the global `key` raw for a message: false once the interpreter is
// closed. Strings are quoted when `quoteStrings`.
bool ShowGlobal(const char* key, bool quoteStrings, Shown& shown) {
    ScriptManager& scripts = ScriptManager::GetInstance();
    lua_State* L = scripts.GetState();
    if (!scripts.PushRawGlobal(key)) {
        return false;
    }
    shown.type = lua_type(L, -1);
    shown.text = luaL_typename(L, -1);
    if (shown.type == LUA_TNUMBER) {
        shown.text = ConfigNumberText(lua_tonumber(L, -1));
    } else if (shown.type == LUA_TSTRING && quoteStrings) {
        shown.text = std::string("\"") + lua_tostring(L, -1) + "\"";
    }
    lua_pop(L, 1);
    return true;
}

void ReadBoolean(const ConfigKey& key) {
    if (IsGlobalNil(key.name)) {
        return;
    }
    bool& value = *std::get<bool*>(key.value);
    lua_State* L = ScriptManager::GetInstance().GetState();
    if (!ScriptManager::GetInstance().PushRawGlobal(key.name)) {
        return;
    }
    const bool isBool = lua_isboolean(L, -1);
    const bool read = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    if (!isBool) {
        Shown shown;
        ShowGlobal(key.name, true, shown);
        Complain(key.name, "is " + shown.text + ", not true or false", value ? "true" : "false");
        return;
    }
    value = read;
}

// The optional donation address: nil keeps the default, "" hides the button.
void ReadAddress(const ConfigKey& key) {
    if (IsGlobalNil(key.name)) {
        return;
    }
    std::string& value = *std::get<std::string*>(key.value);
    Shown shown;
    if (!ShowGlobal(key.name, false, shown)) {
        return;
    }
    if (shown.type != LUA_TSTRING) {
        Complain(key.name, "is " + shown.text + ", not a string", "\"" + value + "\"");
        return;
    }
    const std::string read = ScriptManager::GetInstance().GetGlobal<std::string>(key.name);
    const std::string problem = read.empty() ? std::string() : AddressProblem(read);
    if (!problem.empty()) {
        Complain(key.name, problem, "\"" + value + "\"");
        return;
    }
    value = read;
}

// The optional language: "zh" or "en"; nil (or a refused value) leaves the
// choice to the player's locale.
void ReadLanguage(const ConfigKey& key) {
    std::string& value = *std::get<std::string*>(key.value);
    const std::string fromLocale = ChooseLanguage("", LanguageOfEnvironment());
    Shown shown;
    if (IsGlobalNil(key.name) || !ShowGlobal(key.name, true, shown)) {
        value = fromLocale;
        return;
    }
    const std::string read = shown.type == LUA_TSTRING
                                 ? ScriptManager::GetInstance().GetGlobal<std::string>(key.name)
                                 : "";
    if (read == "zh" || read == "en") {
        value = read;
        return;
    }
    value = fromLocale;
    Complain(key.name, "is " + shown.text + ", not \"zh\" or \"en\"",
             "of the locale, \"" + value + "\"");
}

// Reads every key by its kind, in the table's order.
void ReadConfigKeys() {
    for (int i = 0; i < ConfigKeyCount(); ++i) {
        const ConfigKey& key = ConfigKeys()[i];
        switch (key.kind) {
            case ConfigKind::Number:
            case ConfigKind::Integer:
                if (!key.optional || !IsGlobalNil(key.name)) {
                    ReadNumber(key);
                }
                break;
            case ConfigKind::Text:
                ReadText(key);
                break;
            case ConfigKind::Boolean:
                ReadBoolean(key);
                break;
            case ConfigKind::Address:
                ReadAddress(key);
                break;
            case ConfigKind::Language:
                ReadLanguage(key);
                break;
        }
    }
    ScriptManager::GetInstance().SetMemoryLimit(static_cast<std::size_t>(kScriptMemory) << 20);
}

// A relative resource folder is taken in `base`, and the default folder's
// name is `given` when the game was told which folder to play.
void ResolveResourceFolder(const std::string& base, const std::string& given) {
    if (!kResDir.empty() && kResDir.front() == '/') {
        return;
    }
    // The folder given with --res holds cfg.lua already: a script that keeps
    // it (sets no kResDir, or the default name) plays it as it was given, not
    // taken again in the folder around it.
    const std::filesystem::path chosen = std::filesystem::path(kResDir).lexically_normal();
    if (!given.empty() && (chosen == std::filesystem::path(kDefaultResDir) ||
                           chosen == std::filesystem::path(given).lexically_normal())) {
        kResDir = given;
        ScriptManager::GetInstance().SetGlobalString("kResDir", kResDir);
        return;
    }
    kResDir = base + kResDir;
    ScriptManager::GetInstance().SetGlobalString("kResDir", kResDir);
}

// A global already holding a number that narrows to `value` keeps the script's
// own spelling of it (0.1 stays 0.1, not the float nearest to it).
void SetGlobalNumber(lua_State* L, const char* key, double value) {
    lua_pushstring(L, key);
    lua_rawget(L, LUA_GLOBALSINDEX);
    const double held = lua_tonumber(L, -1);
    const bool same = lua_type(L, -1) == LUA_TNUMBER &&
                      (held == value || (std::fabs(held) <= FLT_MAX &&
                                         static_cast<float>(held) == static_cast<float>(value)));
    lua_pop(L, 1);
    if (same) {
        return;
    }
    lua_pushstring(L, key);
    lua_pushnumber(L, value);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

void SetGlobalString(lua_State* L, const char* key, const std::string& value) {
    lua_pushstring(L, key);
    lua_pushlstring(L, value.data(), value.size());
    lua_rawset(L, LUA_GLOBALSINDEX);
}

// The body of PublishGameConfig's protected call: only the globals' own
// values, which outlive the call, are touched in it.
int PublishBody(lua_State* L, void*) {
    for (int i = 0; i < ConfigKeyCount(); ++i) {
        const ConfigKey& key = ConfigKeys()[i];
        if (!key.published) {
            continue;
        }
        if (const std::string* const* text = std::get_if<std::string*>(&key.value)) {
            SetGlobalString(L, key.name, **text);
        } else if (bool* const* flag = std::get_if<bool*>(&key.value)) {
            lua_pushstring(L, key.name);
            lua_pushboolean(L, **flag ? 1 : 0);
            lua_rawset(L, LUA_GLOBALSINDEX);
        } else {
            SetGlobalNumber(L, key.name, NumberOf(key));
        }
    }
    return 0;
}

// Values scripts set with Game.SetConfig, kept until the next round begins,
// by the place of their key in the table.
struct ScriptValue {
    bool given = false;
    double value = 0.0;
};

std::vector<ScriptValue>& ScriptValues() {
    static std::vector<ScriptValue> values(static_cast<std::size_t>(ConfigKeyCount()));
    return values;
}

// Why `name` cannot be set by a script, with the settable key it most likely
// meant when it looks like a slip: "...; the keys are kA, kB and kC".
std::string UnsettableKeyProblem(const std::string& name) {
    std::vector<std::string> settable;
    for (int i = 0; i < ConfigKeyCount(); ++i) {
        if (ConfigKeys()[i].scriptSettable) {
            settable.emplace_back(ConfigKeys()[i].name);
        }
    }
    std::string problem = "key \"" + name + "\" cannot be set";
    const std::string nearest = util::NearestName(name, settable);
    if (!nearest.empty()) {
        problem += " (did you mean " + nearest + "?)";
    }
    std::string list;
    for (std::size_t i = 0; i < settable.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == settable.size() ? " and " : ", ") + settable[i];
    }
    return problem + "; the keys are " + list;
}

// Writes the values in use back to the script globals, so the resource
// script lays out its interface for the window the game opens. Runs in a
// protected call: pushing a key may run a script finaliser that raises.
void PublishGameConfig() {
    lua_State* L = ScriptManager::GetInstance().GetState();
    if (L == nullptr) {
        return;
    }
    // An allocation may run a script finaliser: under a deadline the
    // watchdog ends one that never returns.
    int status = 0;
    {
        const ScriptDeadline deadline(L, kHandlerSeconds, "setting the configuration globals");
        status = util::ProtectedCall(L, PublishBody, nullptr, 0, 0);
    }
    if (status != 0) {
        util::ReportOnce(std::string("setting the configuration globals failed: ") +
                         util::ErrorText(L));
        lua_pop(L, 1);
    }
}

// Runs a configuration script and names the globals it set that look like
// keys the game does not read.
void RunConfigScript(const std::string& path) {
    ScriptManager& scripts = ScriptManager::GetInstance();
    const std::set<std::string> before = KeyLikeGlobals(scripts.GetState());
    scripts.RunFile(path);
    TellUnknownKeys(before, KeyLikeGlobals(scripts.GetState()));
}

// Says so when the resource folder is missing, before the scripts in it
// fail one by one.
void CheckResourceFolder() {
    std::error_code ignored;
    if (!std::filesystem::is_directory(kResDir, ignored)) {
        util::ReportOnce("the resource folder " + kResDir +
                         " is missing; the game starts without its resources");
    }
}

}  // namespace

const char* const kLogFileName = "zarvok.log";

void ResetGameConfig() {
    ResetConfigValues();
    ScriptValues().assign(ScriptValues().size(), ScriptValue());
}

bool SetConfigFromScript(const char* key, const double* given, std::string& problem) {
    const std::string name = key;
    const ConfigKey* found = FindConfigKey(name);
    if (found == nullptr || !found->scriptSettable) {
        problem = UnsettableKeyProblem(name);
        return false;
    }
    if (given == nullptr) {
        return true;
    }
    problem = ConfigNumberProblem(*found, *given);
    if (!problem.empty()) {
        problem = name + " " + problem;
        return false;
    }
    ScriptValue& kept = ScriptValues()[static_cast<std::size_t>(found - ConfigKeys())];
    kept.given = true;
    kept.value = *given;
    return true;
}

bool ApplyScriptConfig() {
    bool refill = false;
    std::vector<ScriptValue>& values = ScriptValues();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i].given) {
            continue;
        }
        const ConfigKey& key = ConfigKeys()[i];
        const double before = NumberOf(key);
        SetNumber(key, values[i].value);
        refill = refill || (key.refillsSchedule && NumberOf(key) != before);
        values[i] = ScriptValue();
    }
    return refill;
}

void LoadGameConfig(const std::string& resourceBase, const std::string& givenFolder) {
    util::Logger::GetInstance().Log("begin loading game config", 1);
    CheckResourceFolder();
    RunConfigScript(kResDir + "scripts/cfg.lua");
    ReadConfigKeys();
    ResolveResourceFolder(resourceBase, givenFolder);
    PublishGameConfig();
}

bool LoadUserConfig(const std::string& path, const std::string& resourceBase) {
    std::error_code ignored;
    if (path.empty() || !std::filesystem::exists(path, ignored)) {
        return false;
    }
    // The globals the resource folder's script set stay: the player's script
    // changes only what it sets, and a wrong value keeps the one before.
    const std::string folderBefore = kResDir;
    RunConfigScript(path);
    ReadConfigKeys();
    if (kResDir != folderBefore) {
        ResolveResourceFolder(resourceBase, "");
    }
    PublishGameConfig();
    return true;
}

void LoadGameResources() {
    util::Logger::GetInstance().Log("begin loading game resources", 1);
    CheckResourceFolder();
    ScriptManager::GetInstance().RunFile(kResDir + "scripts/load_res.lua");
}
