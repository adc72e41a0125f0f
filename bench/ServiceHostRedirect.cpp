/*
 * Rewrites only URLs that start with the service's web host, swapping that prefix for the loopback
 * base URL; every other URL passes to the wrapped transport unchanged.
 */
#include "ServiceHostRedirect.h"

#include <string_view>
#include <utility>

#include "Endpoints.h"

namespace ravelkit::bench {

ServiceHostRedirect::ServiceHostRedirect(HttpTransport& transport, std::string baseUrl)
    : m_transport(transport), m_baseUrl(std::move(baseUrl)) {}

std::optional<std::string> ServiceHostRedirect::FetchPage(const std::string& url, const std::string& userAgent) {
    const std::string_view webHost = Endpoints::ServiceWebHost;
    // A URL shorter than the host prefix compares unequal and passes through.
    if (url.compare(0, webHost.size(), webHost) != 0) {
        return m_transport.FetchPage(url, userAgent);
    }
    return m_transport.FetchPage(m_baseUrl + url.substr(webHost.size()), userAgent);
}

}  // namespace ravelkit::bench
