/*
 * Makes one HTTP exchange over a fresh loopback TCP connection. Socket owns the descriptor and
 * closes it when Exchange returns. Connect and SendAll open the connection and write the request,
 * then ReceiveMore grows one buffer until the head has ended and Content-Length body bytes have
 * followed it. Any failure on the way gives no result.
 */
#include "PlainSocketClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace ravelkit::bench {

namespace {

constexpr std::string_view HeadEnd = "\r\n\r\n";
constexpr std::string_view LengthLine = "\r\nContent-Length: ";

class Socket final {
public:
    // SOCK_CLOEXEC keeps the descriptor out of any program this process executes. A failed socket
    // call leaves m_fd negative, which both the destructor and Exchange check.
    Socket() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool Connect(int fd, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        // send may write fewer bytes than asked, so the loop drops what went out and sends the
        // rest; zero or a real error gives up.
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Appends what the socket has; false once it is closed or failed.
bool ReceiveMore(int fd, std::string& received) {
    char buffer[16 * 1024];
    for (;;) {
        // One recv per call, retried only on EINTR; a count of zero means the server closed the
        // connection, which ends the exchange as a failure.
        const ssize_t count = ::recv(fd, buffer, sizeof(buffer), 0);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        received.append(buffer, static_cast<std::size_t>(count));
        return true;
    }
}

bool IsSuccessStatus(std::string_view head) {
    // The first digit of the status code sits at index 9 of "HTTP/1.1 200": "HTTP/1.1 204" passes,
    // "HTTP/1.1 404" does not.
    return head.size() > 12 && head.substr(0, 5) == "HTTP/" && head[9] == '2';
}

}  // namespace

PlainSocketClient::PlainSocketClient(int port) : m_port(port) {}

std::optional<std::string> PlainSocketClient::Exchange(const std::string& requestBytes) const {
    const Socket socket;
    if (socket.fd() < 0 || !Connect(socket.fd(), m_port) || !SendAll(socket.fd(), requestBytes)) {
        return std::nullopt;
    }
    std::string received;
    std::size_t headEnd = std::string::npos;
    // The head may arrive over several reads, so the whole buffer is searched again after each
    // one.
    while ((headEnd = received.find(HeadEnd)) == std::string::npos) {
        if (!ReceiveMore(socket.fd(), received)) {
            return std::nullopt;
        }
    }
    const std::string_view head = std::string_view(received).substr(0, headEnd);
    // LengthLine begins with CRLF and is matched case for case, so a "content-length" header or an
    // answer without the header gives no result.
    const std::size_t lengthAt = head.find(LengthLine);
    if (!IsSuccessStatus(head) || lengthAt == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t bodyStart = headEnd + HeadEnd.size();
    // Bytes after the head may already hold part of the body, read together with the head.
    const std::size_t length = std::strtoull(received.c_str() + lengthAt + LengthLine.size(), nullptr, 10);
    // For example, a head ending at 100 gives bodyStart 104, and with a length of 20 reading goes
    // on until 124 bytes are buffered.
    while (received.size() < bodyStart + length) {
        if (!ReceiveMore(socket.fd(), received)) {
            return std::nullopt;
        }
    }
    return received.substr(bodyStart, length);
}

}  // namespace ravelkit::bench
