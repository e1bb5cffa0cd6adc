// Memory of a label whose text changes all the time: a script sets 100 000
// different captions on one label with UI.SetCaption (each a new timer value,
// as a mod's clock in hundredths would), and the heap in use is read before,
// after the first 1 000 and at the end. For comparison the same values are
// then shown the old way, one display-text key per value (StringManager keys
// are never freed).
//
//   zarvok_caption_bench [COUNT]      (default 100000; needs a display: a
//                                      text's size is measured with OpenGL)
//
// Prints the heap in use (mallinfo2: bytes the allocator handed out and not
// taken back) and the process's resident size, in KiB.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <SFML/Window/Context.hpp>

#include "engine/interpreter/script_mgr.h"
#include "engine/resources/string_mgr.h"

namespace {

long HeapKiB() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

bool Run(const std::string& code) {
    lua_State* L = ScriptManager::GetInstance().GetState();
    if (luaL_dostring(L, code.c_str()) != 0) {
        std::fprintf(stderr, "script failed: %s\n", lua_tostring(L, -1));
        lua_pop(L, 1);
        return false;
    }
    return true;
}

void Report(const char* when) {
    std::printf("%-44s heap %8ld KiB  resident %8ld KiB  text keys %zu\n", when, HeapKiB(),
                ResidentKiB(), StringManager::GetInstance().Count());
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    sf::Context context;
    if (!Run("label = Label{text = 'Time 0.00', size = 15}\n"
             "function captions(from, to)\n"
             "  for i = from, to do UI.SetCaption(label, string.format('Time %.2f', i / 100)) end\n"
             "end\n"
             "function keys(from, to)\n"
             "  for i = from, to do\n"
             "    local key = string.format('bench %.2f', i / 100)\n"
             "    StringManager.AddString(key, key, nil, 15)\n"
             "    UI.SetText(label, key)\n"
             "  end\n"
             "end")) {
        return 1;
    }
    const std::string n = std::to_string(count);
    Run("collectgarbage()");
    Report("start");
    Run("captions(1, 1000); collectgarbage()");
    Report("after 1 000 captions");
    Run("captions(1001, " + n + "); collectgarbage()");
    Report(("after " + n + " captions").c_str());
    Run("keys(1, " + n + "); collectgarbage()");
    Report(("after " + n + " more values as text keys").c_str());
    return 0;
}
