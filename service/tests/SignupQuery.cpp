/*
 * Builds the account-script queries the wizard sends, as ordered key/value lists, and turns a list
 * into a request target. Tests start from NewAccountQuery, SignupCloseQuery or LoginQuery and
 * change one field with With, Without or WithExtra. Each of these takes the query by value and
 * returns the changed copy, so the starting query stays as it was.
 */
#include "SignupQuery.h"

#include <algorithm>

#include "AccountTypeTable.h"
#include "Endpoints.h"
#include "net/PercentEncode.h"

namespace ravelkit::standin::testing {

Query NewAccountQuery(const std::string& name, const std::string& password, const std::string& email, int typeIndex) {
    // The index is converted to an unsigned size before at(), so a negative index becomes a very
    // large one.
    const AccountType& type = AccountTypeTable.at(static_cast<std::size_t>(typeIndex));
    return {{"cmd", "new_account"},
            {"account_creator", "ravelkit"},
            {"ui", "none"},
            {"account_paid", "false"},
            {"account_confirmation_enabled", "false"},
            {"termsofuse", "on"},
            {"account_multiuser_enabled", "false"},
            {"account_ftp_enabled", type.account_ftp_enabled},
            {"account_max_msg_size", type.account_max_msg_size},
            {"account_max_nr_of_windows", type.account_max_nr_of_windows},
            {"account_type", type.account_type},
            {"account_name", name},
            {"account_password", password},
            {"confirm_account_password", password},
            {"account_email_address", email}};
}

Query SignupCloseQuery(const std::string& name, const std::string& ui, const std::string& password) {
    return {{"cmd", "signup_close"},
            {"account_name", name},
            {"ui", ui},
            {"window_copy_method", "FTP"},
            {"window_filecopy_location", "c:/etc"},
            {"window_output_extension", ".js"},
            {"window_active_state", "active"},
            {"window_confirmation_state", "inactive"},
            {"window_ftp_state", "inactive"},
            {"window_html_location", ""},
            {"window_name", "window1"},
            {"window_password", password}};
}

Query LoginQuery(const std::string& name, const std::string& password) {
    return {{"cmd", "login"}, {"ui", "none"}, {"account_name", name}, {"account_password", password}};
}

Query With(Query query, const std::string& key, const std::string& value) {
    // Only the first entry with the key is replaced; any later duplicates keep their values.
    const auto found = std::find_if(query.begin(), query.end(), [&](const QueryParam& p) { return p.key == key; });
    if (found == query.end()) {
        query.push_back({key, value});
    } else {
        found->value = value;
    }
    return query;
}

Query Without(Query query, const std::string& key) {
    // Every entry with the key is removed, not only the first.
    std::erase_if(query, [&](const QueryParam& p) { return p.key == key; });
    return query;
}

Query WithExtra(Query query, const std::string& key, const std::string& value) {
    // Appends even when the key is already present, so a test can send one key twice.
    query.push_back({key, value});
    return query;
}

std::string AccountScriptTarget(const Query& query) {
    std::string target = std::string(Endpoints::AccountScriptPath) + "?";
    for (std::size_t i = 0; i < query.size(); ++i) {
        // Only the first pair has no leading "&", so {cmd=login, ui=none} gives the script path
        // followed by "?cmd=login&ui=none". An empty query leaves just the path and "?".
        target +=
            (i == 0 ? "" : "&") + ravelkit::PercentEncode(query[i].key) + "=" + ravelkit::PercentEncode(query[i].value);
    }
    return target;
}

}  // namespace ravelkit::standin::testing
