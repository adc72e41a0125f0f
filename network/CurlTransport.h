#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "net/HttpTransport.h"

namespace ravelkit {

class SystemProxy;

// HttpTransport on libcurl. The request goes out as exactly these lines: the GET line
// with HTTP/1.1, Host, "Accept: text/html, */*", User-Agent, "Content-Type: text/html"
// and the empty line. Only http and https are spoken and redirects are not followed; a
// non-2xx status, a Location header, a broken transfer, a refused connection, a time-out
// or an answer larger than the body limit are failures.
// Backslashes in the URL are sent as forward slashes. Each request has an easy handle of
// its own, run to its end with curl_easy_perform, and its own connection, but within a
// conversation (BeginConversation to EndConversation): there the handles share one
// connection cache (a libcurl share handle, locked for the requests' threads), so that the
// next request goes over the connection the last one left open. Over HTTPS the
// server's certificate is checked before any byte of the request leaves: by the TLS
// library, and on Windows also by Windows' own chain engine (ServerCertificateCheck); a
// refused server is a failed request.
//
// Each request goes the ways the user's system names for its address (SystemProxy), in
// their order: straight to the service, or through a proxy (HTTPS through a CONNECT
// tunnel, HTTP as the proxy's absolute-form request; the service receives the same lines).
// A way that cannot be reached (its proxy's name unknown, its port refusing) has carried
// nothing, and the next is tried; any other failure ends the request, so that no request
// reaches the service twice. Where the system names no proxy, the request goes straight.
//
// TLS is 1.2 or newer, and the peer's certificate and host name are checked, set so on
// every handle rather than left to libcurl's defaults.
//
// A failed request writes one line to standard error with libcurl's reason and the HTTP
// status. The URL is never written: its query holds the account's password.
//
// libcurl's global set-up (curl_global_init: its TLS library and, on Windows, the socket
// library) runs once per process, when the first transport is made. It is not safe
// against other threads using libcurl at the same time (libcurl before 7.84), so the
// transport is made before any thread may use libcurl: the module's entry point makes it
// on the GUI thread, where the program loads the module, before the request's worker
// thread starts (window/WorkerThreadTransport.h). A set-up that failed fails every
// request. libcurl is told not to use signals (CURLOPT_NOSIGNAL); the program ignores
// SIGPIPE, which a write to a closed connection would otherwise raise.
class CurlTransport final : public HttpTransport {
public:
    struct Limits {
        std::chrono::milliseconds connect{std::chrono::seconds(10)};
        std::chrono::milliseconds whole{std::chrono::seconds(30)};
        std::size_t maxBodyBytes = std::size_t{16} * 1024 * 1024;
        // All header lines of an answer together, interim answers included.
        std::size_t maxHeaderBytes = std::size_t{64} * 1024;
    };

    // One of the options every request's handle gets that is a plain number, as
    // libcurl's option id (CURLOPT_...) and its value.
    struct NumberOption {
        long option;
        long value;
        friend bool operator==(const NumberOption&, const NumberOption&) = default;
    };

    CurlTransport();
    explicit CurlTransport(Limits limits);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    // An empty user agent is sent as "Mozilla/3.0 (compatible)".
    FetchResult FetchPage(const std::string& url, const std::string& userAgent) override;
    void BeginConversation() override;
    // Closes the conversation's connection.
    void EndConversation() override;

    // The number options of every request's handle under these limits, in the order
    // they are set; the URL, header lines, buffers, callbacks, protocols and proxy come
    // besides.
    static std::vector<NumberOption> NumberOptions(const Limits& limits);

private:
    // The connections the requests of the conversation share; none outside one.
    class SharedConnections;

    // One request by one way; `wayUnreachable` when that way carried nothing anywhere.
    struct Attempt {
        FetchResult result;
        bool wayUnreachable = false;
    };
    Attempt FetchThrough(const std::string& sent, const std::string& way, const std::string& userAgent,
                         const SharedConnections* conversation) const;

    Limits m_limits;
    // libcurl's global set-up succeeded.
    bool m_libcurlReady;
    std::unique_ptr<const SystemProxy> m_systemProxy;
    std::mutex m_conversationMutex;
    std::shared_ptr<SharedConnections> m_conversation;

    std::shared_ptr<SharedConnections> CurrentConversation();
};

}  // namespace ravelkit
