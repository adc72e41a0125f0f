// ExtractBetween on any text and markers: the result is the piece of the text between
// the first start marker and the first end marker after it, in the text's own case,
// and empty when a marker is missing. Input layout: start marker, end marker (each
// ended by a backslash and one more byte; "\\" stands for a backslash), the text, and
// last one byte whose lowest bit asks for case sensitivity.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ExtractBetween.h"
#include "FuzzCheck.h"

namespace ravelkit {
namespace {

std::string FoldAscii(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// Where `marker` first occurs in `text`, searched in lower-case copies when case does
// not matter; an empty marker counts as absent.
std::size_t FindMarker(std::string_view text, std::string_view marker, bool caseSensitive) {
    if (marker.empty()) {
        return std::string_view::npos;
    }
    return caseSensitive ? text.find(marker) : FoldAscii(text).find(FoldAscii(marker));
}

struct Expected {
    std::string piece;
    std::size_t offset = 0;  // where the piece starts in the text, when both markers were found
    bool found = false;
};

Expected ExpectedPiece(std::string_view text, std::string_view start, std::string_view end, bool caseSensitive) {
    const std::size_t p = FindMarker(text, start, caseSensitive);
    if (p == std::string_view::npos) {
        return {};
    }
    const std::string_view tail = text.substr(p + start.size());
    const std::size_t q = FindMarker(tail, end, caseSensitive);
    if (q == std::string_view::npos) {
        return {};
    }
    return {std::string(tail.substr(0, q)), p + start.size(), true};
}

void CheckExtract(std::string_view text, std::string_view start, std::string_view end, bool caseSensitive) {
    const std::string piece = ExtractBetween(text, start, end, caseSensitive);
    const Expected expected = ExpectedPiece(text, start, end, caseSensitive);
    Require(piece == expected.piece, "ExtractBetween differs from the marker search");
    if (!expected.found) {
        Require(piece.empty(), "a missing marker gives a non-empty piece");
        return;
    }
    Require(text.substr(expected.offset, piece.size()) == piece, "the piece is not the text after the start marker");
    Require(FindMarker(text.substr(expected.offset + piece.size()), end, caseSensitive) == 0,
            "the end marker does not follow the piece");
    Require(FindMarker(piece, end, caseSensitive) == std::string_view::npos, "the piece holds the end marker");
    if (!caseSensitive) {
        Require(FoldAscii(piece) == ExtractBetween(FoldAscii(text), FoldAscii(start), FoldAscii(end), true),
                "folding the case changes more than the letters A-Z");
    }
}

}  // namespace
}  // namespace ravelkit

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const bool caseSensitive = provider.ConsumeBool();  // taken from the input's last byte
    const std::string start = provider.ConsumeRandomLengthString(64);
    const std::string end = provider.ConsumeRandomLengthString(64);
    const std::string text = provider.ConsumeRemainingBytesAsString();
    ravelkit::CheckExtract(text, start, end, caseSensitive);
    return 0;
}
