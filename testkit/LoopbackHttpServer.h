#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Sockets.h"

namespace ravelkit::testing {

// A small HTTP server on 127.0.0.1 with an ephemeral port, for tests that run the real
// HTTP client. It serves one connection at a time on a background thread, one request per
// connection unless an answer keeps the connection open, keeps the raw bytes of every
// request head it received and answers each request as the test scripted it. It stops by itself when destroyed: sockets
// closed, thread joined, any delay or drip cut short.
class LoopbackHttpServer final {
public:
    // How to answer one request. The default is "200 OK" with an empty body.
    struct Answer {
        int status = 200;
        // Empty: a usual reason phrase for the status.
        std::string reason;
        std::string body;
        // Further header lines without their CR LF, e.g. "Location: /elsewhere".
        std::vector<std::string> headers;
        // Wait this long after reading the request before answering.
        std::chrono::milliseconds delay{0};
        // Above zero: send the body one byte at a time with this pause after each byte.
        std::chrono::milliseconds drip{0};
        // End the connection after this many body bytes, though Content-Length announces all.
        std::optional<std::size_t> cutAfter;
        // End the connection with a reset (RST) instead of an orderly close.
        bool reset = false;
        // Close the connection without sending anything.
        bool drop = false;
        // Keep the connection open for the client's next request (no "Connection: close"),
        // as a service does that keeps its connections alive.
        bool keepOpen = false;
        // Sent verbatim in place of the built answer, then the connection is closed:
        // broken status lines, close-delimited HTTP/1.0, chunked bodies.
        std::optional<std::string> raw;

        static Answer Ok(std::string body);
        static Answer Status(int status, std::string body = {});
        static Answer Raw(std::string bytes);
        static Answer Drop();
    };

    // What the server keeps of the requests it serves: their heads, for requests(), or
    // nothing, for a server that answers without end (a fuzzer's).
    enum class Keep { RequestHeads, Nothing };

    explicit LoopbackHttpServer(Keep keep = Keep::RequestHeads);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    // Answers are used one per request in the order queued; when none is queued the
    // default answers.
    void enqueue(Answer answer);
    void setDefault(Answer answer);

    // One entry per request so far (none when keeping nothing), in arrival order: the raw
    // bytes of its request head (request line and header lines up to and including the
    // empty line). A connection's first entry counts from its acceptance: it is empty
    // while the head is still arriving, and when the client closes before sending a whole
    // head it keeps what did arrive.
    std::vector<std::string> requests() const;
    // The connections accepted so far.
    int connections() const { return m_connections; }

    // A loopback port that nothing listens on: connecting to it is refused.
    static int ClosedPort();

private:
    void Serve();
    void HandleConnection(Sockets::Handle client);
    // What becomes of a connection after a request.
    enum class Then { KeepOpen, Close, Reset };
    // Reads, records and answers one request.
    Then ServeRequest(Sockets::Handle client, bool firstOnConnection);
    std::string ReadRequestHead(Sockets::Handle client);
    Answer NextAnswer();
    void SendAnswer(Sockets::Handle client, const Answer& answer);
    bool SendAll(Sockets::Handle client, const std::string& bytes);
    // Sleeps for `duration`; false when the server is stopping.
    bool Wait(std::chrono::milliseconds duration);

    Keep m_keep;
    Sockets::Handle m_listener = Sockets::None;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<Answer> m_queue;
    Answer m_default;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

}  // namespace ravelkit::testing
