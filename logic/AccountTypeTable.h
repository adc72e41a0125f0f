#pragma once

#include <array>

namespace ravelkit {

// One position of the account-type list: its item, the parameters that request 1
// carries for it, and its price as the create-account page lists it.
struct AccountType {
    const char* account_type;  // also the list's item
    const char* account_ftp_enabled;
    const char* account_max_msg_size;
    const char* account_max_nr_of_windows;
    const char* price;  // after "<type> account: ", tabs included, up to the number of windows
};

inline constexpr std::array<AccountType, 5> AccountTypeTable{{
    {"basic", "false", "65", "2", "\t\tfree of charge"},
    {"business_s", "true", "300", "5", "\t$ 99/yr"},
    {"business_m", "true", "300", "10", "\t$149/yr"},
    {"business_l", "true", "300", "15", "\t$199/yr"},
    {"business_xl", "true", "450", "20", "\t$249/yr"},
}};

// The row for a list position; all its texts empty for any position outside the table.
inline AccountType AccountTypeAt(int position) {
    if (position < 0 || position >= static_cast<int>(AccountTypeTable.size())) {
        return {"", "", "", "", ""};
    }
    return AccountTypeTable[static_cast<std::size_t>(position)];
}

}  // namespace ravelkit
