/*
 * Checks that an X display opens before any window is made, and installs an I/O error handler that
 * runs a stored callback once, reports the loss and ends the process.
 */
#include "game/app/x_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "util/report.h"

namespace {

// Set by OnDisplayLost and read only inside DisplayLost.
void (*gOnLost)() = nullptr;

// Called by the X library when the connection is gone; it must not return.
int DisplayLost(Display*) {
    // If onLost itself brings another I/O error, the nested call skips the callback and the report
    // and goes straight to _exit.
    static bool ending = false;
    if (!ending) {
        ending = true;
        void (*const onLost)() = gOnLost;
        if (onLost != nullptr) {
            onLost();
        }
        util::ReportOnce(
            std::string("the connection to the X display was lost (the X server ended?); the "
                        "game ends here") +
            (onLost != nullptr ? ", its saved data written" : ""));
    }
    // _exit ends the process at once, without exit handlers or static destructors; returning would
    // give control back to the X library.
    _exit(1);
}

}  // namespace

bool CheckDisplay(std::string& problem) {
    const char* name = std::getenv("DISPLAY");
    // XOpenDisplay(nullptr) opens the display DISPLAY names; `name` is read only to word the
    // message.
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr) {
        XCloseDisplay(display);
        return true;
    }
    if (name == nullptr || *name == '\0') {
        problem =
            "no X display: DISPLAY is not set; set DISPLAY to the X display to play on "
            "(for example DISPLAY=:0 zarvok), or start the game from a graphical session";
    } else {
        problem = std::string("no X display: the display \"") + name +
                  "\" that DISPLAY names cannot be opened; check that its X server runs and "
                  "lets you in (xhost, XAUTHORITY), or set DISPLAY to another one";
    }
    return false;
}

void OnDisplayLost(void (*onLost)()) {
    gOnLost = onLost;
    XSetIOErrorHandler(DisplayLost);
}
