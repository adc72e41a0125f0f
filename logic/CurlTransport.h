#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>

#include "HttpTransport.h"

namespace ravelkit {

class CurlLibrary;

// HttpTransport on libcurl. The request goes out as exactly these lines: the GET line
// with HTTP/1.1, Host, "Accept: text/html, */*", User-Agent, "Content-Type: text/html"
// and the empty line. Redirects are not followed; a non-2xx status, a Location header,
// a broken transfer, a refused connection, a time-out or an answer larger than the
// body limit are failures. Backslashes in the URL are sent as forward slashes.
// libcurl is loaded at the first request (see CurlLibrary); when it cannot be, every
// request fails. Each request has an easy handle of its own; the multi handle that runs
// the transfers is kept from one request to the next.
class CurlTransport final : public HttpTransport {
public:
    struct Limits {
        std::chrono::milliseconds connect{std::chrono::seconds(10)};
        std::chrono::milliseconds whole{std::chrono::seconds(30)};
        std::size_t maxBodyBytes = std::size_t{16} * 1024 * 1024;
    };

    CurlTransport();
    explicit CurlTransport(Limits limits);
    // Through the given library instead of the system's libcurl; it must outlive the
    // transport.
    CurlTransport(Limits limits, CurlLibrary& library);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    // An empty user agent is sent as "Mozilla/3.0 (compatible)".
    std::optional<std::string> FetchPage(const std::string& url, const std::string& userAgent) override;

private:
    class TransferEngine;

    Limits m_limits;
    CurlLibrary& m_library;
    // Requests through one transport go out one at a time: they share the engine.
    std::mutex m_oneAtATime;
    std::unique_ptr<TransferEngine> m_engine;
};

}  // namespace ravelkit
