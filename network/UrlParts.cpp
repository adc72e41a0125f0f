/*
 * Parses the URL with libcurl's URL API into a handle that the unique_ptr frees, then copies out
 * the one requested part. Any failed step leaves the result empty.
 */
#include "UrlParts.h"

#include <memory>

namespace ravelkit {

std::string UrlPart(const std::string& url, CURLUPart part, unsigned int flags) {
    struct UrlCleanup {
        void operator()(CURLU* parsed) const { curl_url_cleanup(parsed); }
    };
    const std::unique_ptr<CURLU, UrlCleanup> parsed(curl_url());
    char* text = nullptr;
    std::string value;
    if (parsed && curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_DEFAULT_SCHEME) == CURLUE_OK &&
        curl_url_get(parsed.get(), part, &text, flags) == CURLUE_OK) {
        value = text;
    }
    // curl_free does nothing with the null pointer left by a failed step, so the text is released
    // on every path.
    curl_free(text);
    return value;
}

}  // namespace ravelkit
