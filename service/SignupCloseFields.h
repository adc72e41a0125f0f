#pragma once

#include <array>
#include <string_view>

namespace ravelkit::standin {

// The name of the one window a sign-up creates.
inline constexpr std::string_view SignupWindowName = "window1";

// The fields of the second sign-up request (cmd=signup_close) whose value is fixed,
// in the order the form lists them: the continuation page's form carries them as
// hidden inputs and the checks refuse a request where one differs.
struct FixedField {
    std::string_view key;
    std::string_view value;
};

inline constexpr std::array<FixedField, 8> SignupCloseFixedFields{{
    {"window_copy_method", "FTP"},
    {"window_filecopy_location", "c:/etc"},
    {"window_output_extension", ".js"},
    {"window_active_state", "active"},
    {"window_confirmation_state", "inactive"},
    {"window_ftp_state", "inactive"},
    {"window_html_location", ""},
    {"window_name", SignupWindowName},
}};

}  // namespace ravelkit::standin
