// send_window_close WINDOW_ID: sends the window the close request a window manager sends when the
// user clicks the close button in its title bar (WM_DELETE_WINDOW), after checking that the window
// asked for it. Exit 0 when sent.
//
// send_window_close --prepare: creates the protocol atoms, as a window manager does when it starts.
// The framework only announces the protocols whose atoms exist when it opens its display, so on a
// bare X server (run with -noreset, which keeps atoms) this comes before the application starts.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
bool acceptsDeleteRequests (Display* display, Window window, Atom deleteWindow)
{
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols (display, window, &protocols, &count) == 0)
        return false;

    auto found = false;
    for (int i = 0; i < count; ++i)
        found = found || protocols[i] == deleteWindow;

    XFree (protocols);
    return found;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: send_window_close WINDOW_ID | --prepare\n");
        return 2;
    }

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "send_window_close: cannot open the display\n");
        return 1;
    }

    const auto protocols = XInternAtom (display, "WM_PROTOCOLS", False);
    const auto deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);

    if (std::strcmp (argv[1], "--prepare") == 0)
    {
        XInternAtom (display, "WM_TAKE_FOCUS", False);
        XInternAtom (display, "_NET_WM_PING", False);
        XCloseDisplay (display);
        return 0;
    }

    const auto window = static_cast<Window> (std::strtoul (argv[1], nullptr, 0));

    if (!acceptsDeleteRequests (display, window, deleteWindow))
    {
        std::fprintf (stderr, "send_window_close: window %s does not take close requests\n", argv[1]);
        XCloseDisplay (display);
        return 1;
    }

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (deleteWindow);
    event.xclient.data.l[1] = CurrentTime;

    const auto sent = XSendEvent (display, window, False, NoEventMask, &event) != 0;
    XSync (display, False);
    XCloseDisplay (display);
    return sent ? 0 : 1;
}
