#pragma once

// Runs one hostile case in a forked child with a time limit, so that a crash or a hang fails that
// case alone and says which it was, while the test program goes on with the next.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

// The case returns an empty text when it holds, else what went wrong. The result is empty when the
// case held, else the case's own text, the signal the child died of, or the time limit it overran.
inline std::string runIsolated (const std::function<std::string()>& testCase, int timeLimitMs = 10000)
{
    int pipeEnds[2];
    if (pipe (pipeEnds) != 0)
        return "cannot make a pipe";

    const pid_t child = fork();
    if (child < 0)
        return "cannot fork";

    if (child == 0)
    {
        close (pipeEnds[0]);
        const auto failure = testCase();
        const auto written = write (pipeEnds[1], failure.data(), failure.size());
        (void) written;
        _exit (failure.empty() ? 0 : 1);
    }

    close (pipeEnds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeLimitMs);
    int status = 0;
    pid_t finished = 0;
    while ((finished = waitpid (child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    if (finished == 0)
    {
        kill (child, SIGKILL);
        waitpid (child, &status, 0);
        close (pipeEnds[0]);
        return "still running after " + std::to_string (timeLimitMs) + " ms";
    }

    std::string failure;
    char buffer[512];
    for (ssize_t n; (n = read (pipeEnds[0], buffer, sizeof buffer)) > 0;)
        failure.append (buffer, static_cast<std::size_t> (n));
    close (pipeEnds[0]);

    if (WIFSIGNALED (status))
        return std::string ("died of signal ") + strsignal (WTERMSIG (status));
    if (WEXITSTATUS (status) != 0 && failure.empty())
        return "exited with status " + std::to_string (WEXITSTATUS (status));
    return failure;
}
