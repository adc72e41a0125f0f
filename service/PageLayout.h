#pragma once

#include <string>
#include <string_view>

namespace httplib {
struct Response;
}

namespace ravelkit::standin {

// A whole page of the site around `bodyHtml`: the same header, navigation, style
// and footer everywhere. `title` is plain text; `bodyHtml` must be escaped already.
std::string RenderPage(std::string_view title, std::string_view bodyHtml);

// Answers with a rendered page, as HTML that the browser must not cache or sniff.
void ReplyWithPage(httplib::Response& response, int status, std::string_view title, std::string_view bodyHtml);

}  // namespace ravelkit::standin
