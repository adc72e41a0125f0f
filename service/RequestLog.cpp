/*
 * Turns a request into one log line, with password values hidden and non-printable bytes written
 * out as escapes. MaskPasswords splits the target at its first '?'. MaskQuery then walks the
 * '&'-separated pairs, decoding each key only to compare it with the password names and copying
 * the key as sent. RequestLogLine caps the masked target and passes both method and target through
 * Printable.
 */
#include "RequestLog.h"

#include <array>

namespace ravelkit::standin {

namespace {

constexpr std::size_t MaxLoggedTargetLength = 1000;
constexpr std::array<std::string_view, 4> PasswordKeys{"account_password", "confirm_account_password",
                                                       "window_password", "password"};

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // -1 marks a non-hex character, so an invalid escape such as %G1 is copied literally.
    return -1;
}

// Keys are compared decoded, as the server compares them: "account%5Fpassword" is
// the same key as "account_password".
std::string DecodeKey(std::string_view key) {
    std::string decoded;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '%' && i + 2 < key.size() && HexValue(key[i + 1]) >= 0 && HexValue(key[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(key[i + 1]) * 16 + HexValue(key[i + 2]));
            i += 2;
        } else {
            decoded += key[i] == '+' ? ' ' : key[i];
        }
    }
    return decoded;
}

bool IsPasswordKey(std::string_view key) {
    const std::string decoded = DecodeKey(key);
    for (const std::string_view passwordKey : PasswordKeys) {
        if (decoded == passwordKey) {
            return true;
        }
    }
    return false;
}

std::string MaskQuery(std::string_view query) {
    std::string masked;
    std::size_t start = 0;
    // Using <= lets an empty query or a trailing '&' yield one final empty pair, so "a=1&" comes
    // back as "a=1&".
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) {
            end = query.size();
        }
        const std::string_view pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        const std::string_view key = pair.substr(0, equals);
        // Only pairs with an '=' are masked, and the key keeps its sent spelling: password=x
        // becomes password=***, while a bare password stays as it is.
        masked +=
            (equals != std::string_view::npos && IsPasswordKey(key)) ? std::string(key) + "=***" : std::string(pair);
        if (end < query.size()) {
            masked += '&';
        }
        start = end + 1;
    }
    return masked;
}

std::string Printable(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string printable;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is written as \x5C too, so every backslash in the log begins an escape the
        // service wrote.
        if (byte < 0x20 || byte >= 0x7F || c == '\\') {
            printable += {'\\', 'x', Digits[byte >> 4], Digits[byte & 0xFu]};
        } else {
            printable += c;
        }
    }
    return printable;
}

}  // namespace

std::string MaskPasswords(std::string_view target) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos) {
        return std::string(target);
    }
    return std::string(target.substr(0, question + 1)) + MaskQuery(target.substr(question + 1));
}

std::string RequestLogLine(std::string_view method, std::string_view target, int status) {
    std::string shown = MaskPasswords(target);
    // The cut applies to the masked raw bytes before Printable runs, so the printed target can be
    // up to four times as long.
    const bool cut = shown.size() > MaxLoggedTargetLength;
    if (cut) {
        shown.resize(MaxLoggedTargetLength);
    }
    return Printable(method.empty() ? "-" : method) + " " + Printable(shown.empty() ? "-" : shown) +
           (cut ? "..." : "") + " " + std::to_string(status);
}

}  // namespace ravelkit::standin
