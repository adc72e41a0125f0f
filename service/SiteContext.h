#pragma once

#include <string>

#include "StandinConfig.h"

namespace ravelkit::standin {

// What every page needs to know about the running site.
struct SiteContext {
    StandinConfig config;
    // Scheme, host and port the site is reached at, e.g. "http://127.0.0.1:47630".
    std::string baseUrl;
};

}  // namespace ravelkit::standin
