/*
 * Checks how source files are named for failed-check reports, and what ZV_ASSERT does when its
 * check fails. SourceUnit keeps the layer folder after the project folder plus the file name
 * without its extension, and drops any subsystem folder nested below the layer. ZV_ASSERT returns
 * whether its expression held. On failure it hands the expression text and unit to AssertCapture
 * and carries on.
 */
#include "util/assert.h"

#include <gtest/gtest.h>

#include "support/assert_capture.h"

TEST(SourceUnit, NamesTheFolderAndFileWithoutExtension) {
    const struct {
        const char* file;
        const char* unit;
    } cases[] = {
        {"/src/zarvok/engine/script_mgr.cpp", "engine/script_mgr"},
        {"/src/zarvok/util/container.h", "util/container"},
        {"/src/zarvok/engine/util_lua.cpp", "engine/util_lua"},
        // The subsystem folder inside a layer is not part of the name.
        {"/src/zarvok/engine/ui/ui_widget.cpp", "engine/ui_widget"},
        {"/src/zarvok/engine/game_api/save_store.h", "engine/save_store"},
        {"/src/zarvok/tests/engine/script/util_lua_test.cpp", "engine/util_lua_test"},
        {"/home/util/zarvok/game/world.cpp", "game/world"},
        {"/home/util/zarvok/game/screens/world.cpp", "game/world"},
        {"util/delegate_impl.h", "util/delegate_impl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::SourceUnit(c.file), c.unit) << c.file;
    }
}

TEST(Assert, ReportsExpressionAndUnitThenCarriesOn) {
    AssertCapture capture;
    const int value = 3;
    // The failed check yields false, so the caller can branch on it; the test keeps running to the
    // next line.
    const bool held = ZV_ASSERT(value == 4);
    EXPECT_FALSE(held);
    EXPECT_TRUE(ZV_ASSERT(value == 3));
    EXPECT_TRUE(capture.Only("value == 4", "util/assert_test"));
}
