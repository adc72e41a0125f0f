#pragma once

#include <string>

namespace ravelkit::bench {

// Pages shaped like the answers of the service's account script: a whole HTML page with
// its style sheet, header and navigation around the part that the wizard reads.

// The answer to request 1 that lets the sign-up go on: the message marker and a form with
// the hidden fields, the ui field among them.
std::string ContinueSignupPage();

// The answer to request 2 that ends the sign-up: no message marker.
std::string AccountCreatedPage();

}  // namespace ravelkit::bench
