#include "peerserver.h"

#include <stdexcept>

PeerServer::PeerServer() {
    // A client that keeps its connection open must not hold stop() for long.
    m_server.set_keep_alive_timeout(1);
}

PeerServer::~PeerServer() {
    stop();
}

void PeerServer::start() {
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("fake peer: no port could be bound on 127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() only reaches a server that already runs its accept loop.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PeerServer::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (!m_thread.joinable())
        return;
    m_server.stop();
    m_thread.join();
}

std::string PeerServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

bool PeerServer::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, duration, [this] { return m_stopping; });
}
