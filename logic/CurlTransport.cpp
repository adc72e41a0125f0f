#include "CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <string_view>

#include "CurlLibrary.h"

namespace ravelkit {

namespace {

constexpr const char* DefaultUserAgent = "Mozilla/3.0 (compatible)";

using Curl = CurlLibrary::FunctionTable;

// Owns a list of header lines made by libcurl, freed by libcurl.
class HeaderList final {
public:
    HeaderList(const Curl& curl, curl_slist* list) : m_curl(curl), m_list(list) {}
    ~HeaderList() { m_curl.slistFreeAll(m_list); }
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;
    curl_slist* get() const { return m_list; }

private:
    const Curl& m_curl;
    curl_slist* m_list;
};

// Owns an easy handle, cleaned up by libcurl.
class EasyHandle final {
public:
    explicit EasyHandle(const Curl& curl) : m_curl(curl), m_handle(curl.easyInit()) {}
    ~EasyHandle() { m_curl.easyCleanup(m_handle); }
    EasyHandle(const EasyHandle&) = delete;
    EasyHandle& operator=(const EasyHandle&) = delete;
    CURL* get() const { return m_handle; }

private:
    const Curl& m_curl;
    CURL* m_handle;
};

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
    bool hasLocation = false;
    // The next header line is the status line of a response (the first, or one after an
    // interim 1xx answer), not a header of the one before.
    bool expectStatusLine = true;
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
curl_slist* RequestHeaders(const Curl& curl, const std::string& userAgent) {
    curl_slist* list = nullptr;
    for (const std::string& line : {std::string("Accept: text/html, */*"),
                                    "User-Agent: " + (userAgent.empty() ? std::string(DefaultUserAgent) : userAgent),
                                    std::string("Content-Type: text/html")}) {
        curl_slist* longer = curl.slistAppend(list, line.c_str());
        if (longer == nullptr) {
            curl.slistFreeAll(list);
            return nullptr;
        }
        list = longer;
    }
    return list;
}

bool Configure(const Curl& curl, CURL* handle, const std::string& url, curl_slist* headers, Transfer& transfer,
               const CurlTransport::Limits& limits) {
    const auto milliseconds = [](std::chrono::milliseconds value) { return static_cast<long>(value.count()); };
    const auto maxFileSize = static_cast<curl_off_t>(limits.maxBodyBytes);
    bool ok = true;
    const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    const auto setopt = curl.easySetopt;
    set(setopt(handle, CURLOPT_URL, url.c_str()));
    set(setopt(handle, CURLOPT_HTTPGET, 1L));
    set(setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
    set(setopt(handle, CURLOPT_HTTPHEADER, headers));
    set(setopt(handle, CURLOPT_FOLLOWLOCATION, 0L));
    // Each request closes its connection, also when it fails.
    set(setopt(handle, CURLOPT_FORBID_REUSE, 1L));
    set(setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"));
    // An empty proxy turns off every proxy, also those named in the environment.
    set(setopt(handle, CURLOPT_PROXY, ""));
    set(setopt(handle, CURLOPT_NOSIGNAL, 1L));
    set(setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.connect)));
    set(setopt(handle, CURLOPT_TIMEOUT_MS, milliseconds(limits.whole)));
    // Refuses an announced oversized body at once; the write callback catches the rest.
    set(setopt(handle, CURLOPT_MAXFILESIZE_LARGE, maxFileSize));
    set(setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody));
    set(setopt(handle, CURLOPT_WRITEDATA, &transfer));
    set(setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader));
    set(setopt(handle, CURLOPT_HEADERDATA, &transfer));
    return ok;
}

}  // namespace

// libcurl's multi handle, the engine that runs the transfers. curl_easy_perform makes one
// for each easy handle and throws it away with the handle: a socket pair, four fcntl
// calls, two more closes and a few hash tables for every request. Kept here, it carries
// no answer's state from one request to the next (that lives in the easy handle, fresh
// for each request); what it keeps is its wake-up sockets and, for a minute, the
// addresses of the names it looked up. Connections are never kept (FORBID_REUSE).
class CurlTransport::TransferEngine final {
public:
    TransferEngine(const Curl& curl, CURLM* handle) : m_curl(curl), m_handle(handle) {}
    ~TransferEngine() { m_curl.multiCleanup(m_handle); }
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // One transfer to its end, as curl_easy_perform runs it: perform what can go on,
    // then wait for the sockets or libcurl's next time limit (at most a second), again.
    CURLcode Perform(CURL* easy) {
        if (m_curl.multiAddHandle(m_handle, easy) != CURLM_OK) {
            return CURLE_FAILED_INIT;
        }
        constexpr int LongestWaitMs = 1000;
        int running = 0;
        CURLMcode state = m_curl.multiPerform(m_handle, &running);
        while (state == CURLM_OK && running > 0) {
            state = m_curl.multiPoll(m_handle, nullptr, 0, LongestWaitMs, nullptr);
            if (state == CURLM_OK) {
                state = m_curl.multiPerform(m_handle, &running);
            }
        }
        CURLcode result = CURLE_FAILED_INIT;  // when the engine failed before the transfer ended
        int queued = 0;
        while (const CURLMsg* message = m_curl.multiInfoRead(m_handle, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy && state == CURLM_OK) {
                result = message->data.result;
            }
        }
        m_curl.multiRemoveHandle(m_handle, easy);
        return result;
    }

private:
    const Curl& m_curl;
    CURLM* m_handle;
};

CurlTransport::CurlTransport() : CurlTransport(Limits{}) {}

CurlTransport::CurlTransport(Limits limits) : CurlTransport(limits, CurlLibrary::System()) {}

// Nothing of libcurl is loaded or set up before the first request: its start-up (TLS
// library and all) would otherwise weigh on the window's start-up, whether a request
// follows or not.
CurlTransport::CurlTransport(Limits limits, CurlLibrary& library) : m_limits(limits), m_library(library) {}

CurlTransport::~CurlTransport() = default;

std::optional<std::string> CurlTransport::FetchPage(const std::string& url, const std::string& userAgent) {
    try {
        // The service has always received backslashes as forward slashes.
        std::string sent = url;
        std::replace(sent.begin(), sent.end(), '\\', '/');

        const Curl* curl = m_library.Functions();
        if (curl == nullptr) {
            return std::nullopt;
        }
        const std::lock_guard<std::mutex> turn(m_oneAtATime);
        if (!m_engine) {
            CURLM* multi = curl->multiInit();
            if (multi == nullptr) {
                return std::nullopt;
            }
            m_engine = std::make_unique<TransferEngine>(*curl, multi);
        }
        const HeaderList headers(*curl, RequestHeaders(*curl, userAgent));
        Transfer transfer;
        transfer.maxBodyBytes = m_limits.maxBodyBytes;
        // A fresh handle for every request: libcurl 7.88 keeps header state in a reused
        // handle that a malformed answer can reach back into after it was freed.
        const EasyHandle handle(*curl);
        if (handle.get() == nullptr || headers.get() == nullptr) {
            return std::nullopt;
        }
        const bool configured = Configure(*curl, handle.get(), sent, headers.get(), transfer, m_limits);
        const CURLcode performed = configured ? m_engine->Perform(handle.get()) : CURLE_FAILED_INIT;
        long status = 0;
        curl->easyGetinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
        if (performed != CURLE_OK || transfer.tooLarge || transfer.hasLocation) {
            return std::nullopt;
        }
        if (status < 200 || status > 299) {
            return std::nullopt;
        }
        return std::move(transfer.body);
    } catch (...) {
        return std::nullopt;  // a failed request is an empty answer, never an exception
    }
}

}  // namespace ravelkit
