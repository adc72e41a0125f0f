#pragma once

#include <curl/curl.h>

#include <string>

namespace ravelkit {

// One part of a URL as libcurl's own parser reads it (CURLUPART_HOST, CURLUPART_PORT...,
// with curl_url_get's flags); empty when the URL cannot be parsed or has no such part. A
// URL without a scheme is taken as http, as libcurl takes a proxy's address.
std::string UrlPart(const std::string& url, CURLUPart part, unsigned int flags = 0);

}  // namespace ravelkit
