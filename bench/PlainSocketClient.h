#pragma once

#include <optional>
#include <string>

namespace ravelkit::bench {

// The least an HTTP client can do for one request to a loopback server: connect to
// 127.0.0.1, send the request bytes as given, read the answer's head and as many body
// bytes as its Content-Length announces, and close. The floor that the wizard's requests
// are measured against.
class PlainSocketClient final {
public:
    explicit PlainSocketClient(int port);

    // The body of a 2xx answer; nothing on any failure.
    std::optional<std::string> Exchange(const std::string& requestBytes) const;

private:
    int m_port;
};

}  // namespace ravelkit::bench
