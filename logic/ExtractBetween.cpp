#include "ExtractBetween.h"

namespace ravelkit {

namespace {

// A copy with A-Z turned to a-z; bytes of other alphabets and of 8-bit code pages stay.
std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Where `marker` first occurs in `text`, or npos; an empty marker is never found.
std::size_t Find(std::string_view text, std::string_view marker) {
    return marker.empty() ? std::string_view::npos : text.find(marker);
}

}  // namespace

std::string ExtractBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                           bool caseSensitive) {
    // The search runs in copies of the same length, so a position found in them is the
    // same position in the text; the piece itself is cut from the text, in its own case.
    const auto searchable = [caseSensitive](std::string_view s) {
        return caseSensitive ? std::string(s) : LowerAscii(s);
    };
    const std::string searched = searchable(text);
    const std::string start = searchable(startMarker);
    const std::string end = searchable(endMarker);

    const std::size_t startAt = Find(searched, start);
    if (startAt == std::string_view::npos) {
        return {};
    }
    const std::size_t tail = startAt + start.size();
    const std::size_t length = Find(std::string_view(searched).substr(tail), end);
    if (length == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(tail, length));
}

}  // namespace ravelkit
