#pragma once

#include <map>
#include <string>
#include <string_view>

#include "Account.h"

namespace ravelkit::standin {

// Decoded query parameters, as the HTTP server hands them over (a key may repeat).
using QueryParams = std::multimap<std::string, std::string>;

// 4 to 14 characters of a-z, A-Z, 0-9 and '_', not starting with a figure.
bool IsValidAccountName(std::string_view name);
// At least 4 characters of a-z, A-Z, 0-9 and '_'.
bool IsValidPassword(std::string_view password);
// Holds an '@', 6 to 254 characters.
bool IsValidEmail(std::string_view email);

// The first request of a sign-up (cmd=new_account): the account it asks for, or the
// reason it is refused. The account has no windows yet.
struct NewAccountCheck {
    Account account;
    std::string error;  // empty when the request is valid
};
NewAccountCheck CheckNewAccount(const QueryParams& params);

// The second request (cmd=signup_close): the name and token it closes and the
// window it asks for, or the reason it is refused.
struct SignupCloseCheck {
    std::string accountName;
    std::string token;
    ContentWindow window;
    std::string error;  // empty when the request is valid
};
SignupCloseCheck CheckSignupClose(const QueryParams& params);

}  // namespace ravelkit::standin
