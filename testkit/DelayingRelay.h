#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Sockets.h"

namespace ravelkit::testing {

// A TCP relay on 127.0.0.1 with an ephemeral port that passes every connection on to a
// loopback server, holding each chunk of bytes, in both directions, for a fixed one-way
// delay: a slow network between a client and a server on this machine, for the
// benchmarks (a kernel without netem cannot delay loopback traffic itself).
//
// Loopback completes a TCP handshake at once, so the relay stands in for it: a new
// connection's first bytes from the client wait one round trip more (the SYN and SYN-ACK
// a real network would have carried first). It counts the connections it relayed. It
// stops by itself when destroyed.
class DelayingRelay final {
public:
    DelayingRelay(int serverPort, std::chrono::milliseconds oneWay);
    ~DelayingRelay();
    DelayingRelay(const DelayingRelay&) = delete;
    DelayingRelay& operator=(const DelayingRelay&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    int connections() const { return m_connections; }

private:
    void Serve();
    void Relay(Sockets::Handle client);
    // Passes what `from` sends on to `to`, each chunk `delay` after it came (the first
    // `firstExtra` later still), then ends `to`'s sending side.
    void Pump(Sockets::Handle from, Sockets::Handle to, std::chrono::milliseconds firstExtra);
    bool SendAll(Sockets::Handle to, const std::string& bytes);

    int m_serverPort;
    std::chrono::milliseconds m_oneWay;
    Sockets::Handle m_listener = Sockets::None;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::vector<std::thread> m_relays;
    std::thread m_thread;
};

}  // namespace ravelkit::testing
