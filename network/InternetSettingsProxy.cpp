#include "InternetSettingsProxy.h"

#include <algorithm>

#include "SystemProxy.h"
#include "UrlParts.h"

namespace ravelkit {

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

// The entries of a Windows list: separated by ';' or blanks, none empty.
std::vector<std::string_view> Entries(std::string_view list) {
    constexpr std::string_view separators = "; \t\r\n";
    std::vector<std::string_view> entries;
    std::size_t start = list.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        const std::size_t end = list.find_first_of(separators, start);
        entries.push_back(list.substr(start, end == std::string_view::npos ? end : end - start));
        start = list.find_first_not_of(separators, end == std::string_view::npos ? list.size() : end);
    }
    return entries;
}

// `text` matches `pattern`, in which '*' stands for any text (none included).
bool MatchesWildcard(std::string_view text, std::string_view pattern) {
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() && Lower(pattern[p]) == Lower(text[t])) {
            ++p;
            ++t;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*', p) == std::string_view::npos;
}

bool IsLoopback(std::string_view host) {
    const std::string lowered = Lowered(host);
    return lowered == "localhost" || lowered == "[::1]" || lowered == "::1" || lowered.starts_with("127.");
}

// The host an exception names: without a scheme in front or a port behind.
std::string_view ExceptionHost(std::string_view entry) {
    if (const std::size_t scheme = entry.find("://"); scheme != std::string_view::npos) {
        entry.remove_prefix(scheme + 3);
    }
    const std::size_t port = entry.rfind(':');
    if (port != std::string_view::npos && entry.find(']') == std::string_view::npos && entry.find(':') == port) {
        entry = entry.substr(0, port);
    }
    return entry;
}

std::string WithScheme(std::string_view scheme, std::string_view address) {
    if (address.find("://") != std::string_view::npos) {
        return std::string(address);
    }
    return std::string(scheme) + "://" + std::string(address);
}

}  // namespace

std::vector<std::string> ProxiesForScheme(std::string_view scheme, std::string_view proxyList) {
    std::vector<std::string> own;
    std::vector<std::string> socks;
    const std::string wanted = Lowered(scheme);
    for (const std::string_view entry : Entries(proxyList)) {
        const std::size_t equals = entry.find('=');
        const bool forOneScheme = equals != std::string_view::npos && equals < entry.find("://");
        const std::string entryScheme = forOneScheme ? Lowered(entry.substr(0, equals)) : std::string();
        const std::string_view address = forOneScheme ? entry.substr(equals + 1) : entry;
        if (address.empty()) {
            continue;
        }
        if (!forOneScheme || entryScheme == wanted) {
            own.push_back(WithScheme("http", address));
        } else if (entryScheme == "socks") {
            socks.push_back(WithScheme("socks4", address));
        }
    }
    return own.empty() ? socks : own;
}

bool BypassesProxy(std::string_view host, std::string_view exceptionList) {
    const std::vector<std::string_view> entries = Entries(exceptionList);
    const auto listed = [&entries](std::string_view token) {
        return std::any_of(entries.begin(), entries.end(),
                           [token](std::string_view entry) { return Lowered(entry) == token; });
    };
    if (IsLoopback(host) && !listed("<-loopback>")) {
        return true;
    }
    if (listed("<local>") && host.find('.') == std::string_view::npos && host.find(':') == std::string_view::npos) {
        return true;
    }
    return std::any_of(entries.begin(), entries.end(), [host](std::string_view entry) {
        return !entry.starts_with('<') && MatchesWildcard(host, ExceptionHost(entry));
    });
}

std::vector<std::string> FixedProxyWays(const std::string& url, std::string_view proxyList,
                                        std::string_view exceptionList) {
    const std::string host = UrlPart(url, CURLUPART_HOST);
    std::vector<std::string> ways;
    if (!host.empty() && !BypassesProxy(host, exceptionList)) {
        ways = ProxiesForScheme(UrlPart(url, CURLUPART_SCHEME), proxyList);
    }
    if (ways.empty()) {
        ways.emplace_back(DirectWay);
    }
    return ways;
}

}  // namespace ravelkit
