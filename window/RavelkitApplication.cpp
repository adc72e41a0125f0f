#include "RavelkitApplication.h"

#include "AccessibleControls.h"
#include "ApplicationTitle.h"
#include "Pictures.h"

namespace ravelkit {

RavelkitApplication::RavelkitApplication(ProgramArguments& arguments)
    : QApplication(arguments.Count(), arguments.Values()) {
    const QString title = QString::fromUtf8(ApplicationTitle);
    setApplicationName(title);
    // With the display name equal to every window title, Qt adds nothing to the titles.
    setApplicationDisplayName(title);
    // Ties the window to the installed desktop entry, and so to its name and icon.
    setDesktopFileName(QStringLiteral("org.ravelkit.Ravelkit"));
    setWindowIcon(Pictures::ProgramIcon());
    AccessibleControls::Install();
}

}  // namespace ravelkit
