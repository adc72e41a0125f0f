/*
 * Builds and parses the five-part paths of window scripts and renders a window's text as a script.
 * WindowScriptPath and ParseWindowScriptPath mirror each other: account "demo" and window "sample"
 * give "/d/e/demo/sample/sample.js", and that path parses back to them.
 */
#include "WindowScript.h"

#include <vector>

#include "HtmlText.h"

namespace ravelkit::standin {

namespace {

// Splitting starts after the leading slash, and a trailing slash yields a final empty part, so
// "/a/" gives "a" and "".
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::string WindowScriptPath(std::string_view account, std::string_view window) {
    std::string path = "/";
    path.append(account.substr(0, 1)).append("/").append(account.substr(1, 1)).append("/");
    path.append(account).append("/").append(window).append("/").append(window).append(".js");
    return path;
}

std::optional<WindowScriptAddress> ParseWindowScriptPath(std::string_view path) {
    constexpr std::string_view Extension = ".js";
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = SplitPath(path);
    if (parts.size() != 5) {
        return std::nullopt;
    }
    const std::string_view account = parts[2];
    const std::string_view window = parts[3];
    // Only accounts of at least two characters parse, because the first two parts must repeat
    // those characters.
    if (account.size() < 2 || window.empty() || parts[0] != account.substr(0, 1) || parts[1] != account.substr(1, 1) ||
        parts[4] != std::string(window) + std::string(Extension)) {
        return std::nullopt;
    }
    return WindowScriptAddress{std::string(account), std::string(window)};
}

std::string RenderWindowScript(std::string_view content) {
    // The HTML is built first, then escaped as a JavaScript string literal inside the
    // document.write call.
    const std::string html = "<div class=\"skeinpost-window\">" + TextToHtml(content) + "</div>";
    return "document.write(\"" + JsStringEscape(html) + "\");\n";
}

}  // namespace ravelkit::standin
