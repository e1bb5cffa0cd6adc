// Script functions that native events call: a widget's "onClick", and the
// handlers of the game's events (engine/game_api/game_events).
//
// A ScriptCallback holds a reference to a script function in the
// interpreter's registry for as long as the callback lives, and releases it
// when the callback is deleted (with the widget that owns it). It is a click
// delegate, so a widget's delegate list owns it like any other delegate.
//
// Lifetime: the interpreter may close before a widget holding a callback is
// deleted (a tree freed after the script manager at exit), or the other way
// round. Each interpreter carries a marker whose finalizer runs inside
// lua_close and records that the interpreter is gone; a callback deleted or
// called after that touches nothing of the interpreter.
#ifndef ZARVOK_ENGINE_SCRIPT_SCRIPT_CALLBACK_H
#define ZARVOK_ENGINE_SCRIPT_SCRIPT_CALLBACK_H

#include <memory>
#include <string>

#include <lua.hpp>

#include "util/delegate.h"

class UIWidget;

// How many calls in a row a handler may be stopped by the time limit before
// it is switched off: each costs the frame the whole limit.
inline constexpr int kStopsBeforeSwitchOff = 3;

// Whether the interpreter behind a callback is still open, and its main
// thread, which runs every call (a coroutine that made the callback may be
// long gone).
struct ScriptLife {
    lua_State* main = nullptr;
    bool open = false;
};

// Marks the main thread `L` of an interpreter so callbacks can outlive it
// safely. Called once by the script manager after creating the interpreter;
// made on demand when `L` is a main thread that has no marker yet.
void RegisterScriptLife(lua_State* L);

// One argument of a handler call: a number, a text (nil for a null text), a
// boolean or a light user data. A text belongs to the caller and must live
// until the call returns.
struct HandlerArg {
    enum class Kind { Number, Text, Pointer, Boolean };
    Kind kind = Kind::Number;
    double number = 0.0;
    const char* text = nullptr;
    void* pointer = nullptr;

    static HandlerArg Of(double value) { return {Kind::Number, value, nullptr, nullptr}; }
    static HandlerArg Of(const char* value) { return {Kind::Text, 0.0, value, nullptr}; }
    static HandlerArg Of(void* value) { return {Kind::Pointer, 0.0, nullptr, value}; }
    static HandlerArg Flag(bool value) {
        return {Kind::Boolean, value ? 1.0 : 0.0, nullptr, nullptr};
    }
};

class ScriptCallback : public util::IDelegate1<UIWidget*> {
public:
    // A callback for the function at stack index `index` of `L`, referenced
    // in the registry, or null when the value is not a function or the
    // interpreter has no marker (it was not registered and `L` is a
    // coroutine). `what` names the callback in error messages ("onClick").
    static ScriptCallback* Make(lua_State* L, int index, const char* what);

    ~ScriptCallback() override;

    // Calls the function with the widget as its one argument, in a protected
    // call, stopped after the handler time limit (engine/script/script_deadline.h).
    // An error is reported on standard error with the file and line where it
    // was raised, once per place (file, line and event) with a count of the
    // repeats at exit; the game carries on. A refused allocation
    // (engine/script/script_memory.h) is told with the script's position.
    // Once the handlers of the current frame have used the frame budget, the
    // call is skipped (told once per handler). A handler stopped by the time
    // limit kStopsBeforeSwitchOff times in a row is switched off (told once,
    // with how to bring it back): it is never called again and no longer
    // live, so its event, timer or widget lets go of it.
    void Call(UIWidget* widget) override;
    // Calls the function with `count` arguments, as Call does: every handler
    // the game calls goes through here. True when the function returned the
    // boolean true (a handler's answer, as "playerHit" asks for one); false
    // for any other result, an error, or once the interpreter is closed,
    // when nothing is called.
    bool CallWith(const HandlerArg* args, int count);
    // True while the interpreter the function lives in is open and the
    // handler is not switched off.
    bool IsLive() const { return life_->open && !switchedOff_; }
    // True once the handler has been switched off for running into the time
    // limit again and again.
    bool IsSwitchedOff() const { return switchedOff_; }
    // Pushes the function onto the stack of `L` (its interpreter's thread).
    // Allocates nothing.
    void PushFunction(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, ref_); }

    bool MatchesType(const std::type_info& type) const override;
    // Two callbacks are equal when they hold the same reference.
    bool Equals(const util::IDelegate1<UIWidget*>* other) const override;

    ScriptCallback(const ScriptCallback&) = delete;
    ScriptCallback& operator=(const ScriptCallback&) = delete;

private:
    ScriptCallback(std::shared_ptr<ScriptLife> life, int ref, const char* what);

    std::shared_ptr<ScriptLife> life_;
    int ref_;
    std::string what_;
    // "onClick handler (menu.lua:12)": the call and where its function was
    // written, for the watchdog and the frame budget's messages.
    std::string label_;
    // Calls in a row stopped by the time limit, and whether that switched the
    // handler off.
    int timeLimitStops_ = 0;
    bool switchedOff_ = false;
};

#endif  // ZARVOK_ENGINE_SCRIPT_SCRIPT_CALLBACK_H
