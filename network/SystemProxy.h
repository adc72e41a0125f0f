#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ravelkit {

// The ways the user's system sends a request to an address, asked anew for each request
// (a proxy may depend on the address, and an exception list may exclude it). Each way is
// either DirectWay or a proxy's address as libcurl's CURLOPT_PROXY takes it
// ("http://host:port", "http://user:password@host:port", "socks5://host:port"), in the
// order of preference; the list is never empty, and is DirectWay alone where the system
// names no proxy or cannot be asked. One source file per platform, chosen by CMake:
//  - on Linux libproxy reads the proxy variables (http_proxy, https_proxy, all_proxy,
//    no_proxy, upper case too), the desktop's settings (GNOME's through GSettings, KDE's)
//    and runs a proxy auto-configuration script (PAC, WPAD) where its PAC plugin is
//    installed;
//  - on Windows the user's Internet settings, as WinHTTP reads them: an auto-configuration
//    script or auto-detection first (WinHttpGetProxyForUrl), otherwise the fixed proxy
//    with its exception list (InternetSettingsProxy).
// The resolution may be slow (a script fetched and run), so it is asked on the request's
// own thread; one SystemProxy may be asked from several threads at once.
class SystemProxy final {
public:
    SystemProxy();
    ~SystemProxy();
    SystemProxy(const SystemProxy&) = delete;
    SystemProxy& operator=(const SystemProxy&) = delete;

    std::vector<std::string> WaysTo(const std::string& url) const;

    // Whether a proxy that asks for credentials is answered with the signed-in user's own
    // (Negotiate or NTLM through Windows' SSPI), where its address names none.
    static bool AnswersWithSignedInUser();

private:
    struct Resolver;
    std::unique_ptr<Resolver> m_resolver;
};

// The way without a proxy, as libproxy names it.
inline constexpr const char* DirectWay = "direct://";

}  // namespace ravelkit
