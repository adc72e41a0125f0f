#include "ExtractBetween.h"

#include <algorithm>
#include <cstddef>

namespace ravelkit {

namespace {

// Folds A-Z only: bytes of other alphabets and of 8-bit code pages stay as they are.
char FoldAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The position (counted from 1) of the first occurrence of `marker` in `text`, or 0
// when it is absent. An empty marker is never found.
std::size_t FindMarker(std::string_view text, std::string_view marker, bool caseSensitive) {
    if (marker.empty()) {
        return 0;
    }
    const auto sameByte = [caseSensitive](char a, char b) {
        return caseSensitive ? a == b : FoldAsciiLetter(a) == FoldAsciiLetter(b);
    };
    const auto found = std::search(text.begin(), text.end(), marker.begin(), marker.end(), sameByte);
    if (found == text.end()) {
        return 0;
    }
    return static_cast<std::size_t>(found - text.begin()) + 1;
}

}  // namespace

std::string ExtractBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                           bool caseSensitive) {
    const std::size_t start = FindMarker(text, startMarker, caseSensitive);
    if (start == 0) {
        return {};
    }
    // The tail keeps the case of the given text; only the search folds letters.
    const std::string_view tail = text.substr(start - 1 + startMarker.size());
    const std::size_t end = FindMarker(tail, endMarker, caseSensitive);
    if (end == 0) {
        return {};
    }
    return std::string(tail.substr(0, end - 1));
}

}  // namespace ravelkit
