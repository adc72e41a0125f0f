/*
 * Validates the two requests of a sign-up, new_account and signup_close, and turns a valid one
 * into the account or window it asks for. Each public check runs its stages in order: the exact
 * set of parameter keys, then the fixed values, then the user's entries. It stops at the first
 * failure and puts that message into error. Only a request whose error stays empty gets its result
 * fields filled. The length and character rules behind the entries are public too.
 */
#include "SignupRules.h"

#include <array>
#include <span>

#include "AccountTypes.h"
#include "SignupCloseFields.h"

namespace ravelkit::standin {

namespace {

constexpr std::size_t MinNameLength = 4;
constexpr std::size_t MaxNameLength = 14;
constexpr std::size_t MinPasswordLength = 4;
constexpr std::size_t MinEmailLength = 6;
constexpr std::size_t MaxEmailLength = 254;

// ASCII letters, digits and underscore only; any byte of a multibyte UTF-8 character fails.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool AllNameCharacters(std::string_view text) {
    for (const char c : text) {
        if (!IsNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

// Every parameter of the request is one of `keys` and each of `keys` comes exactly
// once; a stray key usually means a value that was not percent-encoded.
std::string CheckParameterSet(const QueryParams& params, std::span<const std::string_view> keys) {
    // Unknown keys are reported before missing or repeated ones, so a request with both kinds of
    // fault gets the stray key named.
    for (const auto& [key, value] : params) {
        bool known = false;
        for (const std::string_view expected : keys) {
            known = known || key == expected;
        }
        if (!known) {
            return "The request carries an unexpected parameter \"" + key + "\".";
        }
    }
    for (const std::string_view key : keys) {
        // The multimap keeps repeats, so count tells missing, present once and repeated apart.
        const std::size_t count = params.count(std::string(key));
        if (count == 0) {
            return "The request lacks the parameter \"" + std::string(key) + "\".";
        }
        if (count > 1) {
            return "The parameter \"" + std::string(key) + "\" is given more than once.";
        }
    }
    return {};
}

const std::string& Value(const QueryParams& params, std::string_view key) {
    // A missing key yields a reference to this static empty string, which outlives the call; in
    // this file Value is only reached after CheckParameterSet has passed, so the key is then
    // present.
    static const std::string None;
    const auto entry = params.find(std::string(key));
    return entry == params.end() ? None : entry->second;
}

// The parameters whose value is fixed, with that value.
std::string CheckFixedValues(const QueryParams& params, std::span<const FixedField> fixed) {
    for (const auto& [key, expected] : fixed) {
        // A value must match exactly, including case; the first mismatch in the listed order is
        // the one reported.
        if (Value(params, key) != expected) {
            return "The parameter \"" + std::string(key) + "\" must be \"" + std::string(expected) + "\".";
        }
    }
    return {};
}

// Every parameter of a new_account request, and those whose value is fixed.
constexpr std::array<std::string_view, 15> NewAccountKeys{"cmd",
                                                          "account_creator",
                                                          "ui",
                                                          "account_paid",
                                                          "account_confirmation_enabled",
                                                          "termsofuse",
                                                          "account_multiuser_enabled",
                                                          "account_ftp_enabled",
                                                          "account_max_msg_size",
                                                          "account_max_nr_of_windows",
                                                          "account_type",
                                                          "account_name",
                                                          "account_password",
                                                          "confirm_account_password",
                                                          "account_email_address"};
// The three limit parameters are absent here because their values depend on account_type and are
// checked in CheckAccountType.
constexpr std::array<FixedField, 6> NewAccountFixedFields{{{"account_creator", "ravelkit"},
                                                           {"ui", "none"},
                                                           {"account_paid", "false"},
                                                           {"account_confirmation_enabled", "false"},
                                                           {"termsofuse", "on"},
                                                           {"account_multiuser_enabled", "false"}}};

// Every parameter of a signup_close request: the account, its token, the fixed fields
// and the window password.
constexpr auto SignupCloseKeys = [] {
    // There are 12 slots: three leading keys, the 8 fixed-field keys filled from index 3, and
    // window_password at index 11, all built at compile time.
    std::array<std::string_view, 3 + SignupCloseFixedFields.size() + 1> keys{"cmd", "account_name", "ui"};
    std::size_t next = 3;
    for (const FixedField& field : SignupCloseFixedFields) {
        keys[next++] = field.key;
    }
    keys[next] = "window_password";
    return keys;
}();

std::string CheckAccountType(const QueryParams& params) {
    // FindAccountType gives null for an unknown name; otherwise its limits supply the exact
    // strings the three limit parameters must carry.
    const AccountTypeLimits* limits = FindAccountType(Value(params, "account_type"));
    if (limits == nullptr) {
        return "The account type must be one of basic, business_s, business_m, business_l and business_xl.";
    }
    const std::array<FixedField, 3> limitFields{{{"account_ftp_enabled", limits->ftpEnabled},
                                                 {"account_max_msg_size", limits->maxMessageSize},
                                                 {"account_max_nr_of_windows", limits->maxWindows}}};
    return CheckFixedValues(params, limitFields);
}

std::string CheckNewAccountEntries(const QueryParams& params) {
    // Checked in this order, so only the first failing entry is reported; the confirmation is
    // compared to the password as sent.
    if (!IsValidAccountName(Value(params, "account_name"))) {
        return "The account name must have 4 to 14 characters of a-z, A-Z, 0-9 and _, and cannot start with a "
               "figure (0-9).";
    }
    if (!IsValidPassword(Value(params, "account_password"))) {
        return "The password must have at least 4 characters of a-z, A-Z, 0-9 and _.";
    }
    if (Value(params, "confirm_account_password") != Value(params, "account_password")) {
        return "The two passwords differ.";
    }
    if (!IsValidEmail(Value(params, "account_email_address"))) {
        return "The e-mail address is not valid.";
    }
    return CheckAccountType(params);
}

}  // namespace

bool IsValidAccountName(std::string_view name) {
    // name[0] is read only after the length test passes, so an empty name is refused without
    // indexing; "1abc" fails on its first character, while "a_b1" passes.
    return name.size() >= MinNameLength && name.size() <= MaxNameLength && !(name[0] >= '0' && name[0] <= '9') &&
           AllNameCharacters(name);
}

bool IsValidPassword(std::string_view password) {
    return password.size() >= MinPasswordLength && AllNameCharacters(password);
}

bool IsValidEmail(std::string_view email) {
    return email.size() >= MinEmailLength && email.size() <= MaxEmailLength && email.find('@') != std::string::npos;
}

NewAccountCheck CheckNewAccount(const QueryParams& params) {
    NewAccountCheck check;
    // Each stage runs only while error is still empty, so a request that lacks a key never reaches
    // the value checks that would read it.
    check.error = CheckParameterSet(params, NewAccountKeys);
    if (check.error.empty()) {
        check.error = CheckFixedValues(params, NewAccountFixedFields);
    }
    if (check.error.empty()) {
        check.error = CheckNewAccountEntries(params);
    }
    if (check.error.empty()) {
        // The last member, the windows, is left empty because the first request asks for an
        // account only.
        check.account = {Value(params, "account_name"),
                         Value(params, "account_password"),
                         Value(params, "account_email_address"),
                         Value(params, "account_type"),
                         {}};
    }
    return check;
}

SignupCloseCheck CheckSignupClose(const QueryParams& params) {
    SignupCloseCheck check;
    check.error = CheckParameterSet(params, SignupCloseKeys);
    if (check.error.empty()) {
        check.error = CheckFixedValues(params, SignupCloseFixedFields);
    }
    // The window password follows the account password rule: at least 4 name characters.
    if (check.error.empty() && !IsValidPassword(Value(params, "window_password"))) {
        check.error = "The window password must have at least 4 characters of a-z, A-Z, 0-9 and _.";
    }
    if (check.error.empty()) {
        check.accountName = Value(params, "account_name");
        // The token is only copied here; nothing in this check matches it against a pending
        // sign-up.
        check.token = Value(params, "ui");
        // The window is always named window1, the same name the fixed window_name field requires.
        check.window = {std::string(SignupWindowName), Value(params, "window_password"), {}};
    }
    return check;
}

}  // namespace ravelkit::standin
