#include "engine/script/script_callback.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_api/game_events.h"
#include "engine/script/script_deadline.h"
#include "engine/script_widget_test_support.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_lua.h"
#include "engine/ui_test_support.h"
#include "util/report.h"

using namespace uitest;
using scripttest::RunLua;

namespace {

// Clicks a 100 x 100 widget at (0, 0) as the frames of the game would.
void ClickAtOrigin(UIWidget& widget) {
    MoveMouse(5, 5);
    Frame(widget);
    PressLeft();
    Frame(widget);
    ReleaseLeft();
    Frame(widget);
    MoveMouse(-10000, -10000);
    Frame(widget);
}

// The handler stays referenced while its widget lives (a weak table still
// sees it after a full collection) and is released with the widget.
TEST(ScriptCallbackTest, HandlerIsReferencedWhileTheWidgetLives) {
    ResetInput();
    ASSERT_EQ(RunLua(R"(
        seen = setmetatable({}, {__mode = "k"})
        kept_calls = 0
        local handler = function() kept_calls = kept_calls + 1 end
        seen[handler] = true
        widget = Button{onClick = handler}
        handler = nil
        collectgarbage("collect")
        held = next(seen) ~= nil)"),
              "");
    EXPECT_TRUE(scripttest::Bool("held"));
    UIWidget* widget = scripttest::Widget("widget");
    ASSERT_NE(widget, nullptr);
    ClickAtOrigin(*widget);
    EXPECT_EQ(scripttest::Number("kept_calls"), 1);
    delete widget;
    ASSERT_EQ(RunLua(R"(
        widget = nil
        collectgarbage("collect")
        held = next(seen) ~= nil)"),
              "");
    EXPECT_FALSE(scripttest::Bool("held"));
    ResetInput();
}

// A widget made on an interpreter of its own, with its click handler, whose
// interpreter closes before the widget goes, and the other way round: no
// call reaches a closed interpreter and each release happens once (the
// sanitizer build checks the memory).
TEST(ScriptCallbackTest, WidgetsAndTheirInterpreterMayGoInEitherOrder) {
    scripttest::State();  // the widget functions' registry follows deletions from here on
    ResetInput();
    for (const bool interpreterFirst : {true, false}) {
        SCOPED_TRACE(interpreterFirst ? "interpreter closed first" : "widget deleted first");
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        lua_register(L, "Button", kWidgetFunctions[0].func);
        ASSERT_EQ(luaL_dostring(L,
                                "calls = 0\n"
                                "button = Button{onClick = function() calls = calls + 1 end}"),
                  0);
        lua_getglobal(L, "button");
        UIWidget* button = ToScriptWidget(L, -1);
        lua_pop(L, 1);
        ASSERT_NE(button, nullptr);
        ClickAtOrigin(*button);
        lua_getglobal(L, "calls");
        EXPECT_EQ(lua_tonumber(L, -1), 1);
        lua_pop(L, 1);
        if (interpreterFirst) {
            lua_close(L);
            ClickAtOrigin(*button);  // nothing to call any more
            delete button;
        } else {
            delete button;
            lua_close(L);
        }
    }
    ResetInput();
}

// A click handler caught in an endless loop is stopped after the handler time
// limit with its file and line told, and the next click runs it again.
TEST(ScriptCallbackTest, AnEndlessHandlerIsStoppedAndTheNextClickWorks) {
    ResetInput();
    std::vector<std::string> told;
    util::ReportSink previous =
        util::SetReportSink([&told](const std::string& m) { told.push_back(m); });
    ASSERT_EQ(RunLua("clicks = 0\n"
                     "endless = Button{onClick = function()\n"
                     "  clicks = clicks + 1\n"
                     "  if clicks == 1 then\n"
                     "    while true do end\n"
                     "  end\n"
                     "end}\n",
                     "=endless_click.lua"),
              "");
    UIWidget* widget = scripttest::Widget("endless");
    ASSERT_NE(widget, nullptr);
    testing::internal::CaptureStderr();
    ClickAtOrigin(*widget);
    ClickAtOrigin(*widget);
    testing::internal::GetCapturedStderr();
    util::SetReportSink(std::move(previous));
    EXPECT_EQ(scripttest::Number("clicks"), 2);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "endless_click.lua:5: onClick handler failed: stopped: ran longer than "
                        "the time limit of 0.25 s"}));
    EXPECT_EQ(lua_gethook(scripttest::State()), nullptr);
    delete widget;
    ASSERT_EQ(RunLua("endless = nil"), "");
    ResetInput();
}

// Every handler the game calls with arguments (the events) has the same limit.
TEST(ScriptCallbackTest, AnEndlessEventHandlerIsStopped) {
    lua_State* L = scripttest::State();
    std::vector<std::string> told;
    util::ReportSink previous =
        util::SetReportSink([&told](const std::string& m) { told.push_back(m); });
    ASSERT_EQ(RunLua("frames = 0\n"
                     "function endlessFrame(dt)\n"
                     "  frames = frames + dt\n"
                     "  while true do end\n"
                     "end\n",
                     "=endless_event.lua"),
              "");
    lua_getglobal(L, "endlessFrame");
    ScriptCallback* callback = ScriptCallback::Make(L, -1, "frame");
    lua_pop(L, 1);
    ASSERT_NE(callback, nullptr);
    const HandlerArg dt = HandlerArg::Of(0.5);
    testing::internal::CaptureStderr();
    callback->CallWith(&dt, 1);
    callback->CallWith(&dt, 1);
    testing::internal::GetCapturedStderr();
    util::SetReportSink(std::move(previous));
    delete callback;
    EXPECT_EQ(scripttest::Number("frames"), 1.0);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "endless_event.lua:4: frame handler failed: stopped: ran longer than "
                        "the time limit of 0.25 s"}));
    EXPECT_EQ(lua_gethook(L), nullptr);
    ASSERT_EQ(RunLua("endlessFrame = nil"), "");
}

// A handler stopped by the time limit three calls in a row is switched off:
// told once with its place and how to bring it back, let go by its event,
// never called again. One stopped every other call is never switched off.
// Registering the function again brings it back.
TEST(ScriptCallbackTest, AHandlerStoppedThreeTimesInARowIsSwitchedOff) {
    ClearGameEvents();
    scripttest::Messages messages;
    ASSERT_EQ(RunLua("calls, everyOther = 0, 0\n"
                     "function stuck(dt)\n"
                     "  calls = calls + 1\n"
                     "  while true do end\n"
                     "end\n"
                     "Game.On('frame', stuck)\n"
                     "Game.On('frame', function(dt)\n"
                     "  everyOther = everyOther + 1\n"
                     "  if everyOther % 2 == 0 then while true do end end\n"
                     "end)\n",
                     "=stuck.lua"),
              "");
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 6; ++frame) {
        FireFrame(0.01f);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(scripttest::Number("calls"), 3);
    EXPECT_EQ(scripttest::Number("everyOther"), 6);
    EXPECT_EQ(CountGameEventHandlers(DeclareGameEvent(kFrameEvent)), 1);
    EXPECT_TRUE(
        messages.Has("frame handler (stuck.lua:2) switched off: stopped by the time limit "
                     "of 0.25 s 3 times in a row; it is no longer called (register it "
                     "again to bring it back)"))
        << messages.All();
    ASSERT_EQ(RunLua("Game.On('frame', stuck)"), "");
    testing::internal::CaptureStderr();
    FireFrame(0.01f);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(scripttest::Number("calls"), 4);
    ClearGameEvents();
}

// The registry entry that marks an interpreter's life replaced with another
// kind of full user data (an io file handle, as a script with the registry
// could): the marker is taken only when it is the engine's own, so callbacks
// are still made and called, and nothing reads the file handle as a marker.
TEST(ScriptCallbackTest, AForgedLifeMarkerIsNotTakenForTheEngines) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    RegisterScriptLife(L);
    lua_getglobal(L, "io");
    lua_getfield(L, -1, "stdout");
    const int handle = lua_gettop(L);
    lua_newtable(L);  // the keys of full user data in the registry
    const int keys = lua_gettop(L);
    int found = 0;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
        if (lua_type(L, -1) == LUA_TUSERDATA && !lua_rawequal(L, -1, handle)) {
            lua_pushvalue(L, -2);
            lua_rawseti(L, keys, ++found);
        }
        lua_pop(L, 1);
    }
    for (int i = 1; i <= found; ++i) {
        lua_rawgeti(L, keys, i);
        lua_pushvalue(L, handle);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_settop(L, 0);
    EXPECT_GT(found, 0);
    ASSERT_EQ(luaL_dostring(L, "calls = 0\nfunction count() calls = calls + 1 end"), 0);
    lua_getglobal(L, "count");
    ScriptCallback* callback = ScriptCallback::Make(L, -1, "timer");
    lua_pop(L, 1);
    ASSERT_NE(callback, nullptr);
    EXPECT_TRUE(callback->IsLive());
    callback->CallWith(nullptr, 0);
    lua_getglobal(L, "calls");
    EXPECT_EQ(lua_tonumber(L, -1), 1);
    lua_pop(L, 1);
    lua_close(L);
    EXPECT_FALSE(callback->IsLive());
    delete callback;
}

// The handlers of one frame share its budget: once used, the rest of the
// frame's handlers are skipped, the skip is told once per handler, and the
// next frame runs them again.
TEST(ScriptCallbackTest, HandlersOfOneFrameShareItsBudget) {
    lua_State* L = scripttest::State();
    std::vector<std::string> told;
    util::ReportSink previous =
        util::SetReportSink([&told](const std::string& m) { told.push_back(m); });
    ASSERT_EQ(RunLua("budget_calls = 0\n"
                     "function slowHandler()\n"
                     "  budget_calls = budget_calls + 1\n"
                     "  local t = os.clock() + 0.04\n"
                     "  while os.clock() < t do end\n"
                     "end\n",
                     "=budget.lua"),
              "");
    std::vector<ScriptCallback*> handlers;
    for (int i = 0; i < 10; ++i) {
        lua_getglobal(L, "slowHandler");
        handlers.push_back(ScriptCallback::Make(L, -1, "frame"));
        lua_pop(L, 1);
    }
    SetScriptFrameBudget(0.1);
    testing::internal::CaptureStderr();
    std::vector<double> perFrame;
    for (int frame = 0; frame < 2; ++frame) {
        const double before = scripttest::Number("budget_calls");
        BeginScriptFrame();
        const HandlerArg dt = HandlerArg::Of(0.016);
        for (ScriptCallback* handler : handlers) {
            handler->CallWith(&dt, 1);
        }
        EndScriptFrame();
        perFrame.push_back(scripttest::Number("budget_calls") - before);
    }
    testing::internal::GetCapturedStderr();
    SetScriptFrameBudget(kFrameBudgetSeconds);
    util::SetReportSink(std::move(previous));
    for (ScriptCallback* handler : handlers) {
        delete handler;
    }
    // At least 0.04 s each against 0.1 s: one to three a frame (fewer when
    // the machine is busy), and each frame starts afresh.
    for (const double calls : perFrame) {
        EXPECT_GE(calls, 1.0);
        EXPECT_LE(calls, 3.0);
    }
    // On a busy machine a handler may also run past its own limit; only the
    // skips are looked at here.
    std::vector<std::string> skips;
    for (const std::string& message : told) {
        if (message.find("skipped") != std::string::npos) {
            skips.push_back(message);
        }
    }
    EXPECT_EQ(skips, (std::vector<std::string>{
                         "frame handler (budget.lua:2) and the handlers after it skipped: this "
                         "frame's handlers have used the 0.1 s all handlers of one frame may use "
                         "together"}));
}

// A handler error whose text changes each time (it holds the time) is told
// once for its place, and the repeats are counted for the exit line.
TEST(ScriptCallbackTest, AnErrorOfOnePlaceIsToldOnce) {
    lua_State* L = scripttest::State();
    std::vector<std::string> told;
    // Only this test's place: the repeats of earlier tests' places in the
    // same process are told with it.
    util::ReportSink previous = util::SetReportSink([&told](const std::string& m) {
        if (m.find("changing_error.lua") != std::string::npos) {
            told.push_back(m);
        }
    });
    ASSERT_EQ(RunLua("function clockError()\n"
                     "  error('at ' .. os.clock() .. ' ' .. math.random())\n"
                     "end\n",
                     "=changing_error.lua"),
              "");
    lua_getglobal(L, "clockError");
    ScriptCallback* callback = ScriptCallback::Make(L, -1, "frame");
    lua_pop(L, 1);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 50; ++i) {
        callback->CallWith(nullptr, 0);
    }
    util::TellRepeats();
    const std::string written = testing::internal::GetCapturedStderr();
    util::SetReportSink(std::move(previous));
    delete callback;
    // The first message, then the count of repeats, which reaches every
    // place messages go (the message file included).
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].rfind("changing_error.lua:2: frame handler failed: at ", 0), 0u) << told[0];
    EXPECT_EQ(told[1], "changing_error.lua:2: frame: 49 more times after the first message");
    EXPECT_NE(written.find("zarvok: changing_error.lua:2: frame: 49 more times after the first "
                           "message\n"),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("changing_error.lua", written.find("changing_error.lua:2: frame:") + 1),
              std::string::npos)
        << written;
}

// A callback is made only for a function, and only where the interpreter
// can be told apart: on a coroutine of an interpreter without a marker none
// is made.
TEST(ScriptCallbackTest, MadeOnlyForFunctionsOnAKnownInterpreter) {
    lua_State* L = luaL_newstate();
    lua_pushnumber(L, 1);
    EXPECT_EQ(ScriptCallback::Make(L, -1, "onClick"), nullptr);
    lua_pop(L, 1);
    lua_State* thread = lua_newthread(L);
    luaL_loadstring(thread, "return 1");
    EXPECT_EQ(ScriptCallback::Make(thread, -1, "onClick"), nullptr);
    lua_settop(thread, 0);
    lua_pop(L, 1);
    // On the main thread the marker is made on demand; coroutines then find it.
    luaL_loadstring(L, "return 1");
    ScriptCallback* onMain = ScriptCallback::Make(L, -1, "onClick");
    ASSERT_NE(onMain, nullptr);
    thread = lua_newthread(L);
    luaL_loadstring(thread, "return 2");
    ScriptCallback* onThread = ScriptCallback::Make(thread, -1, "onClick");
    ASSERT_NE(onThread, nullptr);
    EXPECT_FALSE(onMain->Equals(onThread));
    EXPECT_TRUE(onMain->Equals(onMain));
    delete onThread;
    lua_close(L);
    delete onMain;
}

// A handler that fails inside helpers names up to three script lines that
// called the failing one, so a refusal deep in a helper names the call site
// too; one that fails in its own body keeps its one line.
TEST(ScriptCallbackTest, AFailureInsideHelpersNamesItsCallers) {
    const char* const helpers =
        "local function inner() error('deliberate') end\n"
        "local function middle() inner() end\n"
        "local function outer() middle() end\n"
        "local function top() outer() end\n"
        "local function place() UI.SetPosition(nil, 'left', 1) end\n";
    const struct {
        const char* body;  // the handler's, on line 6
        const char* message;
    } cases[] = {
        {"error('own')", ":6: frame handler failed: own"},
        {"inner()", ":1: frame handler failed: deliberate\n\tcalled from #:6"},
        {"middle()", ":1: frame handler failed: deliberate\n\tcalled from #:2\n\tcalled from #:6"},
        {"top()",
         ":1: frame handler failed: deliberate\n\tcalled from #:2\n\tcalled from #:3\n\tcalled "
         "from #:4"},
        {"place()",
         ":5: frame handler failed: UI.SetPosition: argument 2 (left) must be a number, got "
         "string\n\tcalled from #:6"},
    };
    lua_State* L = scripttest::State();
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ++line;
        const std::string chunk = "callers_" + std::to_string(line) + ".lua";
        ASSERT_EQ(RunLua(std::string(helpers) + "callersHandler = function() " + c.body + " end",
                         "@" + chunk),
                  "");
        lua_getglobal(L, "callersHandler");
        ScriptCallback* callback = ScriptCallback::Make(L, -1, "frame");
        lua_pop(L, 1);
        std::vector<std::string> told;
        util::ReportSink previous =
            util::SetReportSink([&told](const std::string& m) { told.push_back(m); });
        callback->CallWith(nullptr, 0);
        util::SetReportSink(std::move(previous));
        delete callback;
        std::string expected = chunk + c.message;
        for (std::size_t at = expected.find('#'); at != std::string::npos;
             at = expected.find('#')) {
            expected.replace(at, 1, chunk);
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], expected);
    }
}

}  // namespace
