#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A real HTTP/1.1 server on 127.0.0.1 (an ephemeral port), one thread per connection, for the
// version check to talk to. Every response closes its connection.
class LocalHttpServer
{
public:
    struct Response
    {
        Response (int statusCode = 200, std::string responseBody = {}, std::string redirectTo = {},
                  bool neverAnswer = false)
            : status (statusCode), body (std::move (responseBody)), location (std::move (redirectTo)),
              silent (neverAnswer)
        {
        }

        int status;
        std::string body;
        std::string location; // sent as a Location header when not empty
        bool silent;          // accept the request and never answer
    };

    // Gets the request target ("/path?query") and returns what to answer.
    using Handler = std::function<Response (const std::string& target)>;

    explicit LocalHttpServer (Handler);
    ~LocalHttpServer();

    LocalHttpServer (const LocalHttpServer&) = delete;
    LocalHttpServer& operator= (const LocalHttpServer&) = delete;

    std::string url (const std::string& path) const;

    // Requests as received: the request line and the header lines, up to the blank line.
    std::vector<std::string> requests() const;
    bool waitForRequests (size_t count, int timeoutMs) const;

    // While held, answers wait (the request is read and recorded) until release().
    void hold();
    void release();
    int answersSent() const;

private:
    void acceptLoop();
    void serve (int connection);

    int listener = -1;
    int port = 0;
    Handler handler;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<std::string> received;
    std::vector<int> openConnections;
    std::vector<std::thread> connectionThreads;
    bool held = false;
    bool stopping = false;
    int answers = 0;

    std::thread acceptor;
};
