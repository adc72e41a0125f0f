#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace ravelkit {

// An HTTP stand-in on an ephemeral 127.0.0.1 port that answers every connection with
// the bytes it was last given, verbatim: it reads the request up to its empty line,
// writes the bytes and closes the connection, so a client never waits for more. Connections
// are served one at a time on a background thread, which stops when the server is
// destroyed.
class LoopbackAnswerServer final {
public:
    LoopbackAnswerServer();
    ~LoopbackAnswerServer();
    LoopbackAnswerServer(const LoopbackAnswerServer&) = delete;
    LoopbackAnswerServer& operator=(const LoopbackAnswerServer&) = delete;

    std::uint16_t Port() const { return m_port; }
    // The bytes for the connections accepted from now on.
    void SetAnswer(std::string answer);

private:
    void Serve();
    void AnswerOne(int connection);

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::mutex m_mutex;
    std::string m_answer;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

}  // namespace ravelkit
