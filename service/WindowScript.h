#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ravelkit::standin {

// A content window is pulled into a page by one script at
// /<1st char of the account>/<2nd char>/<account>/<window>/<window>.js
std::string WindowScriptPath(std::string_view account, std::string_view window);

struct WindowScriptAddress {
    std::string account;
    std::string window;
};

// The account and window a script path names; nothing when the path does not have
// that form, or its first two parts are not the account's first two characters.
std::optional<WindowScriptAddress> ParseWindowScriptPath(std::string_view path);

// The script: one document.write of the window's content. The content is plain text,
// shown HTML-escaped with its line breaks, inside a box the page can style.
std::string RenderWindowScript(std::string_view content);

}  // namespace ravelkit::standin
