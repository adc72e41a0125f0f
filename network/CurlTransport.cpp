#include "CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

#include "ServerCertificateCheck.h"
#include "SystemProxy.h"
#include "TransferFailure.h"
#include "UrlParts.h"

namespace ravelkit {

namespace {

constexpr const char* DefaultUserAgent = "Mozilla/3.0 (compatible)";

struct EasyHandleCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleCleanup>;

struct HeaderListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListCleanup>;

bool StartsWithCaseless(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

// What the callbacks gather during one transfer.
struct Transfer {
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    std::size_t headerBytes = 0;
    std::size_t maxHeaderBytes = 0;
    bool headersTooLarge = false;
    bool hasLocation = false;
    // The next header line is the status line of a response (the first, or one after an
    // interim 1xx answer), not a header of the one before.
    bool expectStatusLine = true;
    // libcurl's own words for a failure, filled by libcurl.
    std::array<char, CURL_ERROR_SIZE> errorText{};
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // anything but `bytes` aborts the transfer
    }
    try {
        transfer->body.append(data, bytes);
    } catch (...) {
        return 0;  // no exception may cross libcurl
    }
    return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    if (transfer->headerBytes + bytes > transfer->maxHeaderBytes) {
        transfer->headersTooLarge = true;
        return 0;  // anything but `bytes` aborts the transfer
    }
    transfer->headerBytes += bytes;
    const std::string_view line(data, bytes);
    if (transfer->expectStatusLine) {
        transfer->hasLocation = false;  // a new response begins (after an interim 1xx)
        transfer->expectStatusLine = false;
    } else if (line == "\r\n" || line == "\n") {
        transfer->expectStatusLine = true;  // the end of this response's header lines
    } else if (StartsWithCaseless(line, "Location:")) {
        transfer->hasLocation = true;
    }
    return bytes;
}

// The request's own header lines, in the order they go out after Host; null when libcurl
// runs out of memory.
HeaderList RequestHeaders(const std::string& userAgent) {
    HeaderList list;
    for (const std::string& line : {std::string("Accept: text/html, */*"),
                                    "User-Agent: " + (userAgent.empty() ? std::string(DefaultUserAgent) : userAgent),
                                    std::string("Content-Type: text/html")}) {
        curl_slist* longer = curl_slist_append(list.get(), line.c_str());
        if (longer == nullptr) {
            return nullptr;
        }
        static_cast<void>(list.release());  // now the head of `longer`
        list.reset(longer);
    }
    return list;
}

// libcurl 7.85 brought the protocols as text and deprecated the bit mask, which older
// releases (Ubuntu 22.04 ships 7.81) know alone.
CURLcode AllowOnlyHttp(CURL* handle) {
#if LIBCURL_VERSION_NUM >= 0x075500
    return curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    return curl_easy_setopt(handle, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
}

// `transfer` (its error buffer) and `headers` must live until the handle is cleaned up,
// `share` (null outside a conversation) until the handle has been cleaned up.
bool Configure(CURL* handle, const std::string& url, curl_slist* headers, Transfer& transfer,
               const CurlTransport::Limits& limits, CURLSH* share) {
    const auto maxFileSize = static_cast<curl_off_t>(limits.maxBodyBytes);
    bool ok = true;
    const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.errorText.data()));
    set(curl_easy_setopt(handle, CURLOPT_URL, url.c_str()));
    for (const CurlTransport::NumberOption& number : CurlTransport::NumberOptions(limits)) {
        set(curl_easy_setopt(handle, static_cast<CURLoption>(number.option), number.value));
    }
    set(curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers));
    // Outside a conversation each request closes its connection, also when it fails;
    // within one the connection stays in the conversation's cache for the next request.
    set(curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, share == nullptr ? 1L : 0L));
    if (share != nullptr) {
        set(curl_easy_setopt(handle, CURLOPT_SHARE, share));
    }
    set(AllowOnlyHttp(handle));
    // Refuses an announced oversized body at once; the write callback catches the rest.
    set(curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, maxFileSize));
    set(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer));
    set(curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader));
    set(curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer));
    return ok;
}

// What the system's proxy settings are asked about: the request's scheme, host and port
// alone. Its path and query (which hold the account's password) are no business of a
// proxy auto-configuration script, which the network's administrator writes.
std::string ProxyQuestion(const std::string& url) {
    const std::string host = UrlPart(url, CURLUPART_HOST);
    if (host.empty()) {
        return url;  // libcurl refuses it anyway, before any connection
    }
    const std::string port = UrlPart(url, CURLUPART_PORT);
    return UrlPart(url, CURLUPART_SCHEME) + "://" + host + (port.empty() ? std::string() : ":" + port) + "/";
}

// The request goes the one way: straight to the service, or through the proxy (an HTTPS
// service through a CONNECT tunnel, so that the proxy sees only its host name, an HTTP one
// as the proxy's absolute-form request). A proxy that asks for credentials gets those of
// its address, or, where the platform has them, the signed-in user's own.
bool GoWay(CURL* handle, const std::string& url, const std::string& way) {
    bool ok = true;
    const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    if (way == DirectWay) {
        // No proxy at all, also none that libcurl would take from the environment.
        set(curl_easy_setopt(handle, CURLOPT_PROXY, ""));
        set(curl_easy_setopt(handle, CURLOPT_NOPROXY, "*"));
        return ok;
    }
    set(curl_easy_setopt(handle, CURLOPT_PROXY, way.c_str()));
    // The system's exceptions are applied already; libcurl does not read no_proxy again.
    set(curl_easy_setopt(handle, CURLOPT_NOPROXY, ""));
    set(curl_easy_setopt(handle, CURLOPT_HTTPPROXYTUNNEL, StartsWithCaseless(url, "https:") ? 1L : 0L));
    const bool hasCredentials = !UrlPart(way, CURLUPART_USER).empty();
    if (hasCredentials) {
        // The safest scheme the proxy offers, learnt from its first 407.
        set(curl_easy_setopt(handle, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY)));
    } else if (SystemProxy::AnswersWithSignedInUser()) {
        set(curl_easy_setopt(handle, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_NEGOTIATE | CURLAUTH_NTLM)));
        set(curl_easy_setopt(handle, CURLOPT_PROXYUSERPWD, ":"));  // the signed-in user
    }
    return ok;
}

// Why a transfer that libcurl ran failed, in libcurl's words where it has any; empty
// when the answer is one to take.
std::string FailureReason(CURLcode performed, const Transfer& transfer, const ServerCertificateCheck& serverCheck,
                          long status) {
    if (!serverCheck.Refusal().empty()) {
        return "the server's certificate is refused: " + serverCheck.Refusal();
    }
    if (transfer.tooLarge) {
        return "the answer is larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
    }
    if (transfer.headersTooLarge) {
        return "the answer's header lines are larger than " + std::to_string(transfer.maxHeaderBytes) + " bytes";
    }
    if (performed != CURLE_OK) {
        return transfer.errorText[0] != '\0' ? std::string(transfer.errorText.data())
                                             : std::string(curl_easy_strerror(performed));
    }
    if (transfer.hasLocation) {
        return "the answer carries a Location header";
    }
    if (status < 200 || status > 299) {
        return "the answer's status is not 2xx";
    }
    return {};
}

// One line on standard error, written at once, naming the proxy where the request went
// through one. The URL's query holds the password: it is cut out of the reason, should
// libcurl ever quote it; a proxy's credentials are never written.
void ReportFailure(std::string reason, long status, const std::string& url, const std::string& way) {
    const std::size_t queryStart = url.find('?');
    if (queryStart != std::string::npos && queryStart + 1 < url.size()) {
        const std::string query = url.substr(queryStart + 1);
        for (std::size_t at = reason.find(query); at != std::string::npos; at = reason.find(query, at)) {
            reason.replace(at, query.size(), "...");
        }
    }
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    const std::string through = way == DirectWay ? std::string() : " through the proxy " + ProxyHostPort(way);
    const std::string line = "Ravelkit: request to the service failed" + through + ": " + reason + " (HTTP status " +
                             std::to_string(status) + ")\n";
    std::fputs(line.c_str(), stderr);
}

// The facts of a finished transfer that say whether, and why, it failed.
TransferOutcome OutcomeOf(CURL* handle, CURLcode performed, const Transfer& transfer,
                          const ServerCertificateCheck& serverCheck) {
    TransferOutcome outcome;
    outcome.performed = performed;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &outcome.status);
    curl_easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &outcome.proxyConnectStatus);
    outcome.certificateRefused = !serverCheck.Refusal().empty();
    outcome.answerRefused = transfer.tooLarge || transfer.headersTooLarge || transfer.hasLocation;
    return outcome;
}

// libcurl's global set-up, run the first time it is called; true when it succeeded. The
// static's initialisation runs exactly once; a caller that comes meanwhile waits. No
// other code of the program uses libcurl.
bool SetUpLibcurl() {
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return done;
}

}  // namespace

// A libcurl share handle whose connection cache (and TLS sessions) the conversation's easy
// handles share. The requests run one after the other, but each on a thread of its own, so
// libcurl locks what it shares through these mutexes, one for each kind of data. Cleaning
// the share up closes the connections in its cache.
class CurlTransport::SharedConnections final {
public:
    SharedConnections() : m_share(curl_share_init()) {
        bool ok = m_share != nullptr;
        const auto set = [&ok](CURLSHcode code) { ok = ok && code == CURLSHE_OK; };
        if (ok) {
            set(curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &SharedConnections::Lock));
            set(curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &SharedConnections::Unlock));
            set(curl_share_setopt(m_share, CURLSHOPT_USERDATA, this));
            set(curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT));
            set(curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION));
        }
        m_ready = ok;
    }
    ~SharedConnections() { curl_share_cleanup(m_share); }
    SharedConnections(const SharedConnections&) = delete;
    SharedConnections& operator=(const SharedConnections&) = delete;

    // Null when libcurl could not share: the requests then go as outside a conversation.
    CURLSH* Share() const { return m_ready ? m_share : nullptr; }

private:
    static void Lock(CURL* /*handle*/, curl_lock_data data, curl_lock_access /*access*/, void* context) {
        static_cast<SharedConnections*>(context)->m_locks.at(static_cast<std::size_t>(data)).lock();
    }
    static void Unlock(CURL* /*handle*/, curl_lock_data data, void* context) {
        static_cast<SharedConnections*>(context)->m_locks.at(static_cast<std::size_t>(data)).unlock();
    }

    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
    CURLSH* m_share;
    bool m_ready = false;
};

CurlTransport::CurlTransport() : CurlTransport(Limits{}) {}

CurlTransport::CurlTransport(Limits limits)
    : m_limits(limits), m_libcurlReady(SetUpLibcurl()), m_systemProxy(std::make_unique<SystemProxy>()) {}

CurlTransport::~CurlTransport() = default;

void CurlTransport::BeginConversation() {
    if (!m_libcurlReady) {
        return;
    }
    auto shared = std::make_shared<SharedConnections>();
    const std::lock_guard lock(m_conversationMutex);
    m_conversation = std::move(shared);
}

void CurlTransport::EndConversation() {
    std::shared_ptr<SharedConnections> ending;
    {
        const std::lock_guard lock(m_conversationMutex);
        ending.swap(m_conversation);
    }
    // The connections close here, outside the lock, once no request holds the share.
}

std::shared_ptr<CurlTransport::SharedConnections> CurlTransport::CurrentConversation() {
    const std::lock_guard lock(m_conversationMutex);
    return m_conversation;
}

std::vector<CurlTransport::NumberOption> CurlTransport::NumberOptions(const Limits& limits) {
    const auto milliseconds = [](std::chrono::milliseconds value) { return static_cast<long>(value.count()); };
    return {
        {CURLOPT_HTTPGET, 1L},
        {CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)},
        {CURLOPT_FOLLOWLOCATION, 0L},
        // libcurl uses no signal (a name look-up's time limit would need SIGALRM); SIGPIPE
        // is the program's to ignore.
        {CURLOPT_NOSIGNAL, 1L},
        {CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.connect)},
        {CURLOPT_TIMEOUT_MS, milliseconds(limits.whole)},
        // Schannel on Windows still offers TLS 1.0 and 1.1 unless told otherwise.
        {CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)},
        {CURLOPT_SSL_VERIFYPEER, 1L},
        {CURLOPT_SSL_VERIFYHOST, 2L},
    };
}

FetchResult CurlTransport::FetchPage(const std::string& url, const std::string& userAgent) {
    try {
        // The service has always received backslashes as forward slashes.
        std::string sent = url;
        std::replace(sent.begin(), sent.end(), '\\', '/');
        const std::vector<std::string> ways = m_systemProxy->WaysTo(ProxyQuestion(sent));
        // Held for the request, whichever way it goes, and released after its handles.
        const std::shared_ptr<SharedConnections> conversation = CurrentConversation();
        // A way that cannot be reached has carried nothing anywhere: the next one is tried.
        for (std::size_t next = 0;; ++next) {
            Attempt attempt = FetchThrough(sent, ways[next], userAgent, conversation.get());
            if (!attempt.wayUnreachable || next + 1 == ways.size()) {
                return std::move(attempt.result);
            }
        }
    } catch (...) {
        return FetchFailure::Unreachable;  // a failed request is a failure, never an exception
    }
}

CurlTransport::Attempt CurlTransport::FetchThrough(const std::string& sent, const std::string& way,
                                                   const std::string& userAgent,
                                                   const SharedConnections* conversation) const {
    // What the handle points to is made first, so that it is destroyed after the handle's
    // clean-up: the header lines, the error buffer and the check.
    const HeaderList headers = RequestHeaders(userAgent);
    Transfer transfer;
    transfer.maxBodyBytes = m_limits.maxBodyBytes;
    transfer.maxHeaderBytes = m_limits.maxHeaderBytes;
    ServerCertificateCheck serverCheck;
    // A fresh handle for every request: libcurl 7.88 keeps header state in a reused
    // handle that a malformed answer can reach back into after it was freed.
    const EasyHandle handle(m_libcurlReady ? curl_easy_init() : nullptr);
    if (!handle || !headers ||
        !Configure(handle.get(), sent, headers.get(), transfer, m_limits,
                   conversation != nullptr ? conversation->Share() : nullptr) ||
        !GoWay(handle.get(), sent, way) || !serverCheck.Attach(handle.get())) {
        ReportFailure("libcurl could not set up the request", 0, sent, way);
        return {FetchFailure::Unreachable, false};
    }
    const CURLcode performed = curl_easy_perform(handle.get());
    TransferOutcome outcome = OutcomeOf(handle.get(), performed, transfer, serverCheck);
    if (way != DirectWay) {
        outcome.proxy = ProxyHostPort(way);
    }
    if (const std::optional<FetchError> failure = FailureOf(outcome)) {
        ReportFailure(FailureReason(performed, transfer, serverCheck, outcome.status), outcome.status, sent, way);
        return {*failure, performed == CURLE_COULDNT_RESOLVE_PROXY || performed == CURLE_COULDNT_RESOLVE_HOST ||
                              performed == CURLE_COULDNT_CONNECT};
    }
    return {std::move(transfer.body), false};
}

}  // namespace ravelkit
