#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ravelkit {

// The ways to an address that the proxy lists of Windows' Internet settings give, as
// WinINet and WinHTTP read them (SystemProxyWindows.cpp). Plain text in, libcurl's proxy
// addresses out, so that the rules are the same wherever they are tested.

// The proxies of a list for a request of this scheme ("http", "https"), in the list's
// order, as libcurl's proxy addresses. The list is the fixed proxy's ProxyServer value, or
// what a proxy auto-configuration script gave through WinHttpGetProxyForUrl: entries
// separated by ';' or blanks, each "host:port" for every scheme or "scheme=host:port" for
// one; "socks=host:port" (SOCKS 4, as Windows means it) serves a scheme that has no
// proxy of its own. Empty when none serves the scheme.
std::vector<std::string> ProxiesForScheme(std::string_view scheme, std::string_view proxyList);

// Whether the host goes straight past the fixed proxy by its exception list (ProxyOverride):
// entries separated by ';' or blanks, host names with '*' standing for any text, matched
// without regard to case ("*.example.org", "10.*"); "<local>" for every host name without
// a dot. The loopback (localhost, 127.x.x.x, [::1]) always goes straight, as on Windows,
// unless the list holds "<-loopback>".
bool BypassesProxy(std::string_view host, std::string_view exceptionList);

// The ways to the URL (scheme://host[:port]/...) that the fixed proxy and its exception
// list give: its proxies, or DirectWay alone.
std::vector<std::string> FixedProxyWays(const std::string& url, std::string_view proxyList,
                                        std::string_view exceptionList);

}  // namespace ravelkit
