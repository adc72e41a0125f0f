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

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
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
    if (StartsWithCaseless(line, "HTTP/")) {
        transfer->hasLocation = false;  // a new response begins (after an interim 1xx)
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

CurlTransport::CurlTransport(Limits limits) : m_limits(limits) {
    InitialiseCurlOnce();
}

CurlTransport::~CurlTransport() = default;

std::optional<std::string> CurlTransport::FetchPage(const std::string& url, const std::string& userAgent) {
    try {
        // The service has always received backslashes as forward slashes.
        std::string sent = url;
        std::replace(sent.begin(), sent.end(), '\\', '/');

        // Declared before the handle, so that they outlive it.
        const HeaderList headers = RequestHeaders(userAgent);
        Transfer transfer;
        transfer.maxBodyBytes = m_limits.maxBodyBytes;
        const EasyHandle handle(curl_easy_init());
        if (!handle || !headers || !Configure(handle.get(), sent, headers.get(), transfer, m_limits)) {
            return std::nullopt;
        }
        if (curl_easy_perform(handle.get()) != CURLE_OK || transfer.tooLarge || transfer.hasLocation) {
            return std::nullopt;
        }
        long status = 0;
        curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) {
            return std::nullopt;
        }
        return std::move(transfer.body);
    } catch (...) {
        return std::nullopt;  // a failed request is an empty answer, never an exception
    }
}

}  // namespace ravelkit
