#include "peerserver.h"

#include <stdexcept>
#include <utility>

PeerServer::PeerServer(std::string address) : m_address(std::move(address)) {
    // A client that keeps its connection open must not hold stop() for long.
    m_server.set_keep_alive_timeout(1);
}

PeerServer::~PeerServer() {
    stop();
}

void PeerServer::start() {
    // Fake peers never listen beyond the loopback network.
    if (m_address.rfind("127.", 0) != 0)
        throw std::runtime_error("fake peer: " + m_address + " is not a loopback address");
    m_port = m_server.bind_to_any_port(m_address);
    if (m_port <= 0)
        throw std::runtime_error("fake peer: no port could be bound on " + m_address);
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
    return "http://" + m_address + ":" + std::to_string(m_port);
}

bool PeerServer::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, duration, [this] { return m_stopping; });
}

void PeerServer::trickle(httplib::Response& response, std::string body, const std::string& contentType,
                         std::chrono::milliseconds every) {
    const size_t length = body.size();
    // One byte per call: the server calls again for the next offset until the body is out, the client
    // has gone or the server stops.
    response.set_content_provider(
        length, contentType,
        [this, body = std::move(body), every](size_t offset, size_t, httplib::DataSink& sink) {
            return pause(every) && sink.write(body.data() + offset, 1);
        });
}
