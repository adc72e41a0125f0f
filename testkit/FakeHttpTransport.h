#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/HttpTransport.h"

namespace ravelkit::testing {

// An HttpTransport that answers from a script and records every request, for tests of
// the logic above the wire.
class FakeHttpTransport final : public HttpTransport {
public:
    struct Request {
        std::string url;
        std::string userAgent;
    };

    std::optional<std::string> FetchPage(const std::string& url, const std::string& userAgent) override;

    // One answer per request, in order; std::nullopt is a request that failed outright.
    // A request beyond the script fails outright too.
    std::deque<std::optional<std::string>> answers;
    std::vector<Request> requests;
    // Called during each request, e.g. to look at the window while it waits.
    std::function<void()> onFetch;
};

}  // namespace ravelkit::testing
