#pragma once

#include <QByteArray>
#include <QString>
#include <string>

#include "Endpoints.h"

namespace ravelkit::testing {

// The settings file of the account the window tests create: Abc_9 with password pw1234,
// type 2 (business_m) and me@example.org, five lines each ending in CR LF.
inline const QByteArray StoredAccount = "Abc_9\r\npw1234\r\n1\r\n2\r\nme@example.org\r\n";

// An address on the service's web site, as the wizard opens it.
inline QString OnWebHost(const std::string& path) {
    return QString::fromUtf8(Endpoints::ServiceWebHost) + QString::fromStdString(path);
}

}  // namespace ravelkit::testing
