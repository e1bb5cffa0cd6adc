#include "game/settings/config.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <lua.hpp>

#include "engine/game_api/game_control.h"
#include "engine/interpreter/script_mgr.h"
#include "engine/script/script_deadline.h"
#include "game/settings/config_keys.h"
#include "game/settings/language.h"
#include "util/logger.h"
#include "util/lua_base.h"
#include "util/nearest_name.h"
#include "util/report.h"

namespace {

constexpr float kDefaultWidth = 760.0f;
constexpr float kDefaultHeight = 520.0f;
const char* const kDefaultTitle = "Zarvok";
const char* const kDefaultResDir = "res_zarvok/";
constexpr float kDefaultPlayerSpeed = 180.0f;
constexpr float kDefaultBulletSpeed = 14.0f;
constexpr int kDefaultBaseBulletNumber = 0;
constexpr bool kDefaultVerticalSync = false;
constexpr int kDefaultFrameLimit = 0;
const char* const kDefaultDonateUrl = "https://zarvok.example.org/donate";
constexpr bool kDefaultFullscreen = false;
// The game's first language; the locale or kLanguage may choose English.
const char* const kDefaultLanguage = "zh";
constexpr int kMaxFrameLimit = 10000;
constexpr int kDefaultScriptMemory = 1024;
constexpr int kMinScriptMemory = 16;

// Bounds that keep a configured value from breaking the window or the
// schedules: a window larger than any display, or more bullets per wave than
// memory holds, would otherwise end the game before it starts.
constexpr float kMaxWindowSide = 16384.0f;
constexpr int kMaxBaseBulletNumber = 10000;
// Speeds beyond this are refused as out of range.
constexpr double kHugeNumber = 1e30;
// The window system refuses titles of megabytes and ends the program; no
// title bar shows more than this anyway.
constexpr std::size_t kMaxTitleBytes = 256;

std::string NumberText(double value) {
    if (std::isnan(value)) {
        return "not a number";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", value);
    return text;
}

std::string RangeText(double low, double high) {
    return NumberText(low) + " to " + NumberText(high);
}

void Complain(const char* key, const std::string& problem, const std::string& fallback) {
    util::ReportOnce(std::string("configuration key ") + key + " " + problem +
                     "; using the default " + fallback);
}

// Why a number is refused for a key within [low, high], or "" when it is
// taken; with `positive`, 0 and below are refused too (a speed of 0 or less
// leaves the game unplayable). Checked as given, before any narrowing.
std::string FloatProblem(double read, double low, double high, bool positive) {
    if (std::isnan(read)) {
        return "is not a number";
    }
    if (!std::isfinite(read) || read < low || read > high) {
        return "is " + NumberText(read) + ", outside the range " + RangeText(low, high);
    }
    if (positive && !(read > 0.0)) {
        return "is " + NumberText(read) + ", not positive";
    }
    return std::string();
}

// Why a number is refused for a whole-number key within [low, high], or ""
// when it is taken.
std::string IntProblem(double exact, int low, int high) {
    if (std::isnan(exact)) {
        return "is not a number";
    }
    if (std::isfinite(exact) && exact != std::floor(exact)) {
        return "is " + NumberText(exact) + ", not a whole number";
    }
    if (!(exact >= low && exact <= high)) {
        return "is " + NumberText(exact) + ", outside the range " + RangeText(low, high);
    }
    return std::string();
}

// Reads a number key within [low, high], refusing what FloatProblem refuses.
void ReadFloat(const char* key, float& value, double low, double high, bool positive = false) {
    ScriptManager& scripts = ScriptManager::GetInstance();
    const std::string fallback = NumberText(value);
    if (!scripts.IsGlobalNumber(key)) {
        Complain(key, "is missing or not a number", fallback);
        return;
    }
    // Checked as read, before narrowing: 1e308 has no float.
    const double read = scripts.GetGlobal<double>(key);
    const std::string problem = FloatProblem(read, low, high, positive);
    if (!problem.empty()) {
        Complain(key, problem, fallback);
        return;
    }
    value = static_cast<float>(read);
}

void ReadInt(const char* key, int& value, int low, int high) {
    ScriptManager& scripts = ScriptManager::GetInstance();
    const std::string fallback = NumberText(value);
    if (!scripts.IsGlobalNumber(key)) {
        Complain(key, "is missing or not a number", fallback);
        return;
    }
    const double exact = scripts.GetGlobal<double>(key);
    const std::string problem = IntProblem(exact, low, high);
    if (!problem.empty()) {
        Complain(key, problem, fallback);
        return;
    }
    const int read = scripts.GetGlobal<int>(key);
    value = read;
}

void ReadString(const char* key, std::string& value) {
    ScriptManager& scripts = ScriptManager::GetInstance();
    if (!scripts.IsGlobalString(key)) {
        Complain(key, "is missing or not a string", "\"" + value + "\"");
        return;
    }
    value = scripts.GetGlobal<std::string>(key);
}

// Cuts a title longer than kMaxTitleBytes after its last whole code page 936
// character within the bound, with a message.
void CapTitle(std::string& title) {
    if (title.size() <= kMaxTitleBytes) {
        return;
    }
    std::size_t end = 0;
    while (end < title.size()) {
        const std::size_t step =
            static_cast<unsigned char>(title[end]) >= 0x81 && end + 1 < title.size() ? 2 : 1;
        if (end + step > kMaxTitleBytes) {
            break;
        }
        end += step;
    }
    util::ReportOnce("configuration key kTitle is " + std::to_string(title.size()) +
                     " bytes long, more than the " + std::to_string(kMaxTitleBytes) +
                     " a title may have; using its first " + std::to_string(end) + " bytes");
    title.resize(end);
}

// Optional keys: nil keeps the default without a word.
bool IsGlobalNil(const char* key) {
    return ScriptManager::GetInstance().IsGlobalNil(key);
}

void ReadOptionalBool(const char* key, bool& value) {
    if (IsGlobalNil(key)) {
        return;
    }
    lua_State* L = ScriptManager::GetInstance().GetState();
    if (!ScriptManager::GetInstance().PushRawGlobal(key)) {
        return;
    }
    const bool isBool = lua_isboolean(L, -1);
    const bool read = lua_toboolean(L, -1) != 0;
    std::string shown = luaL_typename(L, -1);
    if (lua_type(L, -1) == LUA_TNUMBER) {
        shown = NumberText(lua_tonumber(L, -1));
    } else if (lua_type(L, -1) == LUA_TSTRING) {
        shown = std::string("\"") + lua_tostring(L, -1) + "\"";
    }
    lua_pop(L, 1);
    if (!isBool) {
        Complain(key, "is " + shown + ", not true or false", value ? "true" : "false");
        return;
    }
    value = read;
}

// Why `url` is refused as the donation address, or "" when it is taken: an
// http:// or https:// address with something after the scheme, and no space
// or control character (the address goes to the desktop's opener as it is).
std::string UrlProblem(const std::string& url) {
    const auto starts = [&url](const char* scheme) {
        const std::size_t length = std::strlen(scheme);
        if (url.size() <= length) {
            return false;
        }
        for (std::size_t i = 0; i < length; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) {
                return false;
            }
        }
        return true;
    };
    if (!starts("http://") && !starts("https://")) {
        return "is \"" + url + "\", not an http:// or https:// address";
    }
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            return "holds a space or a control character";
        }
    }
    return std::string();
}

// The optional donation address: nil keeps the default, "" hides the button.
void ReadOptionalUrl(const char* key, std::string& value) {
    if (IsGlobalNil(key)) {
        return;
    }
    ScriptManager& scripts = ScriptManager::GetInstance();
    lua_State* L = scripts.GetState();
    if (!scripts.PushRawGlobal(key)) {
        return;
    }
    const int type = lua_type(L, -1);
    const std::string shown =
        type == LUA_TNUMBER ? NumberText(lua_tonumber(L, -1)) : luaL_typename(L, -1);
    lua_pop(L, 1);
    if (type != LUA_TSTRING) {
        Complain(key, "is " + shown + ", not a string", "\"" + value + "\"");
        return;
    }
    const std::string read = scripts.GetGlobal<std::string>(key);
    if (read.empty()) {
        value = read;
        return;
    }
    const std::string problem = UrlProblem(read);
    if (!problem.empty()) {
        Complain(key, problem, "\"" + value + "\"");
        return;
    }
    value = read;
}

// The optional language: "zh" or "en"; nil (or a refused value) leaves the
// choice to the player's locale.
void ReadOptionalLanguage(const char* key, std::string& value) {
    const std::string fromLocale = ChooseLanguage("", LanguageOfEnvironment());
    if (IsGlobalNil(key)) {
        value = fromLocale;
        return;
    }
    ScriptManager& scripts = ScriptManager::GetInstance();
    lua_State* L = scripts.GetState();
    if (!scripts.PushRawGlobal(key)) {
        value = fromLocale;
        return;
    }
    const int type = lua_type(L, -1);
    const std::string shown = type == LUA_TNUMBER   ? NumberText(lua_tonumber(L, -1))
                              : type == LUA_TSTRING ? std::string("\"") + lua_tostring(L, -1) + "\""
                                                    : std::string(luaL_typename(L, -1));
    lua_pop(L, 1);
    const std::string read = type == LUA_TSTRING ? scripts.GetGlobal<std::string>(key) : "";
    if (read == "zh" || read == "en") {
        value = read;
        return;
    }
    value = fromLocale;
    Complain(key, "is " + shown + ", not \"zh\" or \"en\"", "of the locale, \"" + value + "\"");
}

void ReadOptionalInt(const char* key, int& value, int low, int high) {
    if (!IsGlobalNil(key)) {
        ReadInt(key, value, low, high);
    }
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
    SetGlobalNumber(L, "kWidth", kWidth);
    SetGlobalNumber(L, "kHeight", kHeight);
    SetGlobalString(L, "kTitle", kTitle);
    SetGlobalString(L, "kResDir", kResDir);
    SetGlobalNumber(L, "kPlayerSpeed", kPlayerSpeed);
    SetGlobalNumber(L, "kBulletSpeed", kBulletSpeed);
    SetGlobalNumber(L, "kBaseBulletNumber", kBaseBulletNumber);
    lua_pushstring(L, "kVerticalSync");
    lua_pushboolean(L, kVerticalSync ? 1 : 0);
    lua_rawset(L, LUA_GLOBALSINDEX);
    SetGlobalNumber(L, "kFrameLimit", kFrameLimit);
    lua_pushstring(L, "kFullscreen");
    lua_pushboolean(L, kFullscreen ? 1 : 0);
    lua_rawset(L, LUA_GLOBALSINDEX);
    SetGlobalString(L, "kDonateUrl", kDonateUrl);
    SetGlobalString(L, "kLanguage", kLanguage);
    return 0;
}

// Values scripts set with Game.SetConfig, kept until the next round begins.
struct ScriptConfig {
    bool hasPlayerSpeed = false;
    bool hasBulletSpeed = false;
    bool hasBaseBulletNumber = false;
    float playerSpeed = 0.0f;
    float bulletSpeed = 0.0f;
    int baseBulletNumber = 0;
};

ScriptConfig gScriptConfig;

// The keys a script may set with Game.SetConfig.
const std::vector<std::string> kScriptSettableKeys = {"kPlayerSpeed", "kBulletSpeed",
                                                      "kBaseBulletNumber"};

// Why `name` cannot be set by a script, with the settable key it most likely
// meant when it looks like a slip.
std::string UnsettableKeyProblem(const std::string& name) {
    std::string problem = "key \"" + name + "\" cannot be set";
    const std::string nearest = util::NearestName(name, kScriptSettableKeys);
    if (!nearest.empty()) {
        problem += " (did you mean " + nearest + "?)";
    }
    return problem + "; the keys are kPlayerSpeed, kBulletSpeed and kBaseBulletNumber";
}

// Game.SetConfig's check: the keys a script may set during the game, with the
// checks cfg.lua's values get. A null `given` checks the key alone.
bool SetConfigFromScript(const char* key, const double* given, std::string& problem) {
    const std::string name = key;
    if (std::find(kScriptSettableKeys.begin(), kScriptSettableKeys.end(), name) ==
        kScriptSettableKeys.end()) {
        problem = UnsettableKeyProblem(name);
        return false;
    }
    if (given == nullptr) {
        return true;
    }
    const double value = *given;
    if (name == "kPlayerSpeed" || name == "kBulletSpeed") {
        problem = FloatProblem(value, -kHugeNumber, kHugeNumber, true);
        if (!problem.empty()) {
            problem = name + " " + problem;
            return false;
        }
        const bool player = name == "kPlayerSpeed";
        (player ? gScriptConfig.hasPlayerSpeed : gScriptConfig.hasBulletSpeed) = true;
        (player ? gScriptConfig.playerSpeed : gScriptConfig.bulletSpeed) =
            static_cast<float>(value);
        return true;
    }
    problem = IntProblem(value, -kMaxBaseBulletNumber, kMaxBaseBulletNumber);
    if (!problem.empty()) {
        problem = name + " " + problem;
        return false;
    }
    gScriptConfig.hasBaseBulletNumber = true;
    gScriptConfig.baseBulletNumber = util::RoundToInt(value);
    return true;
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

void ReadConfigKeys();

// Runs a configuration script and names the globals it set that look like
// keys the game does not read.
void RunConfigScript(const std::string& path) {
    ScriptManager& scripts = ScriptManager::GetInstance();
    const std::set<std::string> before = KeyLikeGlobals(scripts.GetState());
    scripts.RunFile(path);
    TellUnknownKeys(before, KeyLikeGlobals(scripts.GetState()));
}

// kResDir is a plain prefix of every path the game builds: without its final
// "/" the file names would run into the folder name. An empty prefix (the
// working folder) stays empty.
void EndWithSlash(std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return;
    }
    util::ReportOnce("configuration key kResDir \"" + folder +
                     "\" does not end with \"/\"; using \"" + folder + "/\"");
    folder += '/';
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

float kWidth = kDefaultWidth;
float kHeight = kDefaultHeight;
std::string kTitle = kDefaultTitle;
std::string kResDir = kDefaultResDir;
float kPlayerSpeed = kDefaultPlayerSpeed;
float kBulletSpeed = kDefaultBulletSpeed;
int kBaseBulletNumber = kDefaultBaseBulletNumber;
bool kVerticalSync = kDefaultVerticalSync;
int kFrameLimit = kDefaultFrameLimit;
std::string kDonateUrl = kDefaultDonateUrl;
bool kFullscreen = kDefaultFullscreen;
std::string kLanguage = kDefaultLanguage;
int kScriptMemory = kDefaultScriptMemory;

const char* const kLogFileName = "zarvok.log";

void ResetGameConfig() {
    kWidth = kDefaultWidth;
    kHeight = kDefaultHeight;
    kTitle = kDefaultTitle;
    kResDir = kDefaultResDir;
    kPlayerSpeed = kDefaultPlayerSpeed;
    kBulletSpeed = kDefaultBulletSpeed;
    kBaseBulletNumber = kDefaultBaseBulletNumber;
    kVerticalSync = kDefaultVerticalSync;
    kFrameLimit = kDefaultFrameLimit;
    kDonateUrl = kDefaultDonateUrl;
    kFullscreen = kDefaultFullscreen;
    kLanguage = kDefaultLanguage;
    kScriptMemory = kDefaultScriptMemory;
    gScriptConfig = ScriptConfig();
}

bool ApplyScriptConfig() {
    ScriptConfig& given = gScriptConfig;
    if (given.hasPlayerSpeed) {
        kPlayerSpeed = given.playerSpeed;
    }
    if (given.hasBulletSpeed) {
        kBulletSpeed = given.bulletSpeed;
    }
    const bool bulletsChanged =
        given.hasBaseBulletNumber && given.baseBulletNumber != kBaseBulletNumber;
    if (given.hasBaseBulletNumber) {
        kBaseBulletNumber = given.baseBulletNumber;
    }
    given = ScriptConfig();
    return bulletsChanged;
}

void LoadGameConfig(const std::string& resourceBase, const std::string& givenFolder) {
    util::Logger::GetInstance().Log("begin loading game config", 1);
    InstallConfigSetter(SetConfigFromScript);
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

namespace {

void ReadConfigKeys() {
    ReadFloat("kWidth", kWidth, 1.0f, kMaxWindowSide);
    ReadFloat("kHeight", kHeight, 1.0f, kMaxWindowSide);
    ReadString("kTitle", kTitle);
    CapTitle(kTitle);
    ReadString("kResDir", kResDir);
    EndWithSlash(kResDir);
    ReadFloat("kPlayerSpeed", kPlayerSpeed, -kHugeNumber, kHugeNumber, true);
    ReadFloat("kBulletSpeed", kBulletSpeed, -kHugeNumber, kHugeNumber, true);
    ReadInt("kBaseBulletNumber", kBaseBulletNumber, -kMaxBaseBulletNumber, kMaxBaseBulletNumber);
    ReadOptionalBool("kVerticalSync", kVerticalSync);
    ReadOptionalInt("kFrameLimit", kFrameLimit, 0, kMaxFrameLimit);
    ReadOptionalInt("kScriptMemory", kScriptMemory, kMinScriptMemory, kDefaultScriptMemory);
    ScriptManager::GetInstance().SetMemoryLimit(static_cast<std::size_t>(kScriptMemory) << 20);
    ReadOptionalBool("kFullscreen", kFullscreen);
    ReadOptionalUrl("kDonateUrl", kDonateUrl);
    ReadOptionalLanguage("kLanguage", kLanguage);
}

}  // namespace

void LoadGameResources() {
    util::Logger::GetInstance().Log("begin loading game resources", 1);
    InstallConfigSetter(SetConfigFromScript);
    CheckResourceFolder();
    ScriptManager::GetInstance().RunFile(kResDir + "scripts/load_res.lua");
}
