/*
 * Backs the singleton template by running the before-destruction hook once and stopping the
 * process when a destroyed singleton is asked for.
 */
#include "util/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>

#include "util/report.h"

namespace util {

namespace {

// Plain pointers: still readable while other statics are being destroyed.
void (*gBeforeDestroyed)() = nullptr;
bool gDestroyingStarted = false;

std::string ReadableName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails, the mangled name is kept; std::free accepts the null pointer left
    // behind in that case.
    std::string readable = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    return readable;
}

}  // namespace

void SetBeforeSingletonsDestroyed(void (*hook)()) {
    gBeforeDestroyed = hook;
}

namespace singleton_detail {

void BeforeDestroying() {
    // Every singleton's Destroy calls this, so the flag makes the hook run only for the first one.
    if (gDestroyingStarted) {
        return;
    }
    gDestroyingStarted = true;
    if (gBeforeDestroyed != nullptr) {
        gBeforeDestroyed();
    }
}

void UsedAfterDestruction(const std::type_info& type) {
    ReportOnce(ReadableName(type) +
               " was asked for after it was destroyed at exit; it is not built again, and the "
               "program stops here");
    // std::_Exit skips the atexit handlers and static destructors still pending, so no other
    // singleton is destroyed after this point.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace singleton_detail

}  // namespace util
