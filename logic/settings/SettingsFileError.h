#pragma once

#include <stdexcept>
#include <string>

namespace ravelkit {

// A failure of the settings file (SettingsFile): it could not be read or written, or
// its account-type line is not an integer. It leaves an event handler and is shown in
// the application's error box ("Cannot create file ...", "'x' is not a valid integer
// value"). The text is UTF-8, as the error box reads it.
class SettingsFileError : public std::runtime_error {
public:
    explicit SettingsFileError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ravelkit
