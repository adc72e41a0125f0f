#pragma once

#include <string>
#include <string_view>

namespace ravelkit::standin {

// Text made safe inside HTML elements and double- or single-quoted attributes.
std::string HtmlEscape(std::string_view text);

// Plain text as HTML: escaped, each line break (LF, CR LF or CR) as <br>.
std::string TextToHtml(std::string_view text);

// Text made safe inside a double- or single-quoted JavaScript string that sits in a
// script file or a <script> element: quotes, backslashes, line breaks, control bytes,
// U+2028/U+2029 and the HTML-significant < > & are escaped; other UTF-8 passes as is.
std::string JsStringEscape(std::string_view text);

}  // namespace ravelkit::standin
