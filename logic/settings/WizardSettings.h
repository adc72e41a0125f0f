#pragma once

#include <cstdint>
#include <string>

namespace ravelkit {

// The five values the wizard remembers between runs. Before anything is loaded the
// texts are empty and the type index is 0; only the exact text "1" in
// AccountCreated means that an account exists.
struct WizardSettings {
    std::string AccountName;
    std::string Password;
    std::string AccountCreated;
    std::int32_t AccountTypeIndex = 0;
    std::string EmailAddress;

    bool HasAccount() const { return AccountCreated == "1"; }
    friend bool operator==(const WizardSettings&, const WizardSettings&) = default;
};

}  // namespace ravelkit
