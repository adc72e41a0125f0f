#pragma once

#include <QByteArray>
#include <string>

#include "settings/WizardSettings.h"

namespace ravelkit::testing {

// The account the tests keep in the settings file: Abc_9 with password pw1234, type 2
// (business_m) and me@example.org. `created` once the account exists on the service, not
// for entries kept without an account (the third line "1" or "0").
inline WizardSettings StoredAccount(bool created = true) {
    return {"Abc_9", "pw1234", created, 2, "me@example.org"};
}

// The settings file holding StoredAccount(created): its five lines, each ending in CR LF.
inline QByteArray StoredAccountFile(const char* created = "1") {
    return QByteArray("Abc_9\r\npw1234\r\n") + created + "\r\n2\r\nme@example.org\r\n";
}

}  // namespace ravelkit::testing
