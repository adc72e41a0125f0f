#include "LoopbackHttpServer.h"

#include <stdexcept>
#include <utility>

namespace ravelkit::testing {

namespace {

constexpr int PollSliceMs = 50;
constexpr std::size_t MaxHeadBytes = 64 * 1024;
constexpr auto HeadReadLimit = std::chrono::seconds(5);

std::string ReasonFor(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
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

}  // namespace

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::Ok(std::string body) {
    Answer answer;
    answer.body = std::move(body);
    return answer;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::Status(int status, std::string body) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::Raw(std::string bytes) {
    Answer answer;
    answer.raw = std::move(bytes);
    return answer;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::Drop() {
    Answer answer;
    answer.drop = true;
    return answer;
}

LoopbackHttpServer::LoopbackHttpServer(Keep keep) : m_keep(keep) {
    std::tie(m_listener, m_port) = Sockets::BindLoopback(0);
    if (!Sockets::Listen(m_listener, 16)) {
        Sockets::Close(m_listener);
        throw std::runtime_error("loopback server: listen() failed");
    }
    m_thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wakeUp.notify_all();
    m_thread.join();
    Sockets::Close(m_listener);
}

std::string LoopbackHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void LoopbackHttpServer::enqueue(Answer answer) {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(answer));
}

void LoopbackHttpServer::setDefault(Answer answer) {
    std::lock_guard lock(m_mutex);
    m_default = std::move(answer);
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int LoopbackHttpServer::ClosedPort() {
    // A port the system just found free; after the close nothing listens on it, so a
    // connection is refused (nothing in the tests listens on ports it did not ask for).
    const auto [socket, port] = Sockets::BindLoopback(0);
    Sockets::Close(socket);
    return port;
}

void LoopbackHttpServer::Serve() {
    // One connection at a time: the clients under test make one request at a time, and
    // the poll slices keep the loop responsive to the destructor.
    while (!m_stopping) {
        if (!Sockets::WaitFor(m_listener, false, PollSliceMs)) {
            continue;
        }
        const Sockets::Handle client = Sockets::Accept(m_listener);
        if (client != Sockets::None) {
            HandleConnection(client);
        }
    }
}

void LoopbackHttpServer::HandleConnection(Sockets::Handle client) {
    ++m_connections;
    Then then = Then::KeepOpen;
    for (bool first = true; then == Then::KeepOpen && !m_stopping; first = false) {
        then = ServeRequest(client, first);
    }
    if (then == Then::Reset) {
        Sockets::CloseWithReset(client);
    } else {
        Sockets::Close(client);
    }
}

LoopbackHttpServer::Then LoopbackHttpServer::ServeRequest(Sockets::Handle client, bool firstOnConnection) {
    // A connection's first request counts from the moment it is accepted, so that a
    // client that connects and never sends a whole head still shows up; a kept
    // connection that the client closes adds nothing.
    const bool keep = m_keep == Keep::RequestHeads;
    std::size_t slot = 0;
    if (keep && firstOnConnection) {
        std::lock_guard lock(m_mutex);
        slot = m_requests.size();
        m_requests.emplace_back();
    }
    std::string head = ReadRequestHead(client);
    if (!firstOnConnection && head.empty()) {
        return Then::Close;
    }
    if (keep) {
        std::lock_guard lock(m_mutex);
        if (firstOnConnection) {
            m_requests[slot] = std::move(head);
        } else {
            m_requests.push_back(std::move(head));
        }
    }
    const Answer answer = NextAnswer();
    if (Wait(answer.delay)) {
        SendAnswer(client, answer);
    }
    if (answer.reset) {
        return Then::Reset;
    }
    return answer.keepOpen && !answer.drop && !answer.raw ? Then::KeepOpen : Then::Close;
}

std::string LoopbackHttpServer::ReadRequestHead(Sockets::Handle client) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + HeadReadLimit;
    while (!m_stopping && std::chrono::steady_clock::now() < deadline && received.size() < MaxHeadBytes) {
        const auto end = received.find("\r\n\r\n");
        if (end != std::string::npos) {
            return received.substr(0, end + 4);
        }
        if (!Sockets::WaitFor(client, false, PollSliceMs)) {
            continue;
        }
        char buffer[4096];
        Sockets::Stall stall = Sockets::Stall::Failed;
        const std::ptrdiff_t count = Sockets::Receive(client, buffer, sizeof(buffer), stall);
        if (count < 0 && stall == Sockets::Stall::Retry) {
            continue;
        }
        if (count <= 0) {
            break;  // the client closed or failed before the head was complete
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    return received;
}

LoopbackHttpServer::Answer LoopbackHttpServer::NextAnswer() {
    std::lock_guard lock(m_mutex);
    if (m_queue.empty()) {
        return m_default;
    }
    Answer answer = std::move(m_queue.front());
    m_queue.pop_front();
    return answer;
}

void LoopbackHttpServer::SendAnswer(Sockets::Handle client, const Answer& answer) {
    if (answer.drop) {
        return;
    }
    if (answer.raw) {
        SendAll(client, *answer.raw);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                       (answer.reason.empty() ? ReasonFor(answer.status) : answer.reason) + "\r\n";
    head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    for (const std::string& line : answer.headers) {
        head += line + "\r\n";
    }
    head += answer.keepOpen ? "\r\n" : "Connection: close\r\n\r\n";
    const std::string body = answer.cutAfter ? answer.body.substr(0, *answer.cutAfter) : answer.body;
    if (answer.drip.count() <= 0) {
        // In one write, as a server does: a body written after its head would wait for the
        // client's delayed acknowledgement of the head (Nagle) on a connection kept open.
        SendAll(client, head + body);
        return;
    }
    if (!SendAll(client, head)) {
        return;
    }
    for (const char byte : body) {
        if (!SendAll(client, std::string(1, byte)) || !Wait(answer.drip)) {
            return;
        }
    }
}

bool LoopbackHttpServer::SendAll(Sockets::Handle client, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size() && !m_stopping) {
        // Wait in slices, so that a client that stops reading cannot hold the destructor.
        if (!Sockets::WaitFor(client, true, PollSliceMs)) {
            continue;
        }
        Sockets::Stall stall = Sockets::Stall::Failed;
        const std::ptrdiff_t count = Sockets::Send(client, bytes.data() + sent, bytes.size() - sent, stall);
        if (count < 0) {
            if (stall == Sockets::Stall::Retry) {
                continue;
            }
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return sent == bytes.size();
}

bool LoopbackHttpServer::Wait(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_mutex);
    if (duration.count() > 0) {
        m_wakeUp.wait_for(lock, duration, [this] { return m_stopping.load(); });
    }
    return !m_stopping;
}

}  // namespace ravelkit::testing
