#pragma once

#include <deque>
#include <functional>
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

    FetchResult FetchPage(const std::string& url, const std::string& userAgent) override;
    void BeginConversation() override { calls.emplace_back("begin conversation"); }
    void EndConversation() override { calls.emplace_back("end conversation"); }

    // One answer per request, in order: a page, or why the request failed outright. A
    // request beyond the script fails as an unreachable service.
    std::deque<FetchResult> answers;
    std::vector<Request> requests;
    // "begin conversation", "request <url>" and "end conversation", in order.
    std::vector<std::string> calls;
    // Called during each request, e.g. to look at the window while it waits.
    std::function<void()> onFetch;
};

}  // namespace ravelkit::testing
