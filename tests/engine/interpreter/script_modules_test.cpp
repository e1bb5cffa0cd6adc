// require finds the modules of the folder set with SetScriptModuleFolder
// first, and takes module names only.
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/interpreter/script_loaders.h"
#include "engine/resource_test_support.h"
#include "support/temp_dir.h"

namespace {

using restest::RunLua;

// ASSERT_NE needs a function returning void; if the file cannot be opened it leaves Write before
// anything is written, and the failure is recorded for the test. Parent folders are created first,
// so nested paths such as scripts/enemies/waves.lua can be written. Binary mode writes the bytes
// of `text` unchanged.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

class ScriptModulesTest : public testing::Test {
protected:
    // helpers.lua is written to both folders, so its value shows which folder the search tried
    // first. secret.lua lies beside scripts/ rather than in it, so a name that escaped the module
    // folder could reach it.
    void SetUp() override {
        Write(folder_.File("scripts/helpers.lua"), "return 'from the module folder'");
        Write(folder_.File("scripts/enemies/waves.lua"), "return 'a nested module'");
        Write(folder_.File("scripts/broken.lua"), "return (");
        Write(folder_.File("scripts/compiled.lua"), std::string("\x1bLua") + "Q\0junk");
        Write(folder_.File("secret.lua"), "return 'outside the module folder'");
        Write(elsewhere_.File("helpers.lua"), "return 'from package.path'");
        Write(elsewhere_.File("onlythere.lua"), "return 'only on package.path'");
        SetScriptModuleFolder(folder_.File("scripts"));
        lua_State* L = restest::Lua();
        // The temporary path reaches Lua through a global instead of being pasted into the chunk,
        // so none of its characters need quoting. The old package.path is kept in savedPath for
        // TearDown.
        lua_pushstring(L, (elsewhere_.Path().string() + "/?.lua").c_str());
        lua_setglobal(L, "elsewherePath");
        ASSERT_TRUE(RunLua("savedPath = package.path\npackage.path = elsewherePath").ok);
    }
    // The interpreter is shared by the whole process, so the folder, package.path and
    // package.loaded are all put back. Without clearing package.loaded, a later require of the
    // same name would return the cached value without searching.
    void TearDown() override {
        SetScriptModuleFolder("");
        RunLua(R"(package.path = savedPath
            for _, name in ipairs{"helpers", "enemies.waves", "onlythere", "broken", "compiled"} do
                package.loaded[name] = nil
            end)");
    }

    TempDir folder_;
    TempDir elsewhere_;
};

// What require gives for each name: the module folder first, then
// package.path; a name that is no module name is an error before any file
// is looked for.
TEST_F(ScriptModulesTest, RequireLooksInTheModuleFolderFirst) {
    // `loads` is what pcall must report. A loaded module's value must equal `result`; for a
    // failure, `result` need only contain that part of the error.
    const struct {
        const char* name;
        const char* result;  // the module's value, or a part of the error
        bool loads;
    } cases[] = {
        {"helpers", "from the module folder", true},
        {"enemies.waves", "a nested module", true},
        {"onlythere", "only on package.path", true},
        {"broken", "error loading module 'broken' from file", false},
        {"compiled", "precompiled chunk", false},
        {"nothere", "no file '", false},
        {"../secret", "'../secret' is no module name", false},
        {"scripts/../../secret", "is no module name", false},
        {"/etc/passwd", "is no module name", false},
        {"enemies..waves", "is no module name", false},
        {".helpers", "is no module name", false},
        {"helpers.", "is no module name", false},
        {"", "is no module name", false},
    };
    lua_State* L = restest::Lua();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lua_pushstring(L, c.name);
        lua_setglobal(L, "moduleName");
        // pcall catches a failing require, so the chunk itself succeeds either way, and the
        // outcome is read back from the globals ok and result.
        ASSERT_TRUE(RunLua("ok, result = pcall(require, moduleName)").ok);
        lua_getglobal(L, "ok");
        EXPECT_EQ(lua_toboolean(L, -1) != 0, c.loads);
        lua_getglobal(L, "result");
        // lua_tostring gives null for a value that is neither a string nor a number; that becomes
        // an empty string, so find still works.
        const std::string result = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "";
        lua_pop(L, 2);
        if (c.loads) {
            EXPECT_EQ(result, c.result);
        } else {
            EXPECT_NE(result.find(c.result), std::string::npos) << result;
        }
    }
}

// Without a module folder, require searches package.path alone.
TEST_F(ScriptModulesTest, WithoutAFolderPackagePathAlone) {
    // The folder is cleared inside the test, so helpers comes from package.path although
    // scripts/helpers.lua still exists.
    SetScriptModuleFolder("");
    ASSERT_TRUE(RunLua("assert(require('helpers') == 'from package.path')").ok);
}

}  // namespace
