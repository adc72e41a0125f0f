#include "CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

namespace ravelkit {

namespace {

constexpr const char* DefaultUserAgent = "Mozilla/3.0 (compatible)";

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Null when libcurl cannot make one (out of memory): every request then fails.
CURL* NewEasyHandle() {
    InitialiseCurlOnce();
    return curl_easy_init();
}

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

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

// The request's own header lines, in the order they go out after Host.
HeaderList RequestHeaders(const std::string& userAgent) {
    curl_slist* list = nullptr;
    for (const std::string& line : {std::string("Accept: text/html, */*"),
                                    "User-Agent: " + (userAgent.empty() ? std::string(DefaultUserAgent) : userAgent),
                                    std::string("Content-Type: text/html")}) {
        curl_slist* longer = curl_slist_append(list, line.c_str());
        if (longer == nullptr) {
            curl_slist_free_all(list);
            return nullptr;
        }
        list = longer;
    }
    return HeaderList(list);
}

bool Configure(CURL* handle, const std::string& url, curl_slist* headers, Transfer& transfer,
               const CurlTransport::Limits& limits) {
    const auto milliseconds = [](std::chrono::milliseconds value) { return static_cast<long>(value.count()); };
    const auto maxFileSize = static_cast<curl_off_t>(limits.maxBodyBytes);
    bool ok = true;
    const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(handle, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
    set(curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers));
    set(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L));
    // Each request closes its connection, also when it fails.
    set(curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L));
    set(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"));
    // An empty proxy turns off every proxy, also those named in the environment.
    set(curl_easy_setopt(handle, CURLOPT_PROXY, ""));
    set(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.connect)));
    set(curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, milliseconds(limits.whole)));
    // Refuses an announced oversized body at once; the write callback catches the rest.
    set(curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, maxFileSize));
    set(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer));
    set(curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader));
    set(curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer));
    return ok;
}

}  // namespace

CurlTransport::CurlTransport() : CurlTransport(Limits{}) {}

// Nothing of libcurl is set up before the first request: its start-up (TLS library and
// all) would otherwise weigh on the window's start-up, whether a request follows or not.
CurlTransport::CurlTransport(Limits limits) : m_limits(limits) {}

CurlTransport::~CurlTransport() = default;

std::optional<std::string> CurlTransport::FetchPage(const std::string& url, const std::string& userAgent) {
    try {
        // The service has always received backslashes as forward slashes.
        std::string sent = url;
        std::replace(sent.begin(), sent.end(), '\\', '/');

        const HeaderList headers = RequestHeaders(userAgent);
        Transfer transfer;
        transfer.maxBodyBytes = m_limits.maxBodyBytes;
        // A fresh handle for every request: libcurl 7.88 keeps header state in a reused
        // handle that a malformed answer can reach back into after it was freed.
        const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(NewEasyHandle(), &curl_easy_cleanup);
        if (!handle || !headers) {
            return std::nullopt;
        }
        const bool configured = Configure(handle.get(), sent, headers.get(), transfer, m_limits);
        const CURLcode performed = configured ? curl_easy_perform(handle.get()) : CURLE_FAILED_INIT;
        long status = 0;
        curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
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
