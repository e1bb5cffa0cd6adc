// Every function a script can call, in sequences built from the input.
//
// The input never becomes Lua source. It is read as a list of calls: each
// picks a script function (the six manager tables, the "Image" method, the
// seven setters, the seven widget functions, the Screens, UI and Game
// tables) and its arguments from a pool:
// nil, booleans, awkward numbers, a few names and texts, file paths of a
// small set of fixtures (good, corrupt and truncated images, sounds and
// fonts, a folder, /dev/null, a missing file), widget tables with nested
// child widgets, Image values, widgets, fonts and sound buffers returned by
// earlier calls, addresses of program variables, and tables whose metatables
// fail or build widgets when read. Each call runs inside lua_pcall.
//
// Names come from a small pool so the managers' maps (entries are never
// removed) stay small. Widgets: a widget that no other widget adopts is owned
// by nobody; after each input the target deletes the roots it made (those
// still registered and without a parent), so LeakSanitizer stays on and any
// other leak is a finding. Click handlers ("onClick") come from a small set
// that fail, hide, move, relabel, attach or quit, try to get out of the time
// limit (xpcall, debug.sethook, coroutines) or allocate without end (the
// scripts' memory bound is 256 MiB here); after the calls, every
// screen's interface is clicked at a point from the input, then all attached
// interfaces are deleted.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>

#include <SFML/Window/Event.hpp>

#include "engine/game_api/quit_request.h"
#include "engine/input/input_mgr.h"
#include "engine/interpreter/script_mgr.h"
#include "engine/ui/screen_roots.h"
#include "engine/ui/ui_lua.h"
#include "engine/ui/ui_widget.h"
#include "support.h"

namespace {

// The screens the game declares, declared here the same way: the engine's
// roots know none of their own.
const char* const kFuzzScreens[] = {"title", "play", "fail"};

lua_State* L = nullptr;

// Program variables the setters may write, and one they may not.
bool gBool = false;
char gChar = 0;
int gInt = 0;
float gFloat = 0.0f;
double gDouble = 0.0;
char gChars[8] = {};
char gCharsOne[1] = {};
std::string gString;
int gUnregistered = 0;

void* const kVariables[] = {&gBool,  &gChar,   &gInt,      &gFloat,       &gDouble,
                            &gChars, &gString, &gCharsOne, &gUnregistered};
constexpr std::size_t kVariableCount = sizeof(kVariables) / sizeof(kVariables[0]);

// Widgets made during the current input (a superset of the roots).
std::vector<void*> gMade;

// A widget made and deleted at start-up: a stale pointer scripts might keep.
void* gStaleWidget = nullptr;

const double kNumbers[] = {0.0,
                           1.0,
                           -1.0,
                           0.5,
                           2.5,
                           24.6,
                           17.5,
                           255.0,
                           256.0,
                           300.0,
                           -300.0,
                           499.5,
                           500.0,
                           501.0,
                           1000.0,
                           1e9,
                           -1e9,
                           2147483647.0,
                           2147483648.0,
                           -2147483649.0,
                           1e308,
                           -1e308,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           1e-300,
                           4.9e-324};

// Names and texts: ASCII, code page 936 (valid and broken), numeric strings,
// an embedded zero, an empty string.
const std::string kStrings[] = {"",
                                "a",
                                "b",
                                "bullet",
                                "font",
                                "set",
                                "_closeButton",
                                std::string("\xd6\xd0\xce\xc4", 4),
                                std::string("\x81", 1),
                                std::string("\xff\xfe\x80", 3),
                                std::string("a\0b", 3),
                                "24.6",
                                "1e999",
                                "  0x10  ",
                                std::string(300, 'x')};
constexpr std::size_t kStringCount = sizeof(kStrings) / sizeof(kStrings[0]);

std::vector<std::string> gPaths;

// The keys the widget functions read, with the kind of value each expects.
struct WidgetKey {
    const char* key;
    char kind;  // 'N' name, 'n' number, 'b' boolean, 'v' vector, 'c' colour, 'w' widget table,
                // 'f' click handler
};
const WidgetKey kWidgetKeys[] = {
    {"name", 'N'},
    {"top", 'n'},
    {"left", 'n'},
    {"width", 'n'},
    {"height", 'n'},
    {"tooltipStringKey", 'N'},
    {"tooltipTopleft", 'v'},
    {"useRelativeTooltipTopleft", 'b'},
    {"normalAnim", 'N'},
    {"hoveredAnim", 'N'},
    {"pressedAnim", 'N'},
    {"disabledAnim", 'N'},
    {"bottomAnim", 'N'},
    {"midAnim", 'N'},
    {"topAnim", 'N'},
    {"textUserData", 'N'},
    {"pressedSoundKey", 'N'},
    {"hoveredStyle", 'n'},
    {"stringKey", 'N'},
    {"color", 'c'},
    {"closeBtn", 'w'},
    {"alpha", 'n'},
    {"onClick", 'f'},
    {"text", 'N'},
    {"font", 'N'},
    {"size", 'n'},
    {"fillColor", 'c'},
};
constexpr std::size_t kWidgetKeyCount = sizeof(kWidgetKeys) / sizeof(kWidgetKeys[0]);

// A script function: a field of a global table (or of the Image methods
// table, "@Image"), or a global function when `table` is null. `schema`
// gives the argument kinds of a well-formed call: 'P' path, 'N' name,
// 'T' text, 'S' size, 'I' Image value, 'B' boolean, 'W' widget table,
// 'C' screen name, 'X' anything, '0'..'6' the variable of that setter.
struct Callee {
    const char* table;
    const char* name;
    const char* schema;
};
const Callee kCallees[] = {
    {"CharsetManager", "AddCharset", "NT"},
    {"FontManager", "LoadFont", "PNSN"},
    {"FontManager", "GetFont", "N"},
    {"ImageManager", "LoadImage", "PN"},
    {"ImageManager", "GetImage", "N"},
    {"SoundManager", "RegisterSound", "NN"},
    {"SoundbufManager", "LoadSoundbuf", "PN"},
    {"SoundbufManager", "GetSoundbuf", "N"},
    {"StringManager", "AddString", "NTNS"},
    {"StringManager", "GetString", ""},
    {"@Image", "SetSmooth", "IB"},
    {nullptr, "SetBool", "0X"},
    {nullptr, "SetChar", "1X"},
    {nullptr, "SetInt", "2X"},
    {nullptr, "SetFloat", "3X"},
    {nullptr, "SetDouble", "4X"},
    {nullptr, "SetChars", "5X"},
    {nullptr, "SetString", "6X"},
    {nullptr, "Button", "W"},
    {nullptr, "Label", "W"},
    {nullptr, "Line", "W"},
    {nullptr, "Panel", "W"},
    {nullptr, "Progressbar", "W"},
    {nullptr, "Widget", "W"},
    {nullptr, "Window", "W"},
    {"Screens", "Attach", "CX"},
    {"UI", "Show", "X"},
    {"UI", "Hide", "X"},
    {"UI", "IsVisible", "X"},
    {"UI", "SetText", "XN"},
    {"UI", "GetSize", "X"},
    {"UI", "SetPosition", "XSS"},
    {"Game", "Quit", ""},
    {"Game", "SetMusicVolume", "S"},
    {"Game", "GetMusicVolume", ""},
    {"UI", "SetCaption", "XTNS"},
};
constexpr std::size_t kCalleeCount = sizeof(kCallees) / sizeof(kCallees[0]);
// The widget functions: kCallees[kFirstWidgetCallee] up to, not including,
// kCallees[kWidgetCalleeEnd].
constexpr std::size_t kFirstWidgetCallee = 18;
constexpr std::size_t kWidgetCalleeEnd = 25;

// Limits that keep one input cheap.
constexpr int kMaxCalls = 48;
constexpr int kMaxDepth = 4;
constexpr int kMaxValuesPerInput = 600;
constexpr int kResultPoolSize = 32;

const char kResultPool[] = "fuzz.results";
const char kFailingTable[] = "fuzz.failing";
const char kMakingTable[] = "fuzz.making";
const char kHandlers[] = "fuzz.handlers";

class Generator {
public:
    explicit Generator(FuzzedDataProvider& input) : input_(input) {}

    void Run() {
        for (int call = 0; call < kMaxCalls && input_.remaining_bytes() > 0; ++call) {
            const std::size_t callee =
                input_.ConsumeIntegralInRange<std::size_t>(0, kCalleeCount - 1);
            Call(kCallees[callee], 0);
        }
    }

private:
    // Runs one call; its results join the result pool.
    void Call(const Callee& callee, int depth) {
        const int base = lua_gettop(L);
        PushCallee(callee);
        int args = 0;
        if (input_.ConsumeBool()) {
            // Well formed, perhaps missing trailing arguments or with one wrong.
            const std::string schema = callee.schema;
            std::size_t count = schema.size();
            if (count > 0 && input_.ConsumeIntegral<std::uint8_t>() < 40) {
                count = input_.ConsumeIntegralInRange<std::size_t>(0, count);
            }
            for (std::size_t i = 0; i < count; ++i) {
                if (input_.ConsumeIntegral<std::uint8_t>() < 16) {
                    PushAny(depth + 1);
                } else {
                    PushOfKind(schema[i], depth + 1);
                }
                ++args;
            }
        } else {
            args = input_.ConsumeIntegralInRange<int>(0, 5);
            for (int i = 0; i < args; ++i) {
                PushAny(depth + 1);
            }
        }
        if (lua_pcall(L, args, LUA_MULTRET, 0) == 0) {
            for (int i = base + 1; i <= lua_gettop(L); ++i) {
                Keep(i);
            }
        }
        lua_settop(L, base);
    }

    void PushCallee(const Callee& callee) {
        if (callee.table == nullptr) {
            lua_getfield(L, LUA_GLOBALSINDEX, callee.name);
        } else if (callee.table[0] == '@') {
            luaL_getmetatable(L, callee.table + 1);
            lua_getfield(L, -1, "__index");
            lua_getfield(L, -1, callee.name);
            lua_replace(L, -3);
            lua_pop(L, 1);
        } else {
            lua_getfield(L, LUA_GLOBALSINDEX, callee.table);
            lua_getfield(L, -1, callee.name);
            lua_replace(L, -2);
        }
    }

    // Adds the value at `index` to the result pool (widgets are remembered
    // for the clean-up).
    void Keep(int index) {
        if (lua_type(L, index) == LUA_TLIGHTUSERDATA) {
            if (ToScriptWidget(L, index) != nullptr) {
                gMade.push_back(lua_touserdata(L, index));
            }
        }
        if (lua_isnil(L, index) || lua_isboolean(L, index)) {
            return;
        }
        lua_getfield(L, LUA_REGISTRYINDEX, kResultPool);
        lua_pushvalue(L, index);
        lua_rawseti(L, -2, 1 + (kept_++ % kResultPoolSize));
        lua_pop(L, 1);
    }

    bool Budget() { return ++values_ <= kMaxValuesPerInput; }

    void PushPoolString() {
        const std::string& text =
            kStrings[input_.ConsumeIntegralInRange<std::size_t>(0, kStringCount - 1)];
        lua_pushlstring(L, text.data(), text.size());
    }

    void PushNumber() {
        constexpr std::size_t count = sizeof(kNumbers) / sizeof(kNumbers[0]);
        lua_pushnumber(L, kNumbers[input_.ConsumeIntegralInRange<std::size_t>(0, count - 1)]);
    }

    void PushPath() {
        const std::string& path =
            gPaths[input_.ConsumeIntegralInRange<std::size_t>(0, gPaths.size() - 1)];
        lua_pushlstring(L, path.data(), path.size());
    }

    // A text made from the input itself (bounded), for texts and character sets.
    void PushInputText() {
        const std::string text = input_.ConsumeRandomLengthString(64);
        lua_pushlstring(L, text.data(), text.size());
    }

    void PushResult() {
        lua_getfield(L, LUA_REGISTRYINDEX, kResultPool);
        lua_rawgeti(L, -1, input_.ConsumeIntegralInRange<int>(1, kResultPoolSize));
        lua_replace(L, -2);
    }

    void PushImageValue() {
        lua_getfield(L, LUA_GLOBALSINDEX, "ImageManager");
        lua_getfield(L, -1, "GetImage");
        lua_replace(L, -2);
        PushPoolString();
        if (lua_pcall(L, 1, 1, 0) != 0) {
            lua_pop(L, 1);
            lua_pushnil(L);
        }
    }

    void PushVariable(std::size_t preferred) {
        std::size_t which = preferred;
        if (input_.ConsumeIntegral<std::uint8_t>() < 64) {
            which = input_.ConsumeIntegralInRange<std::size_t>(0, kVariableCount - 1);
        }
        lua_pushlightuserdata(L, kVariables[which]);
    }

    void PushVector(int depth) {
        lua_createtable(L, 2, 0);
        const int count = input_.ConsumeIntegralInRange<int>(0, 3);
        for (int i = 1; i <= count; ++i) {
            if (input_.ConsumeBool()) {
                PushNumber();
            } else {
                PushAny(depth + 1);
            }
            lua_rawseti(L, -2, i);
        }
    }

    void PushColour(int depth) {
        lua_createtable(L, 4, 4);
        static const char* const kChannels[] = {"r", "g", "b", "a"};
        const int count = input_.ConsumeIntegralInRange<int>(0, 8);
        for (int i = 0; i < count; ++i) {
            if (input_.ConsumeBool()) {
                PushNumber();
            } else {
                PushAny(depth + 1);
            }
            const int slot = input_.ConsumeIntegralInRange<int>(0, 7);
            if (slot < 4) {
                lua_rawseti(L, -2, slot + 1);
            } else {
                lua_setfield(L, -2, kChannels[slot - 4]);
            }
        }
    }

    // A widget table: some of the keys the functions read, with values of the
    // expected kind or of any kind, and children in its array part: widgets
    // made just now by a nested call, earlier results, or any value.
    void PushWidgetTable(int depth) {
        lua_createtable(L, 4, 8);
        const int table = lua_gettop(L);
        const int fields = input_.ConsumeIntegralInRange<int>(0, 8);
        for (int i = 0; i < fields; ++i) {
            const WidgetKey& key =
                kWidgetKeys[input_.ConsumeIntegralInRange<std::size_t>(0, kWidgetKeyCount - 1)];
            if (input_.ConsumeIntegral<std::uint8_t>() < 32) {
                PushAny(depth + 1);
            } else {
                PushWidgetValue(key.kind, depth + 1);
            }
            lua_setfield(L, table, key.key);
        }
        const int children = depth < kMaxDepth ? input_.ConsumeIntegralInRange<int>(0, 4) : 0;
        for (int i = 1; i <= children; ++i) {
            switch (input_.ConsumeIntegralInRange<int>(0, 3)) {
                case 0:
                case 1: {
                    // A child made now: the widget function's result, or nil.
                    const std::size_t callee = input_.ConsumeIntegralInRange<std::size_t>(
                        kFirstWidgetCallee, kWidgetCalleeEnd - 1);
                    PushCallee(kCallees[callee]);
                    PushWidgetTable(depth + 1);
                    if (lua_pcall(L, 1, 1, 0) != 0) {
                        lua_pop(L, 1);
                        lua_pushnil(L);
                    } else {
                        Keep(lua_gettop(L));
                    }
                    break;
                }
                case 2:
                    PushResult();
                    break;
                default:
                    PushAny(depth + 1);
                    break;
            }
            // A key of any kind: array slots, or a string key.
            if (input_.ConsumeBool()) {
                lua_rawseti(L, table, i);
            } else {
                PushPoolString();
                lua_insert(L, -2);
                if (lua_isnil(L, -2)) {
                    lua_pop(L, 2);
                } else {
                    lua_rawset(L, table);
                }
            }
        }
        if (input_.ConsumeIntegral<std::uint8_t>() < 16) {
            // Give the table a metatable whose reads fail or build widgets.
            lua_getfield(L, LUA_REGISTRYINDEX, input_.ConsumeBool() ? kFailingTable : kMakingTable);
            lua_getmetatable(L, -1);
            lua_setmetatable(L, table);
            lua_pop(L, 1);
        }
    }

    void PushWidgetValue(char kind, int depth) {
        switch (kind) {
            case 'N':
                PushPoolString();
                break;
            case 'n':
                PushNumber();
                break;
            case 'b':
                lua_pushboolean(L, input_.ConsumeBool());
                break;
            case 'v':
                PushVector(depth);
                break;
            case 'c':
                PushColour(depth);
                break;
            case 'f':
                lua_getfield(L, LUA_REGISTRYINDEX, kHandlers);
                lua_rawgeti(
                    L, -1,
                    input_.ConsumeIntegralInRange<int>(1, static_cast<int>(lua_objlen(L, -1))));
                lua_replace(L, -2);
                break;
            default:
                if (depth < kMaxDepth) {
                    PushWidgetTable(depth);
                } else {
                    lua_pushnil(L);
                }
                break;
        }
    }

    void PushOfKind(char kind, int depth) {
        if (!Budget()) {
            lua_pushnil(L);
            return;
        }
        switch (kind) {
            case 'P':
                PushPath();
                break;
            case 'N':
                PushPoolString();
                break;
            case 'T':
                if (input_.ConsumeBool()) {
                    PushInputText();
                } else {
                    PushPoolString();
                }
                break;
            case 'S':
                PushNumber();
                break;
            case 'I':
                PushImageValue();
                break;
            case 'B':
                lua_pushboolean(L, input_.ConsumeBool());
                break;
            case 'W':
                PushWidgetTable(depth);
                break;
            case 'C':
                if (input_.ConsumeIntegral<std::uint8_t>() < 224) {
                    lua_pushstring(L, kFuzzScreens[input_.ConsumeIntegralInRange<std::size_t>(
                                          0, std::size(kFuzzScreens) - 1)]);
                } else {
                    PushPoolString();
                }
                break;
            default:
                if (kind >= '0' && kind <= '6') {
                    PushVariable(static_cast<std::size_t>(kind - '0'));
                } else {
                    PushAny(depth);
                }
                break;
        }
    }

    void PushAny(int depth) {
        if (!Budget() || depth > kMaxDepth + 2) {
            lua_pushnil(L);
            return;
        }
        switch (input_.ConsumeIntegralInRange<int>(0, 15)) {
            case 0:
                lua_pushnil(L);
                break;
            case 1:
                lua_pushboolean(L, input_.ConsumeBool());
                break;
            case 2:
            case 3:
                PushNumber();
                break;
            case 4:
            case 5:
                PushPoolString();
                break;
            case 6:
                PushPath();
                break;
            case 7:
                lua_newtable(L);
                break;
            case 8:
                PushWidgetTable(depth);
                break;
            case 9:
            case 10:
                PushResult();
                break;
            case 11:
                PushImageValue();
                break;
            case 12:
                PushVariable(input_.ConsumeIntegralInRange<std::size_t>(0, kVariableCount - 1));
                break;
            case 13: {
                // A block that carries the Image metatable but no image pointer.
                lua_newuserdata(L, 1);
                luaL_getmetatable(L, "Image");
                lua_setmetatable(L, -2);
                break;
            }
            case 14:
                lua_pushlightuserdata(L, gStaleWidget);
                break;
            default:
                lua_getfield(L, LUA_REGISTRYINDEX,
                             input_.ConsumeBool() ? kFailingTable : kMakingTable);
                break;
        }
    }

    FuzzedDataProvider& input_;
    int kept_ = 0;
    int values_ = 0;
};

// Deletes every widget made during the input that is still registered and
// has no parent; its subtree goes with it.
void DeleteRoots() {
    lua_getfield(L, LUA_GLOBALSINDEX, "fuzz_made");
    const int made = lua_gettop(L);
    const int count = static_cast<int>(lua_objlen(L, made));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, made, i);
        if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
            gMade.push_back(lua_touserdata(L, -1));
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    lua_newtable(L);
    lua_setfield(L, LUA_GLOBALSINDEX, "fuzz_made");

    for (void* pointer : gMade) {
        lua_pushlightuserdata(L, pointer);
        UIWidget* widget = ToScriptWidget(L, -1);
        lua_pop(L, 1);
        if (widget != nullptr && widget->GetParent() == nullptr) {
            delete widget;
        }
    }
    gMade.clear();
}

void MakeFixtures() {
    const std::string dir = fuzz::ScratchDir();
    const std::string res = std::string(ZARVOK_SOURCE_DIR) + "/res_zarvok/";
    auto copyPrefix = [&](const std::string& from, const std::string& to, std::size_t bytes) {
        std::ifstream in(from, std::ios::binary);
        std::string data(bytes, '\0');
        in.read(data.data(), static_cast<std::streamsize>(bytes));
        data.resize(static_cast<std::size_t>(in.gcount()));
        fuzz::WriteScratchFile(to, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        return dir + "/" + to;
    };

    sf::Image image;
    image.create(4, 3, sf::Color(10, 20, 30, 255));
    image.saveToFile(dir + "/good.png");
    const std::uintmax_t pngSize = std::filesystem::file_size(dir + "/good.png");
    copyPrefix(dir + "/good.png", "truncated.png", static_cast<std::size_t>(pngSize / 2));
    const std::uint8_t junkPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,
                                    0,    13,  'I', 'H', 'D',  'R',  0xff, 0xff, 0xff, 0xff};
    fuzz::WriteScratchFile("corrupt.png", junkPng, sizeof(junkPng));
    fuzz::WriteScratchFile("empty", nullptr, 0);
    std::filesystem::create_directory(dir + "/folder");

    const sf::Int16 samples[64] = {0, 1000, -1000, 32767, -32768};
    sf::SoundBuffer sound;
    sound.loadFromSamples(samples, 64, 1, 8000);
    sound.saveToFile(dir + "/good.wav");

    gPaths = {
        dir + "/good.png",
        dir + "/truncated.png",
        dir + "/corrupt.png",
        dir + "/empty",
        dir + "/folder",
        dir + "/missing.png",
        dir + "/good.wav",
        copyPrefix(res + "musics/bg.ogg", "truncated.ogg", 6000),
        copyPrefix(res + "images/bullet.png", "bullet.png", 1 << 20),
        res + "fonts/wqy-microhei-subset.ttf",
        copyPrefix(res + "fonts/wqy-microhei-subset.ttf", "truncated.ttf", 3000),
        "/dev/null",
        "",
    };
}

const char kHelperScript[] = R"(
fuzz_made = {}
local failing = setmetatable({}, {__index = function() error("read failed") end})
local making = setmetatable({}, {__index = function(t, k)
    local w = Widget({name = k})
    fuzz_made[#fuzz_made + 1] = w
    return w
end})
local function made(w) fuzz_made[#fuzz_made + 1] = w; return w end
local handlers = {
    function(w) error("handler failed") end,
    function(w) error({}) end,
    function(w) UI.Hide(w) end,
    function(w) UI.Show(w); UI.SetPosition(w, 1e9, -1e9) end,
    function(w) UI.SetText(w, "title") end,
    function(w) Screens.Attach("title", made(Widget{})) end,
    function(w) Screens.Attach("play", w) end,
    function(w)
        local p = made(Panel{onClick = function(x) UI.Hide(x) end})
        Screens.Attach("fail", p)
        Screens.Attach("title", p)
        made(Panel{p})
    end,
    function(w) Game.Quit(); Game.Quit() end,
    function(w) Game.SetMusicVolume(-1) end,
    -- Finalisers that raise errors wherever the collector runs them (inside
    -- widget functions, around the next click, in the readers), each arming
    -- the next, twenty in all, with the collector working at every allocation.
    function(w)
        local left = 20
        local function arm()
            getmetatable(newproxy(true)).__gc = function()
                left = left - 1
                if left > 0 then arm() else collectgarbage("setpause", 200) end
                error("finaliser failed")
            end
        end
        arm()
        collectgarbage("setpause", 0)
    end,
    -- Ways out of the time limit: each call ends within the handler's limit.
    function(w)
        xpcall(function() while true do end end, function(m) while true do end end)
    end,
    function(w)
        debug.sethook()
        debug.sethook(function() end, "l", 1)
        local hook = debug.gethook()
        while true do end
    end,
    function(w) coroutine.wrap(function() while true do end end)() end,
    -- Allocation bombs: stopped by the memory bound, the game goes on.
    function(w)
        local t = {}
        for i = 1, 1e9 do t[i] = string.rep("x", 65536) .. i end
    end,
    function(w) local s = "x" while true do s = s .. s end end,
}
return failing, making, handlers
)";

// Clicks the interface of every screen at a point from the input: the
// pointer arrives, the button goes down, then up, each in its own update.
void ClickScreens(FuzzedDataProvider& input) {
    InputManager& mouse = InputManager::GetInstance();
    ScreenRoots& roots = ScreenRoots::GetInstance();
    for (const char* screen : kFuzzScreens) {
        sf::Event move{};
        move.type = sf::Event::MouseMoved;
        move.mouseMove.x = input.ConsumeIntegralInRange<int>(-10, 800);
        move.mouseMove.y = input.ConsumeIntegralInRange<int>(-10, 560);
        sf::Event button{};
        button.mouseButton.button = sf::Mouse::Left;
        button.mouseButton.x = move.mouseMove.x;
        button.mouseButton.y = move.mouseMove.y;
        for (int step = 0; step < 3; ++step) {
            if (step == 0) {
                mouse.OnEvent(move);
            } else {
                button.type =
                    step == 1 ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
                mouse.OnEvent(button);
            }
            roots.Update(screen, 0.016f);
            mouse.ResetFrame();
        }
    }
    mouse.ResetAll();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietEnvironment();
    MakeFixtures();
    for (const char* screen : kFuzzScreens) {
        ScreenRoots::GetInstance().Declare(screen);
    }
    ScriptManager& scripts = ScriptManager::GetInstance();
    // Well below the fuzzer's own memory limit: the allocation bombs among
    // the handlers meet the bound, not the fuzzer's.
    scripts.SetMemoryLimit(std::size_t{256} << 20);
    L = scripts.GetState();
    using Kind = ScriptManager::VarKind;
    scripts.RegisterVariable(&gBool, Kind::Bool);
    scripts.RegisterVariable(&gChar, Kind::Char);
    scripts.RegisterVariable(&gInt, Kind::Int);
    scripts.RegisterVariable(&gFloat, Kind::Float);
    scripts.RegisterVariable(&gDouble, Kind::Double);
    scripts.RegisterVariable(gChars, Kind::Chars, sizeof(gChars));
    scripts.RegisterVariable(&gString, Kind::String);
    scripts.RegisterVariable(gCharsOne, Kind::Chars, sizeof(gCharsOne));

    if (luaL_loadstring(L, kHelperScript) != 0 || lua_pcall(L, 0, 3, 0) != 0) {
        std::fprintf(stderr, "fuzz_script_surface: helper script: %s\n", lua_tostring(L, -1));
        std::abort();
    }
    lua_setfield(L, LUA_REGISTRYINDEX, kHandlers);
    lua_setfield(L, LUA_REGISTRYINDEX, kMakingTable);
    lua_setfield(L, LUA_REGISTRYINDEX, kFailingTable);

    // A stale widget pointer: made by a script function, then deleted.
    lua_getfield(L, LUA_GLOBALSINDEX, "Widget");
    lua_newtable(L);
    lua_call(L, 1, 1);
    UIWidget* stale = ToScriptWidget(L, -1);
    gStaleWidget = stale;
    delete stale;
    lua_settop(L, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lua_settop(L, 0);
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kResultPool);
    {
        FuzzedDataProvider input(data, size);
        Generator generator(input);
        generator.Run();
        ClickScreens(input);
    }
    if (lua_gettop(L) != 0) {
        fuzz::Fail("fuzz_script_surface: " + std::to_string(lua_gettop(L)) +
                   " values left on the stack");
    }
    // Drop every reference to this input's values, then its widgets.
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kResultPool);
    DeleteRoots();
    ScreenRoots::GetInstance().Clear();
    ClearQuitRequest();
    lua_gc(L, LUA_GCSTEP, 200);
    return 0;
}
