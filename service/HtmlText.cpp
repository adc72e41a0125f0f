/*
 * Escapes text for three output contexts: HTML elements and quoted attributes, HTML with line
 * breaks kept as <br>, and quoted JavaScript strings. TextToHtml reuses HtmlEscape one character
 * at a time. JsStringEscape relies on the private helpers to write bytes as \xNN and to find the
 * UTF-8 line separators. No function keeps state; each returns a new string.
 */
#include "HtmlText.h"

namespace ravelkit::standin {

namespace {

std::string HexEscape(unsigned char byte) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    // Uppercase hex, high nibble first: '<' (0x3C) becomes \x3C, a form any JavaScript string
    // accepts.
    return {'\\', 'x', Digits[byte >> 4], Digits[byte & 0xFu]};
}

// U+2028 and U+2029 end a line inside a JavaScript string in older engines.
bool IsUnicodeLineSeparatorAt(std::string_view text, std::size_t i) {
    // The i + 2 bound keeps all three bytes in range, so a cut-off E2 80 at the end falls through
    // and is copied as plain bytes.
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xE2 &&
           static_cast<unsigned char>(text[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9);
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string TextToHtml(std::string_view text) {
    std::string html;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR directly followed by LF counts as one break, so "a\r\nb" gives a<br>b, while
            // "a\n\rb" gives a<br><br>b.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            html += "<br>";
            continue;
        }
        html += HtmlEscape(text.substr(i, 1));
    }
    return html;
}

std::string JsStringEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnicodeLineSeparatorAt(text, i)) {
            escaped += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else if (c == '\\' || c == '"' || c == '\'') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (byte < 0x20 || byte == 0x7F || c == '<' || c == '>' || c == '&') {
            escaped += HexEscape(byte);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace ravelkit::standin
