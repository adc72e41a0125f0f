#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "Sockets.h"

namespace ravelkit::testing {

// A TLS server on 127.0.0.1 with an ephemeral port whose certificate nobody trusts: a key
// and a self-signed certificate made afresh for "127.0.0.1" (so that only the trust, not
// the name, is wrong), as a network that catches connections for its sign-in page shows.
// It takes one connection at a time on a background thread, runs the TLS handshake and
// reads what the client sends after it; it answers nothing. It counts the handshakes begun
// and the bytes of requests that reached it. It stops by itself when destroyed. POSIX
// only (OpenSSL, as libcurl uses it on Linux).
class TlsLoopbackServer final {
public:
    TlsLoopbackServer();
    ~TlsLoopbackServer();
    TlsLoopbackServer(const TlsLoopbackServer&) = delete;
    TlsLoopbackServer& operator=(const TlsLoopbackServer&) = delete;

    // "https://127.0.0.1:<port>"
    std::string baseUrl() const;
    // Connections whose TLS handshake the server began.
    int handshakes() const { return m_handshakes; }
    // Bytes that came after a finished handshake: a request that left the client.
    int requestBytes() const { return m_requestBytes; }

private:
    struct Tls;
    void Serve();
    void HandleConnection(Sockets::Handle client);

    std::unique_ptr<Tls> m_tls;
    Sockets::Handle m_listener = Sockets::None;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_handshakes{0};
    std::atomic<int> m_requestBytes{0};
    std::thread m_thread;
};

}  // namespace ravelkit::testing
