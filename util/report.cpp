#include "util/report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "util/atomic_file.h"
#include "util/never_destroyed.h"

namespace util {

namespace {

// Function-local statics, built on first use and never destroyed: messages
// may come while other statics are built or destroyed, and from exit handlers.
std::set<std::string>& Told() {
    static NeverDestroyed<std::set<std::string>> told;
    return told.Get();
}

ReportSink& Sink() {
    static NeverDestroyed<ReportSink> sink;
    return sink.Get();
}

// Every message told in this run, in order, for a message file set later.
std::vector<std::string>& History() {
    static NeverDestroyed<std::vector<std::string>> history;
    return history.Get();
}

struct MessageFileState {
    std::FILE* file = nullptr;
    std::string path;
};

MessageFileState& Messages() {
    static NeverDestroyed<MessageFileState> state;
    return state.Get();
}

void WriteMessage(std::FILE* file, const std::string& message) {
    std::fprintf(file, "zarvok: %s\n", message.c_str());
}

// The places ReportPerPlace has told, with the number of repeats since.
std::map<std::string, unsigned long>& Places() {
    static NeverDestroyed<std::map<std::string, unsigned long>> places;
    return places.Get();
}

// The innermost ScriptCall in force, or null.
ScriptCall* gCurrentCall = nullptr;

// Writes `message` everywhere a message goes: standard error, the message
// file (or the history kept for it) and the sink.
void Emit(const std::string& message) {
    std::fprintf(stderr, "zarvok: %s\n", message.c_str());
    std::fflush(stderr);
    History().push_back(message);
    if (std::FILE* file = Messages().file) {
        WriteMessage(file, message);
        std::fflush(file);
    }
    if (Sink()) {
        Sink()(message);
    }
}

void Tell(const std::string& message) {
    if (Told().insert(message).second) {
        Emit(message);
    }
}

}  // namespace

void ReportOnce(const std::string& message) {
    if (gCurrentCall == nullptr) {
        Tell(message);
        return;
    }
    Tell(ScriptWhere(gCurrentCall->state_) + gCurrentCall->call_ + ": " + message);
}

void ReportPerPlace(const std::string& place, const std::string& message) {
    static bool exitHandler = false;
    auto [entry, first] = Places().emplace(place, 0);
    if (!first) {
        ++entry->second;
        if (!exitHandler) {
            exitHandler = true;
            std::atexit(TellRepeats);
        }
        return;
    }
    Emit(message);
}

void TellRepeats() {
    for (auto& [place, repeats] : Places()) {
        if (repeats > 0) {
            Emit(place + ": " + std::to_string(repeats) + " more time" + (repeats == 1 ? "" : "s") +
                 " after the first message");
            repeats = 0;
        }
    }
}

void ReportOnce(lua_State* L, const std::string& message) {
    Tell(ScriptWhere(L) + message);
}

// luaL_where(L, 1) without pushing its result: lua_getstack and lua_getinfo
// with "Sl" only read the call information, where luaL_where would format
// the text on the interpreter's heap (and could raise a memory error there).
// Native frames between the running function and the script (the trampoline
// of a protected call, pcall) are passed over to the innermost script code.
std::string ScriptWhere(lua_State* L) {
    lua_Debug ar;
    if (L == nullptr) {
        return std::string();
    }
    for (int level = 1; lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline > 0) {
            return std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + ": ";
        }
        if (ar.what[0] != 'C') {
            break;  // script code without line information
        }
    }
    return std::string();
}

ScriptCall::ScriptCall(lua_State* L, const char* call)
    : state_(L), call_(call), outer_(gCurrentCall) {
    gCurrentCall = this;
}

ScriptCall::~ScriptCall() {
    gCurrentCall = outer_;
}

ScriptCall* ScriptCall::Current() {
    return gCurrentCall;
}

void ScriptCall::Restore(ScriptCall* scope) {
    gCurrentCall = scope;
}

bool SetMessageFile(const std::string& path, std::string& problem) {
    MessageFileState& state = Messages();
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    state.path.clear();
    if (path.empty()) {
        return true;
    }
    // Never through a symbolic link: emptying its target could lose any file
    // the player may write.
    const int fd = OpenFreshNoFollow(path);
    if (fd < 0) {
        problem =
            errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno);
        return false;
    }
    state.file = fdopen(fd, "w");
    if (state.file == nullptr) {
        problem = std::strerror(errno);
        close(fd);
        return false;
    }
    state.path = path;
    for (const std::string& message : History()) {
        WriteMessage(state.file, message);
    }
    std::fflush(state.file);
    return true;
}

const std::string& MessageFile() {
    return Messages().path;
}

ReportSink SetReportSink(ReportSink sink) {
    ReportSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

}  // namespace util
