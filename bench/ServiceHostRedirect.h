#pragma once

#include <string>

#include "HttpTransport.h"

namespace ravelkit::bench {

// Sends the wizard's requests to a loopback server: a URL that begins with the service's
// built-in web host goes to `baseUrl` instead, through the transport it wraps. The rest
// of the URL, and so every byte of the request but the Host line, stays as it was.
class ServiceHostRedirect final : public HttpTransport {
public:
    ServiceHostRedirect(HttpTransport& transport, std::string baseUrl);

    std::optional<std::string> FetchPage(const std::string& url, const std::string& userAgent) override;

private:
    HttpTransport& m_transport;
    std::string m_baseUrl;
};

}  // namespace ravelkit::bench
