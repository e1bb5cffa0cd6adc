// Messages for players and script authors on standard error.
//
// Every message of the engine and the game for a person (a missing file, a
// fallback taken, a script mistake) goes through ReportOnce, so repeats are
// dropped in one place and a sink can show the messages elsewhere too (the
// start-up notice in the window, tests).
#ifndef ZARVOK_UTIL_REPORT_H
#define ZARVOK_UTIL_REPORT_H

#include <functional>
#include <string>

struct lua_State;

namespace util {

// Receives each message that is told, without the "zarvok: " prefix.
using ReportSink = std::function<void(const std::string& message)>;

// Writes "zarvok: <message>" and a line break to standard error the first
// time this exact message comes; later repeats are dropped, so a problem met
// every frame (a missing image drawn again and again) is told once. The
// message then goes to the sink, when one is set.
void ReportOnce(const std::string& message);

// Tells `message` the first time something happens at `place` (a script's
// file and line with the call or event: "menu.lua:12: onClick"), whatever
// the message says then; later messages of the same place are counted, not
// told, so a message that changes every time (one holding the time) stays
// one line. At exit, each place with repeats gets one line on standard
// error: "zarvok: <place>: 57 more times after the first message".
void ReportPerPlace(const std::string& place, const std::string& message);

// Writes the exit lines of ReportPerPlace now (once); exit does it itself.
void TellRepeats();

// ReportOnce with the position of the script code that called the running
// native function in front ("res_zarvok/scripts/load_res.lua:41: "), as
// luaL_where gives it; without script code on the stack (a call from C++),
// the message stands alone. A ScriptCall in force adds nothing here: the
// caller names its call itself.
void ReportOnce(lua_State* L, const std::string& message);

// The calling script's position as luaL_where(L, 1) gives it: "file:line: ",
// or "" when no script code called; native frames in between (a protected
// call's trampoline, pcall) are passed over. It allocates nothing inside the
// interpreter and so never raises a script error: safe to call while C++
// objects with destructors exist in a native function.
std::string ScriptWhere(lua_State* L);

// The script call a native function is serving, for the messages of the code
// it reaches. While a ScriptCall lives, every message told with
// ReportOnce(message) (a manager's fallback, a widget reader's complaint) gets
// the calling script's position and the call's name in front:
//   res_zarvok/scripts/load_res.lua:41: StringManager.AddString: no font named "zh42"; ...
// so a manager called from scripts and from game code alike says where once,
// in one place. Scopes nest; the innermost counts. `call` must outlive the
// scope (a string literal). Main thread only, like the interpreter.
class ScriptCall {
public:
    ScriptCall(lua_State* L, const char* call);
    ~ScriptCall();
    ScriptCall(const ScriptCall&) = delete;
    ScriptCall& operator=(const ScriptCall&) = delete;

    // The innermost scope in force (null when none), and its reinstatement.
    // A script error leaves C++ frames by longjmp, so a scope inside a
    // protected call may end without its destructor: whoever makes a
    // protected call saves the scope before and restores it after
    // (util::ProtectedCall does), so the scope never points into a dead frame.
    static ScriptCall* Current();
    static void Restore(ScriptCall* scope);

private:
    friend void ReportOnce(const std::string& message);
    lua_State* state_;
    const char* call_;
    ScriptCall* outer_;
};

// From now on every message is also written, as standard error has it, to
// the file at `path`, which is made anew (emptied) and first gets every
// message told before in this run, in order. A symbolic link at `path` is not
// followed. On failure no file is kept, `problem` says why and false is
// returned; an empty `path` stops writing to the file.
bool SetMessageFile(const std::string& path, std::string& problem);
// The file set with SetMessageFile, or "" when none is written.
const std::string& MessageFile();

// Replaces the sink and returns the previous one; an empty sink removes it.
// Standard error is written whatever the sink.
ReportSink SetReportSink(ReportSink sink);

}  // namespace util

#endif  // ZARVOK_UTIL_REPORT_H
