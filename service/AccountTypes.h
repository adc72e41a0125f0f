#pragma once

#include <array>
#include <string_view>

namespace ravelkit::standin {

// The account types the service sells, with the limits a sign-up must state for each.
// Kept apart from the wizard's own table on purpose: the stand-in checks what the
// wizard sends against the service's view.
struct AccountTypeLimits {
    std::string_view type;
    std::string_view ftpEnabled;
    std::string_view maxMessageSize;
    std::string_view maxWindows;
};

inline constexpr std::array<AccountTypeLimits, 5> ServiceAccountTypes{{
    {"basic", "false", "65", "2"},
    {"business_s", "true", "300", "5"},
    {"business_m", "true", "300", "10"},
    {"business_l", "true", "300", "15"},
    {"business_xl", "true", "450", "20"},
}};

inline const AccountTypeLimits* FindAccountType(std::string_view type) {
    for (const AccountTypeLimits& limits : ServiceAccountTypes) {
        if (limits.type == type) {
            return &limits;
        }
    }
    return nullptr;
}

}  // namespace ravelkit::standin
