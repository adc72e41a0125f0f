#pragma once

#include <stdexcept>
#include <string>

namespace ravelkit {

// A file or conversion failure that leaves an event handler and is shown in the
// application's error box ("Cannot create file ...", "'x' is not a valid integer value").
// The text is UTF-8, as the error box reads it.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ravelkit
