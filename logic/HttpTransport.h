#pragma once

#include <optional>
#include <string>

namespace ravelkit {

// One HTTP GET. The answer's body as bytes, or nothing when the request failed
// outright (no connection, time-out, non-2xx status, redirect, broken transfer).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Runs on the GUI thread before each request's worker thread starts: what a request
    // needs and only that thread may make ready (the network module's loading) is made
    // ready here. A request that then cannot be made fails as any other.
    virtual void Prepare() {}
    virtual std::optional<std::string> FetchPage(const std::string& url, const std::string& userAgent) = 0;
};

}  // namespace ravelkit
