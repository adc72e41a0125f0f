#pragma once

#include <functional>

class QUrl;

// How a link reaches the desktop, one source file per platform: on Linux the wizard starts
// xdg-open itself (DesktopOpenerLinux.cpp), elsewhere Qt's desktop services hand it to the
// system's shell (DesktopOpenerOther.cpp).
namespace ravelkit::DesktopOpener {

// Hands `link` to the desktop and returns without waiting for what it starts. `notOpened`
// runs on the GUI thread when the desktop says that nothing could open the link: at once,
// or, where the desktop says so later (xdg-open's exit status), from the event loop then.
void Open(const QUrl& link, std::function<void()> notOpened);

}  // namespace ravelkit::DesktopOpener
