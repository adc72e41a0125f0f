#pragma once

#include <functional>
#include <memory>

#include "net/HttpTransport.h"

namespace ravelkit {

// The HTTP client as the window needs it: each request of the transport it wraps runs on a
// thread of its own, while the GUI thread goes on handling events (painting, the busy
// window's dropping of input) in a local event loop; FetchPage returns, on the GUI thread,
// when the request is done, with its answer. An exception that leaves the request is
// thrown again here, on the GUI thread.
//
// Before each request's thread starts, `prepare` runs on the GUI thread: what must not
// happen on a worker (the program loads the network module there, which sets libcurl up).
// The wrapped transport's FetchPage must touch no control.
class WorkerThreadTransport final : public HttpTransport {
public:
    explicit WorkerThreadTransport(std::unique_ptr<HttpTransport> transport, std::function<void()> prepare = {});
    ~WorkerThreadTransport() override;
    WorkerThreadTransport(const WorkerThreadTransport&) = delete;
    WorkerThreadTransport& operator=(const WorkerThreadTransport&) = delete;

    FetchResult FetchPage(const std::string& url, const std::string& userAgent) override;
    // On the GUI thread, between requests: the wrapped transport keeps its connection
    // across the requests' threads.
    void BeginConversation() override { m_transport->BeginConversation(); }
    void EndConversation() override { m_transport->EndConversation(); }

private:
    std::unique_ptr<HttpTransport> m_transport;
    std::function<void()> m_prepare;
};

}  // namespace ravelkit
