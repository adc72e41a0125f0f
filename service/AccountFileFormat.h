#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Account.h"

namespace ravelkit::standin {

// The accounts file holds one account per line: name, password, e-mail, type, then
// name, password and content of each window, separated by tabs. Backslash, tab, line
// feed and carriage return inside a field are written as \\, \t, \n and \r, so any
// byte survives a round trip. Lines starting with '#' are comments.
inline constexpr std::string_view AccountFileHeader =
    "# Skeinpost stand-in accounts: name, password, e-mail, type, then name, password and content of each "
    "window; tab-separated, with \\\\ \\t \\n \\r escaped.\n";

std::string FormatAccountLine(const Account& account);

// The account on a line written by FormatAccountLine; nothing for a malformed line
// (wrong field count, an unknown escape, an empty account or window name).
std::optional<Account> ParseAccountLine(std::string_view line);

std::string EscapeField(std::string_view field);
std::optional<std::string> UnescapeField(std::string_view field);

}  // namespace ravelkit::standin
