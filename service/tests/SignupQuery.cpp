#include "SignupQuery.h"

#include <algorithm>
#include <array>

namespace ravelkit::standin::testing {

namespace {

struct TypeRow {
    const char* type;
    const char* ftp;
    const char* size;
    const char* windows;
};

constexpr std::array<TypeRow, 5> TypeRows{{
    {"basic", "false", "65", "2"},
    {"business_s", "true", "300", "5"},
    {"business_m", "true", "300", "10"},
    {"business_l", "true", "300", "15"},
    {"business_xl", "true", "450", "20"},
}};

}  // namespace

Query NewAccountQuery(const std::string& name, const std::string& password, const std::string& email, int typeIndex) {
    const TypeRow& type = TypeRows.at(static_cast<std::size_t>(typeIndex));
    return {{"cmd", "new_account"},
            {"account_creator", "ravelkit"},
            {"ui", "none"},
            {"account_paid", "false"},
            {"account_confirmation_enabled", "false"},
            {"termsofuse", "on"},
            {"account_multiuser_enabled", "false"},
            {"account_ftp_enabled", type.ftp},
            {"account_max_msg_size", type.size},
            {"account_max_nr_of_windows", type.windows},
            {"account_type", type.type},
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
    const auto found = std::find_if(query.begin(), query.end(), [&](const QueryParam& p) { return p.key == key; });
    if (found == query.end()) {
        query.push_back({key, value});
    } else {
        found->value = value;
    }
    return query;
}

Query Without(Query query, const std::string& key) {
    std::erase_if(query, [&](const QueryParam& p) { return p.key == key; });
    return query;
}

Query WithExtra(Query query, const std::string& key, const std::string& value) {
    query.push_back({key, value});
    return query;
}

std::string PercentEncode(std::string_view value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '@') {
            encoded += c;
        } else {
            encoded += {'%', Digits[byte >> 4], Digits[byte & 0xFu]};
        }
    }
    return encoded;
}

std::string AccountScriptTarget(const Query& query) {
    std::string target = "/bin/adminaccounts.exe?";
    for (std::size_t i = 0; i < query.size(); ++i) {
        target += (i == 0 ? "" : "&") + PercentEncode(query[i].key) + "=" + PercentEncode(query[i].value);
    }
    return target;
}

std::string UiToken(std::string_view page) {
    constexpr std::string_view Start = "name=\"ui\" value=\"";
    const std::size_t start = page.find(Start);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::string_view tail = page.substr(start + Start.size());
    const std::size_t end = tail.find("\">");
    return end == std::string_view::npos ? std::string() : std::string(tail.substr(0, end));
}

}  // namespace ravelkit::standin::testing
