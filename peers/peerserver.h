#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// An HTTP server for one fake outside service on 127.0.0.1. The system picks the port and the socket is
// bound before the server listens, so clients may connect as soon as start() returns; requests are served
// by a background thread (never the GUI thread) until stop().
class PeerServer final {
public:
    PeerServer();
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
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    // Lets a handler wait before answering; returns false at once when the server stops meanwhile.
    bool pause(std::chrono::milliseconds duration);

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = -1;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};
