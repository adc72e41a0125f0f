#pragma once

#include <string>
#include <string_view>

namespace ravelkit::standin {

// One log line for a request: "<method> <target> <status>". Passwords in the query
// (account_password, confirm_account_password, window_password, password) show as
// "***"; bytes outside printable ASCII show as \xNN, so a request cannot forge lines;
// a long target is cut.
std::string RequestLogLine(std::string_view method, std::string_view target, int status);

// The target with the values of password parameters replaced by "***".
std::string MaskPasswords(std::string_view target);

}  // namespace ravelkit::standin
