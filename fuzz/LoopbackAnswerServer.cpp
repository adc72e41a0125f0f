#include "LoopbackAnswerServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "FuzzCheck.h"

namespace ravelkit {

namespace {

constexpr std::size_t MaxRequestBytes = 64 * 1024;
// Bounds every read and write on a connection, so that a client that stops reading
// cannot hold the server.
constexpr long IoLimitSeconds = 2;

void LimitIo(int connection) {
    const timeval limit{IoLimitSeconds, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// Reads until the request's empty line, the client's end, an error or the size limit.
void ReadRequest(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < MaxRequestBytes) {
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
}

void SendAll(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return;  // the client has gone; what it got is its answer
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

}  // namespace

LoopbackAnswerServer::LoopbackAnswerServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Require(m_listener >= 0, "loopback server: socket() failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    Require(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
                ::listen(m_listener, 16) == 0,
            "loopback server: cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackAnswerServer::~LoopbackAnswerServer() {
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);  // wakes the blocked accept()
    m_thread.join();
    ::close(m_listener);
}

void LoopbackAnswerServer::SetAnswer(std::string answer) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = std::move(answer);
}

void LoopbackAnswerServer::Serve() {
    while (!m_stopping) {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;  // interrupted, or the listener was shut down for the stop
        }
        AnswerOne(connection);
        // The request has been read whole, so the close ends the answer plainly (no
        // reset). A client that keeps connections for reuse finds this one closed.
        ::close(connection);
    }
}

void LoopbackAnswerServer::AnswerOne(int connection) {
    std::string answer;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        answer = m_answer;
    }
    LimitIo(connection);
    ReadRequest(connection);
    SendAll(connection, answer);
}

}  // namespace ravelkit
