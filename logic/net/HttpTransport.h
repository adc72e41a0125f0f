#pragma once

#include <optional>
#include <string>

namespace ravelkit {

// One HTTP GET. The answer's body as bytes, or nothing when the request failed
// outright (no connection, time-out, non-2xx status, redirect, broken transfer).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual std::optional<std::string> FetchPage(const std::string& url, const std::string& userAgent) = 0;
};

}  // namespace ravelkit
