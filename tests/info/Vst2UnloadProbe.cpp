// Loads the built VST 2 plug-in as a host does, opens its editor while the version check hangs on
// a server that never answers, closes everything and unloads the library. Then it waits past the
// check's time-out: a thread of the plug-in still running would now execute unmapped code and
// bring the process down.
//   vst2_unload_probe PLUGIN.so      (needs an X server; exit status 0 when all went well)
//
// The check's request reaches the silent server the way a system proxy is reached: libcurl takes
// it from https_proxy, so the plug-in itself stays exactly as shipped.

#include "LocalHttpServer.h"

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <X11/Xlib.h>
#include <dirent.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int checkTimeoutMs = 3000;
constexpr int frameworkShutdownMs = 500;

VstIntPtr VSTCALLBACK host (AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The names of this process's threads. Threads of the probe and its server keep the program's name;
// the plug-in names its own ("version check", the framework's message thread).
std::multiset<std::string> threadNames()
{
    std::multiset<std::string> names;

    if (auto* tasks = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (tasks))
        {
            if (entry->d_name[0] == '.')
                continue;

            std::ifstream comm (std::string ("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            std::getline (comm, name);
            names.insert (name);
        }

        closedir (tasks);
    }

    return names;
}

std::string describe (const std::multiset<std::string>& names)
{
    std::string text;

    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + name;

    return text;
}

long millisecondsSince (Clock::time_point start)
{
    return static_cast<long> (std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start).count());
}

int fail (const std::string& why)
{
    std::cerr << "FAIL: " << why << "\n";
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
        return fail ("usage: vst2_unload_probe PLUGIN.so");

    LocalHttpServer silentServer ([] (const std::string&) { return LocalHttpServer::Response{202, "", "", true}; });

    // Before any thread of the plug-in exists.
    setenv ("https_proxy", silentServer.url ("").c_str(), 1);
    unsetenv ("no_proxy");
    unsetenv ("NO_PROXY");

    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return fail ("no X display");

    const auto hostWindow = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 438, 600, 0, 0, 0);
    XMapWindow (display, hostWindow);
    XSync (display, False);

    const auto ownThreadName = *threadNames().begin();
    auto* library = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        return fail (std::string ("cannot load the plug-in: ") + dlerror());

    auto* entry = reinterpret_cast<AEffect* (*)(audioMasterCallback)> (dlsym (library, "VSTPluginMain"));
    auto* effect = entry != nullptr ? entry (host) : nullptr;

    if (effect == nullptr)
        return fail ("the plug-in gave no effect");

    auto dispatch = [effect] (VstInt32 opcode, VstIntPtr value = 0, void* ptr = nullptr)
    { return effect->dispatcher (effect, opcode, 0, value, ptr, 0.0f); };

    dispatch (effOpen);
    dispatch (effEditOpen, 0, reinterpret_cast<void*> (hostWindow));

    // The editor's check is under way once the server holds its request.
    const auto opened = Clock::now();

    while (!silentServer.waitForRequests (1, 20) && millisecondsSince (opened) < 10000)
        dispatch (effEditIdle);

    const auto requests = silentServer.requests();

    if (requests.empty())
        return fail ("the editor's version check never reached the server");

    std::cout << "pending request: " << requests[0].substr (0, requests[0].find ("\r\n")) << "\n";
    std::cout << "threads with the editor open: " << describe (threadNames()) << "\n";

    const auto closing = Clock::now();
    dispatch (effEditClose);
    const auto editorCloseMs = millisecondsSince (closing);
    dispatch (effClose);
    const auto closeMs = millisecondsSince (closing);

    const auto unloading = Clock::now();
    dlclose (library);
    const auto unloadMs = millisecondsSince (unloading);
    const bool unmapped = dlopen (argv[1], RTLD_NOW | RTLD_NOLOAD) == nullptr;

    std::cout << "closing the editor took " << editorCloseMs << " ms, the plug-in " << closeMs - editorCloseMs
              << " ms, unloading it " << unloadMs << " ms; library " << (unmapped ? "unmapped" : "still mapped")
              << "\n";

    // A cancelled request's thread may still sit out its last wait for the socket, which never
    // exceeds the check's time-out; the framework's own shutdown comes on top.
    if (closeMs + unloadMs > checkTimeoutMs + frameworkShutdownMs)
        return fail ("closing and unloading waited longer than the check's time-out");

    if (!unmapped)
        return fail ("the library stayed loaded, so the test proves nothing");

    // Past the check's time-out, a surviving worker would have woken up in unmapped code.
    std::this_thread::sleep_for (std::chrono::milliseconds (checkTimeoutMs + 1500));

    const auto threadsAfter = threadNames();
    std::cout << "threads after unloading: " << describe (threadsAfter) << "\n";

    for (const auto& name : threadsAfter)
        if (name != ownThreadName)
            return fail ("a thread of the plug-in outlived it: " + name);

    XDestroyWindow (display, hostWindow);
    XCloseDisplay (display);
    std::cout << "PASS\n";
    return 0;
}
