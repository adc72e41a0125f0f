#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ravelkit::bench {

// Pages shaped like the answers of the service's account script: a whole HTML page with
// its style sheet, header and navigation around the part that the wizard reads.

// The token that the answers to request 1 carry in their hidden ui field.
inline constexpr std::string_view UiToken = "k3Xq9ZtR2mW7vB4n";

// The answer to request 1 that lets the sign-up go on: the message marker and a form with
// the hidden fields, the ui field among them.
std::string ContinueSignupPage();

// The answer to request 2 that ends the sign-up: no message marker.
std::string AccountCreatedPage();

// An answer of exactly `bytes` bytes whose message marker and ui field come last, after
// the service's own markup repeated as filler (comments, hidden fields and labels, so that
// the searches meet many near-matches), so that every search runs through the whole
// answer. Smaller than the closing part alone, it is that part cut to `bytes`.
std::string AnswerOfSize(std::size_t bytes);

}  // namespace ravelkit::bench
