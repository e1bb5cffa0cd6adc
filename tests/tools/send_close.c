/* Asks a window to close, as a window manager's close button does: sends it
 * the WM_DELETE_WINDOW client message. Each key named after the window (an X
 * key name such as "space") is then sent as a press and a release, queued
 * behind the close request in the same flush.
 * Usage: send_close WINDOW_ID [KEY...] */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <X11/Xlib.h>

static void send_key(Display* display, Window window, KeyCode code, int type, Time time) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = time;
    event.xkey.x = event.xkey.y = 1;
    event.xkey.x_root = event.xkey.y_root = 1;
    event.xkey.keycode = code;
    event.xkey.same_screen = True;
    XSendEvent(display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s WINDOW_ID [KEY...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "send_close: cannot open the display\n");
        return 1;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    /* Everything that asks the server (atoms, the keyboard map) comes first,
     * so the close request and the keys leave together in the final flush. */
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    KeyCode codes[64];
    int keys = argc - 2 < 64 ? argc - 2 : 64;
    for (int i = 0; i < keys; ++i) {
        KeySym sym = XStringToKeysym(argv[i + 2]);
        codes[i] = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (codes[i] == 0) {
            fprintf(stderr, "send_close: unknown key %s\n", argv[i + 2]);
            XCloseDisplay(display);
            return 2;
        }
    }
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    for (int i = 0; i < keys; ++i) {
        send_key(display, window, codes[i], KeyPress, (Time)(1000 + 2 * i));
        send_key(display, window, codes[i], KeyRelease, (Time)(1001 + 2 * i));
    }
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
