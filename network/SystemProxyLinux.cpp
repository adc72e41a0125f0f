// The system's proxy on Linux, through libproxy (SystemProxy.h). libproxy picks the
// configuration of the desktop the user is in (GNOME's GSettings, KDE's KConfig, through
// its plugins where they are installed), else the proxy variables, and runs a PAC script
// where its PAC plugin is installed; it answers "direct://" or a list of proxies.
#include <proxy.h>

#include <string_view>

#include "SystemProxy.h"

namespace ravelkit {

namespace {

// libproxy's "socks://" names no version; SOCKS 5 is what the desktops' settings mean.
std::string AsLibcurlProxy(std::string_view way) {
    constexpr std::string_view unversionedSocks = "socks://";
    if (way.substr(0, unversionedSocks.size()) == unversionedSocks) {
        return "socks5://" + std::string(way.substr(unversionedSocks.size()));
    }
    return std::string(way);
}

}  // namespace

struct SystemProxy::Resolver {
    // Thread-safe: libproxy serialises the factory's calls itself.
    pxProxyFactory* factory = px_proxy_factory_new();
};

SystemProxy::SystemProxy() : m_resolver(std::make_unique<Resolver>()) {}

SystemProxy::~SystemProxy() {
    if (m_resolver->factory != nullptr) {
        px_proxy_factory_free(m_resolver->factory);
    }
}

std::vector<std::string> SystemProxy::WaysTo(const std::string& url) const {
    std::vector<std::string> ways;
    char** proxies =
        m_resolver->factory != nullptr ? px_proxy_factory_get_proxies(m_resolver->factory, url.c_str()) : nullptr;
    for (char** proxy = proxies; proxy != nullptr && *proxy != nullptr; ++proxy) {
        ways.push_back(AsLibcurlProxy(*proxy));
    }
    if (proxies != nullptr) {
        px_proxy_factory_free_proxies(proxies);
    }
    if (ways.empty()) {
        ways.emplace_back(DirectWay);
    }
    return ways;
}

bool SystemProxy::AnswersWithSignedInUser() {
    return false;
}

}  // namespace ravelkit
