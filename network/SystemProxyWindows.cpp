// The system's proxy on Windows: the signed-in user's Internet settings, read and applied
// as WinHTTP reads them (SystemProxy.h). An auto-configuration script's address or
// auto-detection (WPAD) comes first: WinHttpGetProxyForUrl fetches and runs the script.
// Where neither is set, or the script cannot be had (auto-detection finds none on most
// networks), the fixed proxy and its exception list apply (InternetSettingsProxy); with
// none of them the request goes straight.
#include "SystemProxy.h"

// libcurl's header (UrlParts.h) brings winsock2.h, which must come before windows.h.
#include "InternetSettingsProxy.h"
#include "UrlParts.h"
// windows.h first, then what builds on it.
// clang-format off
#include <windows.h>
#include <winhttp.h>
// clang-format on

namespace ravelkit {

namespace {

std::wstring Widened(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Narrowed(const wchar_t* text) {
    if (text == nullptr) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(length - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

// The strings WinHTTP hands over are the caller's to free with GlobalFree.
void FreeGiven(wchar_t* text) {
    if (text != nullptr) {
        GlobalFree(text);
    }
}

// The user's Internet settings, freed when done with.
struct UserSettings {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    bool read = WinHttpGetIEProxyConfigForCurrentUser(&config) != FALSE;
    UserSettings() = default;
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;
    ~UserSettings() {
        FreeGiven(config.lpszAutoConfigUrl);
        FreeGiven(config.lpszProxy);
        FreeGiven(config.lpszProxyBypass);
    }
};

}  // namespace

struct SystemProxy::Resolver {
    // Only for the auto-configuration script, which WinHTTP fetches itself (without a proxy,
    // as Windows does) and keeps; WinHttpGetProxyForUrl may be called from several threads.
    HINTERNET session =
        WinHttpOpen(L"Ravelkit", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);

    // The proxies the script names for the URL; DirectWay alone where it says DIRECT;
    // empty when there is no script or it could not be run.
    std::vector<std::string> ScriptWays(const std::string& url,
                                        const WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& config) const {
        if (session == nullptr || (!config.fAutoDetect && config.lpszAutoConfigUrl == nullptr)) {
            return {};
        }
        WINHTTP_AUTOPROXY_OPTIONS options{};
        if (config.lpszAutoConfigUrl != nullptr) {
            options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
            options.lpszAutoConfigUrl = config.lpszAutoConfigUrl;
        }
        if (config.fAutoDetect) {
            options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
            options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
        }
        // A script behind a server that asks who the user is gets the signed-in user.
        options.fAutoLogonIfChallenged = TRUE;
        WINHTTP_PROXY_INFO info{};
        if (!WinHttpGetProxyForUrl(session, Widened(url).c_str(), &options, &info)) {
            return {};
        }
        std::vector<std::string> ways;
        if (info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY && info.lpszProxy != nullptr) {
            ways = ProxiesForScheme(UrlPart(url, CURLUPART_SCHEME), Narrowed(info.lpszProxy));
        }
        FreeGiven(info.lpszProxy);
        FreeGiven(info.lpszProxyBypass);
        if (ways.empty()) {
            ways.emplace_back(DirectWay);
        }
        return ways;
    }
};

SystemProxy::SystemProxy() : m_resolver(std::make_unique<Resolver>()) {}

SystemProxy::~SystemProxy() {
    if (m_resolver->session != nullptr) {
        WinHttpCloseHandle(m_resolver->session);
    }
}

std::vector<std::string> SystemProxy::WaysTo(const std::string& url) const {
    const UserSettings settings;
    if (!settings.read) {
        return {DirectWay};
    }
    std::vector<std::string> ways = m_resolver->ScriptWays(url, settings.config);
    if (ways.empty()) {
        ways = FixedProxyWays(url, Narrowed(settings.config.lpszProxy), Narrowed(settings.config.lpszProxyBypass));
    }
    return ways;
}

bool SystemProxy::AnswersWithSignedInUser() {
    return true;
}

}  // namespace ravelkit
