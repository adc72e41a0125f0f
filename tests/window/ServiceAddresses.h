#pragma once

#include <QString>
#include <string>

#include "Endpoints.h"

namespace ravelkit::testing {

// An address on the service's web site, as the wizard opens it.
inline QString OnWebHost(const std::string& path) {
    return QString::fromUtf8(Endpoints::ServiceWebHost) + QString::fromStdString(path);
}

}  // namespace ravelkit::testing
