#pragma once

#include <cstdint>
#include <string>

namespace ravelkit {

// The five values the wizard remembers between runs. Before anything is loaded the
// texts are empty, the type index is 0 and no account exists. On disk the created flag
// is the third line, and only the exact text "1" there means that an account exists.
struct WizardSettings {
    std::string AccountName;
    std::string Password;
    bool AccountCreated = false;
    std::int32_t AccountTypeIndex = 0;
    std::string EmailAddress;

    friend bool operator==(const WizardSettings&, const WizardSettings&) = default;
};

// The create-account entries of an account the service has accepted, as they were
// checked and sent: the values that AccountStore::Record keeps.
struct AccountEntries {
    std::string name;
    std::string password;
    std::string email;
    int typePosition = -1;
};

}  // namespace ravelkit
