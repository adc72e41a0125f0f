#pragma once

#include <string>
#include <string_view>

namespace ravelkit {

// Percent-encodes every byte but a-z, A-Z, 0-9, '-', '.', '_', '~' and '@', so that a
// value put into a URL query or a mailto: link stays one value (a blank is %20).
// `alsoPlain` names further characters that may stand as they are where the value goes
// (a ',' in a mailto: header value, for one); '%' is always encoded.
std::string PercentEncode(std::string_view value, std::string_view alsoPlain = {});

}  // namespace ravelkit
