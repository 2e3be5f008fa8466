#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace
{
std::string reasonPhrase (int status)
{
    // Any status not listed gets the generic phrase "Status"; clients read the number, not the
    // phrase.
    switch (status)
    {
    case 200:
        return "OK";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// send may write fewer bytes than asked, so it loops; on error or a closed peer it gives up
// silently, and MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
void sendAll (int connection, const std::string& data)
{
    size_t sent = 0;

    while (sent < data.size())
    {
        const auto n = ::send (connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);

        if (n <= 0)
            return;

        sent += static_cast<size_t> (n);
    }
}
} // namespace

LocalHttpServer::LocalHttpServer (Handler responder) : handler (std::move (responder))
{
    listener = ::socket (AF_INET, SOCK_STREAM, 0);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof (address);

    // Short-circuits, so a failed socket call skips bind, listen and getsockname.
    if (listener < 0 || ::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0 ||
        ::listen (listener, 16) != 0 || ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length) != 0)
        throw std::runtime_error ("cannot listen on 127.0.0.1");

    port = ntohs (address.sin_port);
    acceptor = std::thread ([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;

        // Wakes the accept call and every connection's read.
        ::shutdown (listener, SHUT_RDWR);

        for (auto connection : openConnections)
            ::shutdown (connection, SHUT_RDWR);
    }

    // Wakes connection threads waiting in serve on held or silent, which then see stopping and
    // skip their answer.
    changed.notify_all();
    // The acceptor is joined before connectionThreads is walked, because acceptLoop appends to
    // that vector; after the join nothing else can.
    acceptor.join();

    for (auto& thread : connectionThreads)
        thread.join();

    ::close (listener);
}

std::string LocalHttpServer::url (const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string (port) + path;
}

std::vector<std::string> LocalHttpServer::requests() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return received;
}

bool LocalHttpServer::waitForRequests (size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock (mutex);
    // Returns false if fewer than count requests arrived before the timeout.
    return changed.wait_for (lock, std::chrono::milliseconds (timeoutMs), [&] { return received.size() >= count; });
}

void LocalHttpServer::hold()
{
    const std::lock_guard<std::mutex> lock (mutex);
    held = true;
}

void LocalHttpServer::release()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        held = false;
    }

    changed.notify_all();
}

int LocalHttpServer::answersSent() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return answers;
}

void LocalHttpServer::acceptLoop()
{
    for (;;)
    {
        // accept runs without the lock, so the destructor can take the mutex and shut the listener
        // down while accept blocks.
        const auto connection = ::accept (listener, nullptr, nullptr);
        const std::lock_guard<std::mutex> lock (mutex);

        // A connection accepted just as stopping was set is closed at once rather than served.
        if (connection < 0 || stopping)
        {
            if (connection >= 0)
                ::close (connection);

            return;
        }

        openConnections.push_back (connection);
        connectionThreads.emplace_back ([this, connection] { serve (connection); });
    }
}

void LocalHttpServer::serve (int connection)
{
    std::string request;
    char buffer[1024];

    // Reads until the blank line that ends the head; any body is ignored, and a close or error
    // ends the loop with whatever arrived.
    while (request.find ("\r\n\r\n") == std::string::npos)
    {
        const auto n = ::recv (connection, buffer, sizeof (buffer), 0);

        if (n <= 0)
            break;

        request.append (buffer, static_cast<size_t> (n));
    }

    const auto head = request.substr (0, request.find ("\r\n\r\n"));
    const auto requestLine = head.substr (0, head.find ("\r\n"));
    // For "GET /a?v=1 HTTP/1.1", targetStart is 4 and the target is "/a?v=1".
    const auto targetStart = requestLine.find (' ') + 1;
    const auto target = requestLine.substr (targetStart, requestLine.find (' ', targetStart) - targetStart);
    // The handler runs without the lock held.
    const auto response = handler (target);

    std::unique_lock<std::mutex> lock (mutex);
    // Recorded before the wait, so waitForRequests and requests() see a request even while its
    // answer is held.
    received.push_back (head);
    changed.notify_all();
    // A silent response waits here until the destructor sets stopping.
    changed.wait (lock, [&] { return stopping || (!held && !response.silent); });

    if (!stopping)
    {
        std::string answer = "HTTP/1.1 " + std::to_string (response.status) + " " + reasonPhrase (response.status) +
                             "\r\nContent-Length: " + std::to_string (response.body.size()) +
                             "\r\nConnection: close\r\n";

        if (!response.location.empty())
            answer += "Location: " + response.location + "\r\n";

        sendAll (connection, answer + "\r\n" + response.body);
        ++answers;
    }

    // Removed under the lock before closing, so the destructor never shuts down a descriptor
    // already closed here.
    openConnections.erase (std::find (openConnections.begin(), openConnections.end(), connection));
    lock.unlock();
    ::close (connection);
}
