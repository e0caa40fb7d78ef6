#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// An HTTP server for one fake outside service on a loopback address (127.0.0.1 unless another of
// 127.0.0.0/8 is given, which clients take for another host). The system picks the port and the socket is
// bound before the server listens, so clients may connect as soon as start() returns; requests are served
// by a background thread (never the GUI thread) until stop().
class PeerServer final {
public:
    explicit PeerServer(std::string address = "127.0.0.1");
    ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    // Routes are registered before start().
    httplib::Server& routes() { return m_server; }

    // Throws std::runtime_error when no port could be bound.
    void start();
    // Stops serving; a handler waiting in pause() is woken. Safe to call twice.
    void stop();

    int port() const { return m_port; }
    // "http://<address>:<port>"
    std::string baseUrl() const;

    // Lets a handler wait before answering; returns false at once when the server stops meanwhile.
    bool pause(std::chrono::milliseconds duration);
    // Answers with the body one byte at a time, each after a pause of `every`: a server that is never
    // silent for long, yet takes long to finish.
    void trickle(httplib::Response& response, std::string body, const std::string& contentType,
                 std::chrono::milliseconds every);

private:
    httplib::Server m_server;
    std::string m_address;
    std::thread m_thread;
    int m_port = -1;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};
