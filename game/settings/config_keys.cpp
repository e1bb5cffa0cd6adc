/*
 * Holds the table of configuration keys: each entry ties a key name to the global variable it
 * fills, its kind, its default, its range and its flags. MakeKeys builds the table once, on the
 * first call to Keys, and ConfigKeys, ConfigKeyCount and FindConfigKey expose it.
 * ResetConfigValues writes the defaults from the table back into the globals. ConfigNumberProblem
 * and AddressProblem judge values as they are read. KeyLikeGlobals lists the globals before and
 * after a script runs, and TellUnknownKeys names the new ones the table lacks.
 */
#include "game/settings/config_keys.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <lua.hpp>

#include "util/nearest_name.h"
#include "util/report.h"

// ResolveResourceFolder compares a script's kResDir against this name to decide whether the folder
// given with --res is meant.
const char* const kDefaultResDir = "res_zarvok/";

namespace {

constexpr float kDefaultWidth = 760.0f;
constexpr float kDefaultHeight = 520.0f;
const char* const kDefaultTitle = "Zarvok";
constexpr float kDefaultPlayerSpeed = 180.0f;
constexpr float kDefaultBulletSpeed = 14.0f;
constexpr int kDefaultBaseBulletNumber = 0;
constexpr bool kDefaultVerticalSync = false;
constexpr int kDefaultFrameLimit = 0;
constexpr bool kDefaultFullscreen = false;
const char* const kDefaultDonateUrl = "https://zarvok.example.org/donate";
// This is in megabytes: ReadConfigKeys shifts it left by 20, so 1024 gives a bound of 1024 << 20
// bytes. It is also the largest value kScriptMemory may take.
constexpr int kDefaultScriptMemory = 1024;
// The game's first language; the locale or kLanguage may choose English.
const char* const kDefaultLanguage = "zh";

// Bounds that keep a configured value from breaking the window or the
// schedules: a window larger than any display, or more bullets per wave than
// memory holds, would otherwise end the game before it starts.
constexpr double kMaxWindowSide = 16384.0;
constexpr double kMaxBaseBulletNumber = 10000.0;
constexpr double kMaxFrameLimit = 10000.0;
// Together with kDefaultScriptMemory, this bounds kScriptMemory to 16 through 1024 megabytes, so
// cfg.lua can only lower the interpreter's bound.
constexpr double kMinScriptMemory = 16.0;
// Speeds beyond this are refused as out of range.
constexpr double kHugeNumber = 1e30;
// The window system refuses titles of megabytes and ends the program; no
// title bar shows more than this anyway.
constexpr std::size_t kMaxTitleBytes = 256;

// Cuts a title longer than kMaxTitleBytes after its last whole code page 936
// character within the bound, with a message.
void CapTitle(std::string& title) {
    if (title.size() <= kMaxTitleBytes) {
        return;
    }
    std::size_t end = 0;
    // A byte of 0x81 or more starts a two-byte character when another byte follows it. Example:
    // with 255 single bytes and a lead byte at index 255, the step is 2 and 257 > 256, so 255
    // bytes are kept and no character is split.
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
    // The title is cut after the report, so the message still gives the original length.
    title.resize(end);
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

// The fallback is kept as a double in key.number, and ResetConfigValues narrows it back to the
// variable's own type.
ConfigKey Number(const char* name, float* value, float fallback, double low, double high) {
    ConfigKey key{name, ConfigKind::Number, value};
    key.number = fallback;
    key.low = low;
    key.high = high;
    return key;
}

ConfigKey Integer(const char* name, int* value, int fallback, double low, double high) {
    ConfigKey key{name, ConfigKind::Integer, value};
    key.number = fallback;
    key.low = low;
    key.high = high;
    return key;
}

// The kind is passed in, so Text, Address and Language keys share one builder; the fallback is
// kept in key.text.
ConfigKey Text(const char* name, ConfigKind kind, std::string* value, const char* fallback) {
    ConfigKey key{name, kind, value};
    key.text = fallback;
    return key;
}

// Boolean keys are always optional: ReadBoolean leaves the value alone when the global is nil. The
// default is stored as 1.0 or 0.0 and is read back as number != 0.
ConfigKey Boolean(const char* name, bool* value, bool fallback) {
    ConfigKey key{name, ConfigKind::Boolean, value};
    key.number = fallback ? 1.0 : 0.0;
    key.optional = true;
    return key;
}

// These wrappers take and return a key by value, so the flags chain around a builder call.
ConfigKey Optional(ConfigKey key) {
    key.optional = true;
    return key;
}

ConfigKey Positive(ConfigKey key) {
    key.positive = true;
    return key;
}

ConfigKey ScriptSettable(ConfigKey key) {
    key.scriptSettable = true;
    return key;
}

ConfigKey Adjusted(ConfigKey key, void (*adjust)(std::string&)) {
    key.adjust = adjust;
    return key;
}

std::vector<ConfigKey> MakeKeys() {
    // The range is symmetric, -10000 to 10000. refillsSchedule makes ApplyScriptConfig report a
    // change to this key.
    ConfigKey bullets =
        ScriptSettable(Integer("kBaseBulletNumber", &kBaseBulletNumber, kDefaultBaseBulletNumber,
                               -kMaxBaseBulletNumber, kMaxBaseBulletNumber));
    bullets.refillsSchedule = true;
    ConfigKey memory = Optional(Integer("kScriptMemory", &kScriptMemory, kDefaultScriptMemory,
                                        kMinScriptMemory, kDefaultScriptMemory));
    // Read for the interpreter's bound only; scripts do not see it set.
    memory.published = false;
    // The order here is the order keys are read and published. ScriptValues in config.cpp is
    // indexed by the same positions, through found - ConfigKeys().
    return {
        Number("kWidth", &kWidth, kDefaultWidth, 1.0, kMaxWindowSide),
        Number("kHeight", &kHeight, kDefaultHeight, 1.0, kMaxWindowSide),
        Adjusted(Text("kTitle", ConfigKind::Text, &kTitle, kDefaultTitle), CapTitle),
        Adjusted(Text("kResDir", ConfigKind::Text, &kResDir, kDefaultResDir), EndWithSlash),
        ScriptSettable(Positive(
            Number("kPlayerSpeed", &kPlayerSpeed, kDefaultPlayerSpeed, -kHugeNumber, kHugeNumber))),
        ScriptSettable(Positive(
            Number("kBulletSpeed", &kBulletSpeed, kDefaultBulletSpeed, -kHugeNumber, kHugeNumber))),
        bullets,
        Boolean("kVerticalSync", &kVerticalSync, kDefaultVerticalSync),
        Optional(Integer("kFrameLimit", &kFrameLimit, kDefaultFrameLimit, 0.0, kMaxFrameLimit)),
        memory,
        Boolean("kFullscreen", &kFullscreen, kDefaultFullscreen),
        Optional(Text("kDonateUrl", ConfigKind::Address, &kDonateUrl, kDefaultDonateUrl)),
        Optional(Text("kLanguage", ConfigKind::Language, &kLanguage, kDefaultLanguage)),
    };
}

const std::vector<ConfigKey>& Keys() {
    // The vector is built once and never changed afterwards, so the pointers from ConfigKeys and
    // FindConfigKey stay valid.
    static const std::vector<ConfigKey> keys = MakeKeys();
    return keys;
}

bool LooksLikeKey(const char* name, std::size_t length) {
    // "kWidht" passes this test, while "kx" and "k" do not; TellUnknownKeys then judges only names
    // that pass.
    return length >= 2 && name[0] == 'k' && name[1] >= 'A' && name[1] <= 'Z';
}

// Lists the globals inside a protected call: walking a table raises no
// error, but any call into the interpreter from C++ runs protected.
int CollectKeyLikeGlobals(lua_State* L) {
    // lua_cpcall hands the set's address in as a light userdata at index 1.
    auto* names = static_cast<std::set<std::string>*>(lua_touserdata(L, 1));
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        // lua_next pushes a key and a value; popping the value leaves the key for the next step.
        // The string check keeps lua_tolstring from turning a number key into a string in place,
        // which would break the walk.
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* name = lua_tolstring(L, -1, &length);
            if (LooksLikeKey(name, length)) {
                names->insert(std::string(name, length));
            }
        }
    }
    return 0;
}

}  // namespace

// The globals start at their defaults, so they hold usable values before any script runs.
float kWidth = kDefaultWidth;
float kHeight = kDefaultHeight;
std::string kTitle = kDefaultTitle;
std::string kResDir = kDefaultResDir;
float kPlayerSpeed = kDefaultPlayerSpeed;
float kBulletSpeed = kDefaultBulletSpeed;
int kBaseBulletNumber = kDefaultBaseBulletNumber;
bool kVerticalSync = kDefaultVerticalSync;
int kFrameLimit = kDefaultFrameLimit;
bool kFullscreen = kDefaultFullscreen;
std::string kDonateUrl = kDefaultDonateUrl;
int kScriptMemory = kDefaultScriptMemory;
std::string kLanguage = kDefaultLanguage;

const ConfigKey* ConfigKeys() {
    return Keys().data();
}

int ConfigKeyCount() {
    return static_cast<int>(Keys().size());
}

// This is a linear search over the 13 keys; it returns a pointer into the static table, or null
// when no key has that name.
const ConfigKey* FindConfigKey(const std::string& name) {
    for (const ConfigKey& key : Keys()) {
        if (name == key.name) {
            return &key;
        }
    }
    return nullptr;
}

const std::set<std::string>& KnownConfigKeys() {
    // The set is filled once from the table; TellUnknownKeys uses it for lookups and copies it
    // into a list for NearestName.
    static const std::set<std::string> names = [] {
        std::set<std::string> all;
        for (const ConfigKey& key : Keys()) {
            all.insert(key.name);
        }
        return all;
    }();
    return names;
}

void ResetConfigValues() {
    for (const ConfigKey& key : Keys()) {
        // The branch is chosen by the type of pointer held in the variant, and each default is
        // narrowed to that type.
        if (float* const* number = std::get_if<float*>(&key.value)) {
            **number = static_cast<float>(key.number);
        } else if (int* const* whole = std::get_if<int*>(&key.value)) {
            **whole = static_cast<int>(key.number);
        } else if (bool* const* flag = std::get_if<bool*>(&key.value)) {
            **flag = key.number != 0.0;
        } else if (std::string* const* text = std::get_if<std::string*>(&key.value)) {
            **text = key.text;
        }
    }
}

std::string ConfigNumberText(double value) {
    if (std::isnan(value)) {
        return "not a number";
    }
    char text[32];
    // A float widened to double shows its error here: 0.1f prints as 0.10000000149012. NaN is
    // written out as words instead.
    std::snprintf(text, sizeof text, "%.14g", value);
    return text;
}

std::string ConfigNumberProblem(const ConfigKey& key, double read) {
    // NaN is caught first because every comparison with it is false.
    if (std::isnan(read)) {
        return "is not a number";
    }
    const std::string range =
        ", outside the range " + ConfigNumberText(key.low) + " to " + ConfigNumberText(key.high);
    if (key.kind == ConfigKind::Integer) {
        // An infinity skips the whole-number test but fails the range test below. A value of 2.5
        // for kFrameLimit gives "is 2.5, not a whole number".
        if (std::isfinite(read) && read != std::floor(read)) {
            return "is " + ConfigNumberText(read) + ", not a whole number";
        }
        if (!(read >= key.low && read <= key.high)) {
            return "is " + ConfigNumberText(read) + range;
        }
        return std::string();
    }
    if (!std::isfinite(read) || read < key.low || read > key.high) {
        return "is " + ConfigNumberText(read) + range;
    }
    // The range check comes first: kPlayerSpeed = 0 is in range and is refused only here, with "is
    // 0, not positive".
    if (key.positive && !(read > 0.0)) {
        return "is " + ConfigNumberText(read) + ", not positive";
    }
    return std::string();
}

std::string AddressProblem(const std::string& url) {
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
    // The address goes to the desktop's opener as it is.
    for (const char c : url) {
        // A space counts, being 0x20; bytes above 0x7f pass.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            return "holds a space or a control character";
        }
    }
    return std::string();
}

std::set<std::string> KeyLikeGlobals(lua_State* L) {
    std::set<std::string> names;
    // On an error, the message left on the stack is popped and an empty set is returned.
    if (lua_cpcall(L, CollectKeyLikeGlobals, &names) != 0) {
        lua_pop(L, 1);
        names.clear();
    }
    return names;
}

void TellUnknownKeys(const std::set<std::string>& before, const std::set<std::string>& after) {
    const std::set<std::string>& known = KnownConfigKeys();
    const std::vector<std::string> knownList(known.begin(), known.end());
    for (const std::string& name : after) {
        // Only names that are new since `before` and absent from the table are reported, so
        // globals that existed before the script ran are not reported.
        if (before.count(name) != 0 || known.count(name) != 0) {
            continue;
        }
        const std::string nearest = util::NearestName(name, knownList);
        util::ReportOnce("configuration key " + name + " is not one the game reads" +
                         (nearest.empty() ? "" : " (did you mean " + nearest + "?)") +
                         "; it is ignored");
    }
}
