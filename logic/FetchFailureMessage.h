#pragma once

#include <string>

#include "net/FetchResult.h"

namespace ravelkit {

// What the user is told when the sign-up's first request failed outright: what happened,
// as far as the wizard can tell, and what to do about it. A refused or unreachable service
// (and an answer that is not the service's page) keeps the connect message.
std::string FetchFailureMessage(const FetchError& error);

}  // namespace ravelkit
