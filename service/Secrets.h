#pragma once

#include <string>
#include <string_view>

namespace ravelkit::standin {

// 32 hexadecimal digits from std::random_device: the sign-up token of the ui field.
std::string RandomToken();

// Compares two secrets in a time that does not depend on where they first differ.
bool SecretsEqual(std::string_view a, std::string_view b);

}  // namespace ravelkit::standin
