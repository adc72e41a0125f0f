#pragma once

#include <functional>
#include <string>

namespace ravelkit::LinkOpener {

using Opener = std::function<void(const std::string& link)>;

// Hands a URL or mailto: link to the desktop through the current opener and returns at
// once. The links arrive percent-encoded from the wizard logic and go out as they are.
void Open(const std::string& link);

// Puts `opener` in place of the current one (the desktop's by default) and returns the
// one it replaced, so that a test can record the links and put the desktop back.
Opener Replace(Opener opener);

}  // namespace ravelkit::LinkOpener
