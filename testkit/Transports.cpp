/*
 * Test transports that redirect service requests to a loopback server, or hold them at a gate
 * until the test opens it.
 */
#include "Transports.h"

#include <utility>

#include "Endpoints.h"

namespace ravelkit::testing {

LoopbackTransport::LoopbackTransport(std::string serverBaseUrl, CurlTransport::Limits limits)
    : m_serverBaseUrl(std::move(serverBaseUrl)), m_curl(limits) {}

FetchResult LoopbackTransport::FetchPage(const std::string& url, const std::string& userAgent) {
    const std::string builtIn = Endpoints::ServiceWebHost;
    // rfind at position 0 tests for a prefix: the service host followed by /x becomes
    // serverBaseUrl followed by /x.
    if (url.rfind(builtIn, 0) != 0) {
        return FetchFailure::Unreachable;  // nothing but the service may be asked
    }
    return m_curl.FetchPage(m_serverBaseUrl + url.substr(builtIn.size()), userAgent);
}

FetchResult GatedTransport::FetchPage(const std::string& url, const std::string& userAgent) {
    {
        std::unique_lock lock(m_mutex);
        m_waiting = true;
        // The predicate lets a request through at once when the gate is already open and ignores
        // spurious wakeups.
        m_opened.wait(lock, [this] { return m_open; });
        m_waiting = false;
    }
    return m_next.FetchPage(url, userAgent);
}

void GatedTransport::hold() {
    const std::lock_guard lock(m_mutex);
    m_open = false;
}

void GatedTransport::open() {
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
    }
    m_opened.notify_all();
}

}  // namespace ravelkit::testing
