// The exit path: script values whose finalisers call the manager functions,
// left behind when the interpreter closes.
//
// Each input becomes a script for an interpreter of its own with the game's
// whole script surface (OpenScriptSurface). The script makes proxies whose
// finalisers call manager functions (the six manager tables, the Image
// method, a setter) with arguments from small pools, each call under pcall;
// some finalisers also make new finalised values, keep themselves alive,
// raise errors or reach for the registry (which scripts no longer have: an
// error). Some proxies are dropped and collected while the interpreter runs;
// the rest are kept in a global, so their finalisers run when the
// interpreter closes, as the game's do at the end of its run: each under the
// handler's time limit first, then what lua_close still finds. Widget functions are left out: a
// widget nobody adopts stays allocated by design and would read as a leak.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "engine/interpreter/script_mgr.h"
#include "engine/script/script_finalisers.h"
#include "support.h"

namespace {

// String literals of the pools, as Lua source.
const char* const kNames[] = {"'a'", "'b'", "'bullet'", "''", "'zh'", "'\\214\\208'"};
const char* const kTexts[] = {"'abc'", "'\\214\\208\\206\\196'", "'\\255\\129'", "''",
                              "string.rep('x', 300)"};
const char* const kSizes[] = {"0", "16", "24.6", "-3", "1e9", "'12'"};
std::string gPaths[6];

template <typename T, std::size_t N>
const T& Pick(FuzzedDataProvider& input, const T (&pool)[N]) {
    return pool[input.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

// One statement of a finaliser's body.
std::string Statement(FuzzedDataProvider& input) {
    const std::string name = Pick(input, kNames);
    const std::string name2 = Pick(input, kNames);
    const std::string path = Pick(input, gPaths);
    switch (input.ConsumeIntegralInRange<int>(0, 16)) {
        case 0:
            return "pcall(ImageManager.LoadImage, " + path + ", " + name + ")";
        case 1:
            return "pcall(ImageManager.GetImage, " + name + ")";
        case 2:
            return "pcall(function() ImageManager.GetImage(" + name + "):SetSmooth(" +
                   (input.ConsumeBool() ? "true" : "nil") + ") end)";
        case 3:
            return "pcall(SoundbufManager.LoadSoundbuf, " + path + ", " + name + ")";
        case 4:
            return "pcall(SoundbufManager.GetSoundbuf, " + name + ")";
        case 5:
            return "pcall(SoundManager.RegisterSound, " + name + ", " + name2 + ")";
        case 6:
            return "pcall(CharsetManager.AddCharset, " + name + ", " + Pick(input, kTexts) + ")";
        case 7:
            return "pcall(FontManager.LoadFont, " + path + ", " + name + ", " +
                   Pick(input, kSizes) + ", " + name2 + ")";
        case 8:
            return "pcall(FontManager.GetFont, " + name + ")";
        case 9:
            return "pcall(StringManager.AddString, " + name + ", " + Pick(input, kTexts) + ", " +
                   name2 + ", " + Pick(input, kSizes) + ")";
        case 10:
            return "pcall(StringManager.GetString)";
        case 11:
            return "pcall(SetInt, nil, 1)";
        case 12:
            return "kept[#kept + 1] = self";
        case 13:
            return "do local q = newproxy(true); getmetatable(q).__gc = function() "
                   "pcall(FontManager.GetFont, " +
                   name + ") end; kept[#kept + 1] = q end";
        case 14:
            return "error('finaliser fails')";
        case 15:
            return "debug.getregistry().Image = " + std::string(input.ConsumeBool() ? "1" : "{}");
        default:
            return "pcall(ImageManager.GetImage(" + name + ").SetSmooth, self, true)";
    }
}

std::string MakeScript(FuzzedDataProvider& input) {
    std::string script = "kept = {}\n";
    const int proxies = input.ConsumeIntegralInRange<int>(1, 8);
    for (int i = 0; i < proxies && input.remaining_bytes() > 0; ++i) {
        script += "do\n  local p = newproxy(true)\n  getmetatable(p).__gc = function(self)\n";
        const int statements = input.ConsumeIntegralInRange<int>(1, 6);
        for (int j = 0; j < statements; ++j) {
            script += "    " + Statement(input) + "\n";
        }
        script += "  end\n";
        if (input.ConsumeBool()) {
            script += "  kept[#kept + 1] = p\n";
        }
        script += "end\n";
        if (input.ConsumeIntegral<std::uint8_t>() < 32) {
            script += Statement(input) + "\n";
        }
    }
    return script;
}

// A full collection, protected: a finaliser's error then ends the collection
// as it would end the script whose allocation started it.
int Collect(lua_State* L) {
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietEnvironment();
    const std::string res = std::string(ZARVOK_SOURCE_DIR) + "/res_zarvok/";
    const std::string paths[] = {res + "images/bullet.png",
                                 res + "sounds/got_packet.wav",
                                 res + "fonts/wqy-microhei-subset.ttf",
                                 res + "images",
                                 fuzz::ScratchDir() + "/missing",
                                 "/dev/null"};
    for (std::size_t i = 0; i < 6; ++i) {
        gPaths[i] = "'" + paths[i] + "'";
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string script = MakeScript(input);
    lua_State* L = luaL_newstate();
    if (L == nullptr) {
        fuzz::Fail("fuzz_exit: no interpreter");
    }
    OpenScriptSurface(L);
    if (luaL_loadbuffer(L, script.data(), script.size(), "=exit") != 0) {
        fuzz::Fail("fuzz_exit: generated script does not load: " +
                   std::string(lua_tostring(L, -1)) + "\n" + script);
    }
    lua_pcall(L, 0, 0, 0);
    lua_settop(L, 0);
    // The dropped proxies go while the interpreter runs, the kept ones when
    // it closes.
    lua_cpcall(L, Collect, nullptr);
    lua_settop(L, 0);
    RunScriptFinalisers(L, kHandlerSeconds, kCloseScriptSeconds);
    lua_close(L);
    return 0;
}
