// PercentEncode on any bytes: the result holds only a-z, A-Z, 0-9, '-', '.', '_', '~',
// '@' and %XX escapes, those characters go out unchanged, and decoding gives back the
// input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "net/PercentEncode.h"

namespace ravelkit {
namespace {

bool IsPlain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~@").find(c) != std::string_view::npos;
}

std::optional<int> UpperHexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// Undoes the encoding; nothing when the text holds a byte that may not stand plain or
// a '%' without two upper-case hex digits after it.
std::optional<std::string> Decode(std::string_view encoded) {
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (IsPlain(encoded[i])) {
            decoded += encoded[i];
            continue;
        }
        if (encoded[i] != '%' || i + 2 >= encoded.size()) {
            return std::nullopt;
        }
        const std::optional<int> high = UpperHexValue(encoded[i + 1]);
        const std::optional<int> low = UpperHexValue(encoded[i + 2]);
        if (!high || !low) {
            return std::nullopt;
        }
        decoded += static_cast<char>(*high * 16 + *low);
        i += 2;
    }
    return decoded;
}

std::size_t PlainCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += IsPlain(c) ? 1 : 0;
    }
    return count;
}

}  // namespace
}  // namespace ravelkit

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ravelkit;
    const std::string value(reinterpret_cast<const char*>(data), size);
    const std::string encoded = PercentEncode(value);
    const std::optional<std::string> decoded = Decode(encoded);
    Require(decoded.has_value(), "the encoding holds a byte that is neither plain nor a %XX escape");
    Require(*decoded == value, "decoding the encoding does not give the value back");
    // Plain bytes stay single, every other one takes three: ordinary entries go out as typed.
    const std::size_t plain = PlainCount(value);
    Require(encoded.size() == plain + 3 * (value.size() - plain), "a plain byte was escaped");
    return 0;
}
