#include "RavelkitApplication.h"

#include <exception>

#include "MessageBox.h"
#include "Pictures.h"

namespace ravelkit {

RavelkitApplication::RavelkitApplication(int& argc, char** argv) : QApplication(argc, argv) {
    const QString title = QString::fromUtf8(MessageBox::Title);
    setApplicationName(title);
    // With the display name equal to every window title, Qt adds nothing to the titles.
    setApplicationDisplayName(title);
    // Ties the window to the installed desktop entry, and so to its name and icon.
    setDesktopFileName(QStringLiteral("org.ravelkit.Ravelkit"));
    setWindowIcon(Pictures::ProgramIcon());
}

bool RavelkitApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {  // PlatformError among them
        MessageBox::ShowError(error.what());
    }
    return false;
}

}  // namespace ravelkit
