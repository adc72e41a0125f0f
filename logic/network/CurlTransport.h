#pragma once

#include <chrono>
#include <cstddef>

#include "HttpTransport.h"

namespace ravelkit {

// HttpTransport on libcurl. The request goes out as exactly these lines: the GET line
// with HTTP/1.1, Host, "Accept: text/html, */*", User-Agent, "Content-Type: text/html"
// and the empty line. Only http and https are spoken, no proxy is used and redirects are
// not followed; a non-2xx status, a Location header, a broken transfer, a refused
// connection, a time-out or an answer larger than the body limit are failures.
// Backslashes in the URL are sent as forward slashes. Each request has an easy handle of
// its own, run to its end with curl_easy_perform, and its own connection. Over HTTPS the
// server's certificate is checked before any byte of the request leaves: by the TLS
// library, and on Windows also by Windows' own chain engine (ServerCertificateCheck); a
// refused server is a failed request.
//
// A failed request writes one line to standard error with libcurl's reason and the HTTP
// status. The URL is never written: its query holds the account's password.
class CurlTransport final : public HttpTransport {
public:
    struct Limits {
        std::chrono::milliseconds connect{std::chrono::seconds(10)};
        std::chrono::milliseconds whole{std::chrono::seconds(30)};
        std::size_t maxBodyBytes = std::size_t{16} * 1024 * 1024;
    };

    CurlTransport();
    explicit CurlTransport(Limits limits);

    // An empty user agent is sent as "Mozilla/3.0 (compatible)".
    std::optional<std::string> FetchPage(const std::string& url, const std::string& userAgent) override;

private:
    Limits m_limits;
};

}  // namespace ravelkit
