// Shows a CLAP plug-in's editor in a real X11 window, as a host does: the plug-in's window is
// embedded in ours, and the plug-in's message loop runs from the timers it registered with us.
//   clap_editor_window PLUGIN.clap PLUGIN_ID
// Runs until it is terminated. The window is titled with the plug-in's name.
//
// Automates parameters as a host does, through the parameters' flush, on lines read from its input:
//   set NAME VALUE      sets the parameter once
//   sweep NAME SECONDS  moves it from 0 to 1 over that time, again and again, at every turn of the loop

#include "LoadedClapPlugin.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// Like the toolkits hosts are built on, reports X errors and carries on: the framework installs no
// handler of its own inside a plug-in, and Xlib's default one ends the process. Without a window
// manager the plug-in's window keeps asking for properties the server does not know, so each kind
// of error is reported once.
int reportXError (Display* display, XErrorEvent* event)
{
    static std::set<std::pair<int, int>> reported;

    if (reported.insert ({event->error_code, event->request_code}).second)
    {
        char text[128]{};
        XGetErrorText (display, event->error_code, text, sizeof (text));
        std::cerr << "X error: " << text << " (request " << static_cast<int> (event->request_code) << ")\n";
    }

    return 0;
}

// The complete lines that have arrived on the input so far, without waiting for more.
class InputLines
{
public:
    std::vector<std::string> take()
    {
        std::vector<std::string> lines;

        while (open)
        {
            pollfd input{STDIN_FILENO, POLLIN, 0};

            if (poll (&input, 1, 0) <= 0)
                break;

            char bytes[256];
            const auto count = read (STDIN_FILENO, bytes, sizeof (bytes));

            if (count <= 0)
            {
                open = false;
                break;
            }

            pending.append (bytes, static_cast<size_t> (count));
        }

        for (auto end = pending.find ('\n'); end != std::string::npos; end = pending.find ('\n'))
        {
            lines.push_back (pending.substr (0, end));
            pending.erase (0, end + 1);
        }

        return lines;
    }

private:
    std::string pending;
    bool open = true;
};

struct Sweep
{
    clap_id id;
    double seconds;
    std::chrono::steady_clock::time_point start;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: clap_editor_window PLUGIN.clap PLUGIN_ID\n";
        return 2;
    }

    XSetErrorHandler (reportXError);

    try
    {
        const ClapModule module (argv[1]);
        LoadedClapPlugin plugin (module, argv[2]);
        const auto* gui = plugin.extension<clap_plugin_gui> (CLAP_EXT_GUI);

        if (gui == nullptr || !gui->is_api_supported (&plugin.plugin(), CLAP_WINDOW_API_X11, false) ||
            !gui->create (&plugin.plugin(), CLAP_WINDOW_API_X11, false))
            throw std::runtime_error ("the plug-in offers no embedded X11 editor");

        uint32_t width = 0, height = 0;
        if (!gui->get_size (&plugin.plugin(), &width, &height))
            throw std::runtime_error ("the editor reports no size");

        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            throw std::runtime_error ("no X display");

        const auto screen = DefaultScreen (display);
        const auto window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, width, height, 0,
                                                 BlackPixel (display, screen), BlackPixel (display, screen));
        XStoreName (display, window, plugin.plugin().desc->name);
        XMapWindow (display, window);
        // The plug-in talks to the server over a connection of its own: the window must exist on
        // the server, not just be on its way there, before the plug-in is handed its id.
        XSync (display, False);

        clap_window parent{};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = window;

        if (!gui->set_parent (&plugin.plugin(), &parent) || !gui->show (&plugin.plugin()))
            throw std::runtime_error ("the editor did not attach to the window");

        std::cout << "editor " << width << " x " << height << ", timers " << plugin.timers().size() << std::endl;

        // A host's idle loop: automation, our own window's events, then the plug-in's timers at their
        // periods.
        std::map<clap_id, Clock::time_point> lastFired;
        const auto* timerSupport = plugin.extension<clap_plugin_timer_support> (CLAP_EXT_TIMER_SUPPORT);

        InputLines input;
        std::optional<Sweep> sweep;

        for (;;)
        {
            for (const auto& line : input.take())
            {
                std::istringstream words (line);
                std::string command, name;
                double number = 0.0;

                if (!(words >> command >> name >> number) || (command != "set" && command != "sweep"))
                {
                    std::cerr << "not understood: " << line << std::endl;
                    continue;
                }

                const auto id = plugin.parameterId (name);

                if (command == "set")
                    plugin.flush ({{0, id, number}});
                else
                    sweep = Sweep{id, number, Clock::now()};
            }

            if (sweep)
            {
                const std::chrono::duration<double> elapsed = Clock::now() - sweep->start;
                plugin.flush ({{0, sweep->id, std::fmod (elapsed.count() / sweep->seconds, 1.0)}});
            }

            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
            }

            const auto now = Clock::now();
            for (const auto& [id, periodMs] : plugin.timers())
            {
                if (now - lastFired[id] >= std::chrono::milliseconds (periodMs))
                {
                    lastFired[id] = now;
                    timerSupport->on_timer (&plugin.plugin(), id);
                }
            }

            plugin.serviceCallbacks();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
