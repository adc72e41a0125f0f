// Windows and other systems: Qt's desktop services hand the link to the system's shell
// (ShellExecute on Windows), which answers at once whether it could open it. Nothing the
// shell starts writes to the wizard's standard error: a Windows program of the GUI
// subsystem has none that a child could inherit.
#include <QDesktopServices>
#include <QUrl>

#include "DesktopOpener.h"

namespace ravelkit::DesktopOpener {

void Open(const QUrl& link, std::function<void()> notOpened) {
    if (!QDesktopServices::openUrl(link)) {
        notOpened();
    }
}

}  // namespace ravelkit::DesktopOpener
