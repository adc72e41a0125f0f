#include "RavelkitApplication.h"

#include "ApplicationTitle.h"
#include "InstalledBuild.h"
#include "widgets/AccessibleControls.h"
#include "widgets/Pictures.h"

namespace ravelkit {

RavelkitApplication::RavelkitApplication(ProgramArguments& arguments)
    : QApplication(arguments.Count(), arguments.Values()) {
    const QString title = QString::fromUtf8(ApplicationTitle);
    setApplicationName(title);
    // With the display name equal to every window title, Qt adds nothing to the titles.
    setApplicationDisplayName(title);
    // Ties the window to the installed desktop entry, and so to its name and icon. A
    // portable copy has no entry, and its window goes by the application's name instead:
    // on Wayland that is the window's application id, which GNOME's top bar shows for a
    // window that no entry claims (an installed entry still claims it, by its
    // StartupWMClass).
    setDesktopFileName(InstalledBuild ? QStringLiteral("org.ravelkit.Ravelkit") : title);
    setWindowIcon(Pictures::ProgramIcon());
    AccessibleControls::Install();
}

}  // namespace ravelkit
