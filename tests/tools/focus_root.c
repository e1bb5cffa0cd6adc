/* Takes the keyboard focus away from every window, as clicking another
 * window does: gives it to the root window. Without a window manager the
 * window that had the focus then gets a FocusOut event.
 * Usage: focus_root */
#include <stdio.h>

#include <X11/Xlib.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "focus_root: cannot open the display\n");
        return 1;
    }
    XSetInputFocus(display, DefaultRootWindow(display), RevertToParent, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
