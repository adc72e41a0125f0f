#pragma once

#include <string>
#include <string_view>

namespace ravelkit {

// The part of `text` after the first `startMarker` and before the first `endMarker`
// that follows it, in the case the text has it; empty when either marker is missing.
// Without case sensitivity only A-Z are folded for the search.
std::string ExtractBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                           bool caseSensitive);

}  // namespace ravelkit
