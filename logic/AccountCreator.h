#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "AccountTypeTable.h"
#include "WizardWindow.h"
#include "net/HttpTransport.h"
#include "settings/AccountStore.h"

namespace ravelkit {

// The two-request sign-up: validates the create-account entries, asks the service's
// account script for a new account, closes the sign-up with the service's ui token and,
// on success, records the account and writes it to the settings file before it tells the
// user the outcome.
class AccountCreator final {
public:
    AccountCreator(WizardWindow& window, HttpTransport& http, AccountStore& account);

    // True when the account was created and recorded; otherwise a message was shown
    // and nothing was recorded. A created account whose write failed is recorded all the
    // same; the failure is shown in the error box after the success box.
    bool CreateAccount();

private:
    WizardWindow& m_window;
    HttpTransport& m_http;
    AccountStore& m_account;
};

// A validation rule that the entries break: its message, and the entry to correct.
struct BrokenRule {
    std::string message;
    AccountEntry entry;
    friend bool operator==(const BrokenRule&, const BrokenRule&) = default;
};

// The first validation rule that the entries break; nothing when all pass. The entries
// are UTF-8 texts, and the rules count and look at their characters.
std::optional<BrokenRule> ValidateAccountEntries(const std::string& name, const std::string& password,
                                                 const std::string& email, int typePosition);

// Request 1 (cmd=new_account) and request 2 (cmd=signup_close), with the e-mail text
// and the ui token percent-encoded.
std::string NewAccountRequest(const std::string& webHost, const std::string& name, const std::string& password,
                              const std::string& email, const AccountType& type);
std::string SignupCloseRequest(const std::string& webHost, const std::string& name, const std::string& ui,
                               const std::string& password);

// The answer to request 1 must hold the service's message marker, the answer to request 2
// must not.
bool HasMessageMarker(std::string_view page);
// The value of the hidden ui field in the answer to request 1, found without regard to
// case; empty when the page has none.
std::string UiTokenIn(std::string_view page);

}  // namespace ravelkit
