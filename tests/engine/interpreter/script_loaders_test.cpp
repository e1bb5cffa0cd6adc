#include "engine/interpreter/script_loaders.h"

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/resource_test_support.h"
#include "support/temp_dir.h"

namespace {

using restest::RunLua;

// Sets the global `name` to `value` in the shared interpreter.
void SetGlobal(const char* name, const std::string& value) {
    lua_State* L = restest::Lua();
    lua_pushlstring(L, value.data(), value.size());
    lua_setglobal(L, name);
}

// Precompiled chunks are refused by every loader a script can reach, with
// the reason RunFile gives, and nothing of them runs; script text loads as
// before through each of them. Script: `dir` is a folder with the files.
TEST(ScriptLoaders, EveryLoaderRefusesPrecompiledChunksAndLoadsScriptText) {
    TempDir dir;
    SetGlobal("dir", dir.Path().string() + "/");
    SetGlobal("refusal", kPrecompiledRefusal);
    ASSERT_TRUE(RunLua(R"(
savedPackagePath = package.path
compiledRan = nil
local chunk = string.dump(function() compiledRan = true; return "compiled" end)
assert(chunk:byte(1) == 27)
local function write(name, text)
    local file = assert(io.open(dir .. name, "wb"))
    file:write(text)
    file:close()
    return dir .. name
end
compiledFile = write("compiled.lua", chunk)
hashedFile = write("hashed.lua", "#!/usr/bin/lua\n" .. chunk)
textFile = write("text.lua", "#!/usr/bin/lua\nreturn 'text'")
write("compiledmod.lua", chunk)
write("textmod.lua", "return 'text'")
package.path = dir .. "?.lua"

-- A reader that hands out `text` in pieces of three bytes, after an empty one.
function pieces(text)
    local at = 0
    return function()
        if at == 0 then at = 1; return "" end
        local piece = text:sub(at, at + 2)
        at = at + 3
        return piece
    end
end
function try(f, ...)
    local results = {pcall(f, ...)}
    return results
end
cases = {
    {"loadstring", function() return loadstring(chunk) end},
    {"load", function() return load(pieces(chunk)) end},
    {"loadfile", function() return loadfile(compiledFile) end},
    {"loadfile after a # line", function() return loadfile(hashedFile) end},
    {"dofile", function() return dofile(compiledFile) end},
    {"require", function() return require("compiledmod") end},
}
texts = {
    {"loadstring", function() return loadstring("return 'text'")() end},
    {"load", function() return load(pieces("return 'text'"))() end},
    {"loadfile", function() return loadfile(textFile)() end},
    {"dofile", function() return dofile(textFile) end},
    {"require", function() return require("textmod") end},
}
)")
                    .ok);
    lua_State* L = restest::Lua();
    // Each refusal: nil and the reason, or a script error naming it.
    ASSERT_TRUE(RunLua(R"(
outcomes = {}
for i, case in ipairs(cases) do
    local ok, first, second = pcall(case[2])
    local message = ok and tostring(second) or tostring(first)
    outcomes[i] = case[1] .. ": " .. tostring(ok and first == nil) .. " / " .. message
end
)")
                    .ok);
    lua_getglobal(L, "outcomes");
    for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
        lua_rawgeti(L, -1, i);
        const std::string outcome = lua_tostring(L, -1);
        lua_pop(L, 1);
        SCOPED_TRACE(outcome);
        EXPECT_NE(outcome.find(kPrecompiledRefusal), std::string::npos);
        const bool raises = outcome.rfind("dofile", 0) == 0 || outcome.rfind("require", 0) == 0;
        if (!raises) {
            EXPECT_NE(outcome.find(": true / "), std::string::npos);
        }
    }
    lua_pop(L, 1);
    lua_getglobal(L, "compiledRan");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);

    ASSERT_TRUE(RunLua(R"(
for _, case in ipairs(texts) do
    local ok, result = pcall(case[2])
    assert(ok and result == "text", case[1] .. ": " .. tostring(result))
end
package.path = savedPackagePath
)")
                    .ok);
}

// A folder or a pipe given to a file loader is refused before it is opened
// (reading a pipe without a writer would never end); a missing file keeps
// the interpreter's own message.
TEST(ScriptLoaders, FileLoadersRefuseWhatIsNotAFile) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("pipe.lua").c_str(), 0600), 0);
    SetGlobal("pipe", dir.File("pipe.lua"));
    SetGlobal("folder", dir.Path().string());
    SetGlobal("missing", dir.File("missing.lua"));
    SetGlobal("notAFile", kNotAFileRefusal);
    const restest::ScriptResult result = RunLua(R"(
for _, path in ipairs({pipe, folder}) do
    local chunk, message = loadfile(path)
    assert(chunk == nil and message == path .. ": " .. notAFile, message)
    local ok, error = pcall(dofile, path)
    assert(not ok and error == path .. ": " .. notAFile, error)
end
local chunk, message = loadfile(missing)
assert(chunk == nil and message:find("cannot open " .. missing, 1, true), message)
local savedPath = package.path
package.path = pipe
local ok, error = pcall(require, "anything")
package.path = savedPath
assert(not ok and error:find(notAFile, 1, true), error)
)");
    EXPECT_TRUE(result.ok) << result.error;
}

}  // namespace
