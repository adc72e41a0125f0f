#include "RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace ravelkit::standin::testing {

namespace {

constexpr int ReadTimeoutMilliseconds = 5000;

class Socket final {
public:
    Socket() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (m_fd < 0) {
            throw std::runtime_error("socket failed");
        }
    }
    ~Socket() { ::close(m_fd); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// True once `answer` holds a whole answer: its headers and as many body bytes as
// its Content-Length says.
bool IsComplete(const std::string& answer) {
    const std::size_t headersEnd = answer.find("\r\n\r\n");
    if (headersEnd == std::string::npos) {
        return false;
    }
    constexpr std::string_view LengthHeader = "\r\nContent-Length: ";
    const std::size_t length = answer.find(LengthHeader);
    if (length == std::string::npos || length > headersEnd) {
        return true;
    }
    const std::size_t bodyLength = std::stoul(answer.substr(length + LengthHeader.size()));
    return answer.size() >= headersEnd + 4 + bodyLength;
}

}  // namespace

std::string SendRaw(int port, std::string_view bytes, RawEnding ending) {
    Socket socket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to the stand-in");
    }
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket.Fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;  // the server may close early on a request it refuses
        }
        sent += static_cast<std::size_t>(n);
    }
    if (ending == RawEnding::CloseSending) {
        ::shutdown(socket.Fd(), SHUT_WR);
    }
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReadTimeoutMilliseconds);
    while (std::chrono::steady_clock::now() < deadline && !IsComplete(answer)) {
        pollfd readable{socket.Fd(), POLLIN, 0};
        if (::poll(&readable, 1, ReadTimeoutMilliseconds) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t n = ::recv(socket.Fd(), buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer;
}

int StatusOf(std::string_view rawAnswer) {
    constexpr std::string_view Prefix = "HTTP/1.1 ";
    if (rawAnswer.substr(0, Prefix.size()) != Prefix || rawAnswer.size() < Prefix.size() + 3) {
        return 0;
    }
    return std::stoi(std::string(rawAnswer.substr(Prefix.size(), 3)));
}

}  // namespace ravelkit::standin::testing
