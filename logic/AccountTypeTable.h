#pragma once

#include <array>

namespace ravelkit {

// The parameters that request 1 carries for each position of the account-type list.
struct AccountType {
    const char* account_type;
    const char* account_ftp_enabled;
    const char* account_max_msg_size;
    const char* account_max_nr_of_windows;
};

inline constexpr std::array<AccountType, 5> AccountTypeTable{{
    {"basic", "false", "65", "2"},
    {"business_s", "true", "300", "5"},
    {"business_m", "true", "300", "10"},
    {"business_l", "true", "300", "15"},
    {"business_xl", "true", "450", "20"},
}};

// The row for a list position; all four texts empty for any position outside the table.
inline AccountType AccountTypeAt(int position) {
    if (position < 0 || position >= static_cast<int>(AccountTypeTable.size())) {
        return {"", "", "", ""};
    }
    return AccountTypeTable[static_cast<std::size_t>(position)];
}

}  // namespace ravelkit
