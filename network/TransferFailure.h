#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>

#include "net/FetchResult.h"

namespace ravelkit {

// What a finished transfer leaves that tells whether it failed, and why.
struct TransferOutcome {
    // What curl_easy_perform returned.
    CURLcode performed = CURLE_OK;
    // The answer's status (CURLINFO_RESPONSE_CODE); 0 when none came.
    long status = 0;
    // The proxy's answer to the tunnel's CONNECT (CURLINFO_HTTP_CONNECTCODE); 0 when no
    // tunnel was asked for or no answer came.
    long proxyConnectStatus = 0;
    // The platform's own check of the server's certificate refused it
    // (ServerCertificateCheck).
    bool certificateRefused = false;
    // The transfer ran but its answer breaks one of the transport's own rules (too large,
    // header lines too large, a Location header).
    bool answerRefused = false;
    // The proxy the request went through as "host:port" (ProxyHostPort); empty when it
    // went straight to the service.
    std::string proxy;
};

// Why the transfer failed, in the kinds the wizard tells apart; nothing when its answer is
// one to take (performed, 2xx, not refused).
std::optional<FetchError> FailureOf(const TransferOutcome& outcome);

// A proxy's address as the user may read it: "host:port", with the scheme's port when the
// address names none, and never its credentials. Empty when the address cannot be read.
std::string ProxyHostPort(const std::string& proxyAddress);

}  // namespace ravelkit
