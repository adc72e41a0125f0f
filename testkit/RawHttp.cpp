/*
 * Talks HTTP to a loopback port byte for byte. SendRaw connects, writes the bytes and may
 * half-close. It then reads until IsComplete sees a whole answer, the server closes, or one
 * five-second deadline for the whole exchange runs out. StatusOf pulls the status code from the
 * reply.
 */
#include "RawHttp.h"

#include <chrono>
#include <stdexcept>

#include "Sockets.h"

namespace ravelkit::testing {

namespace {

constexpr auto ReadLimit = std::chrono::seconds(5);
constexpr int PollSliceMs = 50;

// Closes the socket when the exchange ends, however it ends.
class Connection final {
public:
    // Throws when no connection can be made, so SendRaw never works with an unconnected socket.
    explicit Connection(int port) : m_socket(Sockets::ConnectLoopback(port)) {
        if (m_socket == Sockets::None) {
            throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
        }
    }
    ~Connection() { Sockets::Close(m_socket); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Sockets::Handle Socket() const { return m_socket; }

private:
    Sockets::Handle m_socket;
};

// True once `answer` holds a whole answer: its headers and as many body bytes as
// its Content-Length says.
bool IsComplete(const std::string& answer) {
    const std::size_t headersEnd = answer.find("\r\n\r\n");
    if (headersEnd == std::string::npos) {
        return false;
    }
    // The leading CR LF keeps this from matching at the very start of the answer; the header name
    // must be spelled exactly like this.
    constexpr std::string_view LengthHeader = "\r\nContent-Length: ";
    const std::size_t length = answer.find(LengthHeader);
    // With no Content-Length in the head, the answer counts as whole once the head is in. A match
    // past the head lies in the body and is ignored.
    if (length == std::string::npos || length > headersEnd) {
        return true;
    }
    const std::size_t bodyLength = std::stoul(answer.substr(length + LengthHeader.size()));
    // E.g. a head whose CR LF CR LF starts at offset 40, with Content-Length 5, is whole once 40 +
    // 4 + 5 = 49 bytes have arrived.
    return answer.size() >= headersEnd + 4 + bodyLength;
}

}  // namespace

std::string SendRaw(int port, std::string_view bytes, RawEnding ending) {
    const Connection connection(port);
    // One deadline covers both the sending and the reading.
    const auto deadline = std::chrono::steady_clock::now() + ReadLimit;
    while (!bytes.empty() && std::chrono::steady_clock::now() < deadline) {
        if (!Sockets::WaitFor(connection.Socket(), true, PollSliceMs)) {
            continue;
        }
        Sockets::Stall stall = Sockets::Stall::Failed;
        const std::ptrdiff_t sent = Sockets::Send(connection.Socket(), bytes.data(), bytes.size(), stall);
        if (sent < 0 && stall == Sockets::Stall::Retry) {
            continue;
        }
        if (sent <= 0) {
            break;  // the server may close early on a request it refuses
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    if (ending == RawEnding::CloseSending) {
        // Half-close: the server reads end of file right after the bytes, while its answer can
        // still come back.
        Sockets::EndSending(connection.Socket());
    }
    std::string answer;
    while (std::chrono::steady_clock::now() < deadline && !IsComplete(answer)) {
        if (!Sockets::WaitFor(connection.Socket(), false, PollSliceMs)) {
            continue;
        }
        char buffer[4096];
        Sockets::Stall stall = Sockets::Stall::Failed;
        const std::ptrdiff_t got = Sockets::Receive(connection.Socket(), buffer, sizeof buffer, stall);
        if (got < 0 && stall == Sockets::Stall::Retry) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    // May be partial or empty when the deadline passed or the server closed first.
    return answer;
}

int StatusOf(std::string_view rawAnswer) {
    constexpr std::string_view Prefix = "HTTP/1.1 ";
    if (rawAnswer.substr(0, Prefix.size()) != Prefix || rawAnswer.size() < Prefix.size() + 3) {
        return 0;
    }
    // "HTTP/1.1 404 Not Found" gives 404; an HTTP/1.0 status line gives 0.
    return std::stoi(std::string(rawAnswer.substr(Prefix.size(), 3)));
}

}  // namespace ravelkit::testing
