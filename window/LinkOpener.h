#pragma once

#include <QString>
#include <functional>
#include <string>

namespace ravelkit::LinkOpener {

// Hands the link on, and runs `notOpened` (at once, or later on the GUI thread) when the
// desktop has said that nothing could open it.
using Opener = std::function<void(const std::string& link, std::function<void()> notOpened)>;

// Hands a URL or mailto: link to the desktop through the current opener and returns at
// once; `notOpened` runs when the desktop has nothing that could open it, or says later
// that what it started could not (see DesktopOpener). The links arrive percent-encoded
// from the wizard logic and go out as they are; no message names them (WithheldLinks).
void Open(const std::string& link, std::function<void()> notOpened);

// What the user is told when a link could not be opened: the address, readable, so that
// it can be opened by hand.
QString NotOpenedText(const std::string& link);

// Puts `opener` in place of the current one (the desktop's by default) and returns the
// one it replaced, so that a test can record the links and put the desktop back.
Opener Replace(Opener opener);

}  // namespace ravelkit::LinkOpener
