/*
 * Percent-encodes a value byte by byte, keeping the unreserved characters, '@' and any
 * caller-named extras as they are.
 */
#include "PercentEncode.h"

namespace ravelkit {

namespace {

bool StaysPlain(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '@';
}

}  // namespace

std::string PercentEncode(std::string_view value, std::string_view alsoPlain) {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // The c != '%' test keeps '%' encoded even when alsoPlain lists it.
        if (StaysPlain(byte) || (c != '%' && alsoPlain.find(c) != std::string_view::npos)) {
            encoded += c;
        } else {
            encoded += '%';
            // High nibble, then low, in uppercase hex: a blank (0x20) becomes %20.
            encoded += HexDigits[byte >> 4];
            encoded += HexDigits[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace ravelkit
