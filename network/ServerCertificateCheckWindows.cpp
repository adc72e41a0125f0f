// Windows: the server's certificate checked with Windows' own chain engine in libcurl's
// pre-request callback, after the TLS handshake and before the request is sent, since
// Schannel's automatic validation, which libcurl relies on, may check nothing (Wine's).
#include "ServerCertificateCheck.h"

// windows.h first, then what builds on it.
// clang-format off
#include <windows.h>
#include <wincrypt.h>
#define SECURITY_WIN32
#include <security.h>
#include <schannel.h>
// clang-format on

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

// CURLOPT_PREREQFUNCTION came with 7.80, CURLU_PUNYCODE with 7.88.
static_assert(LIBCURL_VERSION_NUM >= 0x075800, "the Windows build needs libcurl 7.88 or later");

namespace ravelkit {

namespace {

struct CertificateRelease {
    void operator()(const CERT_CONTEXT* certificate) const { CertFreeCertificateContext(certificate); }
};
using Certificate = std::unique_ptr<const CERT_CONTEXT, CertificateRelease>;

struct ChainRelease {
    void operator()(const CERT_CHAIN_CONTEXT* chain) const { CertFreeCertificateChain(chain); }
};
using Chain = std::unique_ptr<const CERT_CHAIN_CONTEXT, ChainRelease>;

struct UrlRelease {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string Hex(DWORD code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
    return text;
}

std::wstring Widen(std::string_view text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    }
    return wide;
}

// The host the certificate must name: the URL's host in its ASCII form (an international
// domain name as punycode), an IPv6 address without its brackets. Empty when the URL
// cannot be read.
std::string HostOf(const char* address) {
    const std::unique_ptr<CURLU, UrlRelease> url(curl_url());
    char* host = nullptr;
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address, 0) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_HOST, &host, CURLU_PUNYCODE) != CURLUE_OK) {
        return {};
    }
    std::string text(host);
    curl_free(host);
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

// Why Windows' chain engine does not trust `certificate` (with the certificates the server
// sent beside it) for a TLS server named `host`; empty when it does.
std::string ChainRefusal(const CERT_CONTEXT* certificate, const std::string& host) {
    char serverAuthentication[] = szOID_PKIX_KP_SERVER_AUTH;
    LPSTR usages[] = {serverAuthentication};
    CERT_CHAIN_PARA chainParameters{};
    chainParameters.cbSize = sizeof chainParameters;
    chainParameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    chainParameters.RequestedUsage.Usage.cUsageIdentifier = 1;
    chainParameters.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
    const CERT_CHAIN_CONTEXT* built = nullptr;
    if (!CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainParameters, 0, nullptr,
                                 &built)) {
        return "Windows could not build the certificate's chain (error " + Hex(GetLastError()) + ")";
    }
    const Chain chain(built);

    std::wstring serverName = Widen(host);
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = serverName.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain.get(), &policy, &status)) {
        return "Windows could not apply the SSL policy (error " + Hex(GetLastError()) + ")";
    }
    if (status.dwError != 0) {
        return "Windows' SSL policy refuses the certificate for " + host + " (error " + Hex(status.dwError) + ")";
    }
    // The SSL policy alone passes a chain whose root was not found at all (Wine's does):
    // the chain's own status must hold no error either.
    if (chain->TrustStatus.dwErrorStatus != CERT_TRUST_NO_ERROR) {
        return "Windows does not trust the certificate's chain (trust status " + Hex(chain->TrustStatus.dwErrorStatus) +
               ")";
    }
    return {};
}

// Why the server of `handle`'s transfer is refused; empty when it is not, or when the
// transfer is plain HTTP.
std::string ServerRefusal(CURL* handle) {
    const char* scheme = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_SCHEME, &scheme) != CURLE_OK || scheme == nullptr) {
        return "libcurl did not say whether the connection is encrypted";
    }
    if (_stricmp(scheme, "https") != 0) {
        return {};  // plain HTTP: no certificate
    }
    curl_tlssessioninfo* session = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_TLS_SSL_PTR, &session) != CURLE_OK || session == nullptr ||
        session->backend != CURLSSLBACKEND_SCHANNEL || session->internals == nullptr) {
        return "libcurl gave no Schannel connection to check";
    }
    const char* address = nullptr;
    const std::string host =
        curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &address) == CURLE_OK && address != nullptr ? HostOf(address)
                                                                                                      : std::string();
    if (host.empty()) {
        return "libcurl did not say which host the connection is for";
    }
    const CERT_CONTEXT* received = nullptr;
    const SECURITY_STATUS queried = QueryContextAttributesW(static_cast<CtxtHandle*>(session->internals),
                                                            SECPKG_ATTR_REMOTE_CERT_CONTEXT, &received);
    if (queried != SEC_E_OK || received == nullptr) {
        return "Schannel gave no server certificate (error " + Hex(static_cast<DWORD>(queried)) + ")";
    }
    const Certificate certificate(received);
    return ChainRefusal(certificate.get(), host);
}

}  // namespace

bool ServerCertificateCheck::Attach(CURL* handle) {
    m_handle = handle;
    m_refusal.clear();
    bool ok = true;
    const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    // Schannel's own revocation check, as browsers do it: refused when revoked, not when
    // the CA's revocation list cannot be reached (as with many company proxies' CAs).
    set(curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT)));
    set(curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &ServerCertificateCheck::BeforeRequest));
    set(curl_easy_setopt(handle, CURLOPT_PREREQDATA, this));
    return ok;
}

int ServerCertificateCheck::BeforeRequest(void* context, char* /*serverAddress*/, char* /*localAddress*/,
                                          int /*serverPort*/, int /*localPort*/) {
    auto* check = static_cast<ServerCertificateCheck*>(context);
    try {
        check->m_refusal = ServerRefusal(check->m_handle);
    } catch (...) {
        check->m_refusal = "the server's certificate could not be checked";  // no exception may cross libcurl
    }
    return check->m_refusal.empty() ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

}  // namespace ravelkit
