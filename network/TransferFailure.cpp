#include "TransferFailure.h"

#include "UrlParts.h"

namespace ravelkit {

namespace {

bool IsSuccessStatus(long status) {
    return status >= 200 && status <= 299;
}

bool IsCertificateRefusal(CURLcode code) {
    switch (code) {
        case CURLE_PEER_FAILED_VERIFICATION:  // also CURLE_SSL_CACERT
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return true;
        default:
            return false;
    }
}

// The failures that happen before the request reaches anyone when a proxy is in the way:
// the proxy's name not found, its port refusing, its own handshake failing.
bool IsProxyConnectionFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
#if LIBCURL_VERSION_NUM >= 0x074900  // CURLE_PROXY came with 7.73
        case CURLE_PROXY:
#endif
            return true;
        default:
            return false;
    }
}

// The service's answer came, but it is not one to take: broken off, too large, not HTTP.
bool IsBrokenAnswer(CURLcode code) {
    switch (code) {
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:  // an answer that is not HTTP/1.x (taken for HTTP/0.9)
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_WRITE_ERROR:  // the transport's own callbacks ended it (an answer too large)
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_TOO_MANY_REDIRECTS:
            return true;
        default:
            return false;
    }
}

std::optional<FetchError> ProxyFailure(const TransferOutcome& outcome) {
    if (outcome.proxy.empty()) {
        return std::nullopt;
    }
    const bool tunnelRefused = outcome.proxyConnectStatus != 0 && !IsSuccessStatus(outcome.proxyConnectStatus);
    // Without a tunnel (plain HTTP through the proxy) the proxy's 407 is the answer itself.
    const bool credentialsAsked = outcome.performed == CURLE_OK && outcome.status == 407;
    if (tunnelRefused || credentialsAsked || IsProxyConnectionFailure(outcome.performed)) {
        return FetchError{FetchFailure::ProxyRefused, outcome.proxy};
    }
    return std::nullopt;
}

}  // namespace

std::optional<FetchError> FailureOf(const TransferOutcome& outcome) {
    // The platform's check ends the transfer through libcurl's callback, which libcurl
    // reports as an abort: the refusal says more.
    if (outcome.certificateRefused || IsCertificateRefusal(outcome.performed)) {
        return FetchError{FetchFailure::CertificateRefused, {}};
    }
    if (outcome.performed == CURLE_OPERATION_TIMEDOUT) {
        return FetchError{FetchFailure::TimedOut, {}};
    }
    if (std::optional<FetchError> proxy = ProxyFailure(outcome)) {
        return proxy;
    }
    // A status line came: the service was reached, and what followed broke off.
    const bool answerBegun = outcome.performed != CURLE_OK && outcome.status != 0;
    if (outcome.answerRefused || answerBegun || IsBrokenAnswer(outcome.performed)) {
        return FetchError{FetchFailure::BadAnswer, {}};
    }
    if (outcome.performed != CURLE_OK) {
        return FetchError{FetchFailure::Unreachable, {}};
    }
    if (!IsSuccessStatus(outcome.status)) {
        return FetchError{FetchFailure::BadAnswer, {}};
    }
    return std::nullopt;
}

std::string ProxyHostPort(const std::string& proxyAddress) {
    const std::string host = UrlPart(proxyAddress, CURLUPART_HOST);
    const std::string port = UrlPart(proxyAddress, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    return host.empty() || port.empty() ? std::string() : host + ":" + port;
}

}  // namespace ravelkit
