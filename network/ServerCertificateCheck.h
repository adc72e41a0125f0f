#pragma once

#include <curl/curl.h>

#include <string>

namespace ravelkit {

// What this platform adds to libcurl's own check of an HTTPS server's certificate, before
// any byte of the request leaves. One source file per platform, chosen by CMake:
//  - on Linux libcurl's TLS library (OpenSSL) checks the chain and the host name itself,
//    and nothing is added;
//  - on Windows libcurl leaves the whole check to Schannel, which does not check at all
//    in some environments (Wine's Schannel takes any certificate). Once the handshake is
//    done, libcurl's pre-request callback hands the server's certificate to Windows' own
//    chain engine: the chain must be whole and trusted for server authentication, and the
//    SSL policy must accept it for the URL's host name; otherwise the transfer ends before
//    the request is sent. Schannel checks revocation as browsers do: a revoked certificate
//    is refused, one whose revocation list cannot be reached is not.
// Attached to one easy handle, it must outlive that handle's transfer.
class ServerCertificateCheck final {
public:
    ServerCertificateCheck() = default;
    ServerCertificateCheck(const ServerCertificateCheck&) = delete;
    ServerCertificateCheck& operator=(const ServerCertificateCheck&) = delete;

    // Sets the handle's options for the check; false when libcurl refused one of them.
    bool Attach(CURL* handle);

    // Why the server was refused, for the failure line on standard error; empty when it
    // was not (also when no check was made: plain HTTP, or a platform that adds none).
    const std::string& Refusal() const { return m_refusal; }

private:
    // libcurl's pre-request callback, on the platforms that check (context: this check).
    static int BeforeRequest(void* context, char* serverAddress, char* localAddress, int serverPort, int localPort);

    CURL* m_handle = nullptr;
    std::string m_refusal;
};

}  // namespace ravelkit
