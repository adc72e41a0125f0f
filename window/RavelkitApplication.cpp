#include "RavelkitApplication.h"

#include <QByteArray>
#include <optional>

#include "ApplicationTitle.h"
#include "InstalledBuild.h"
#include "widgets/AccessibleControls.h"
#include "widgets/Pictures.h"

namespace ravelkit {

// On GNOME and the other GTK-based desktops Qt loads its GTK platform theme, for the
// desktop's fonts, icons and settings, and the theme starts GTK inside the program. GTK
// then starts its own accessibility bridge, which registers a second application of the
// program's name on the accessibility bus, with no windows: a screen reader's user would
// meet the program twice, once empty. GTK's bridge stays off when NO_AT_BRIDGE is 1 as
// GTK starts, which happens while the application object is made; everything else the
// theme gives stays as it is. Afterwards the environment is put back as the program
// found it, so that the programs it starts (the browser, the mail program) keep their
// bridges. A variable the program adds goes at the end of its environment, and taking
// it away again moves no other variable.
class RavelkitApplication::GtkAccessibilityBridgeOff final {
public:
    GtkAccessibilityBridgeOff() : m_before(Current()) { qputenv(Name, QByteArrayLiteral("1")); }
    ~GtkAccessibilityBridgeOff() {
        if (m_before) {
            qputenv(Name, *m_before);
        } else {
            qunsetenv(Name);
        }
    }
    Q_DISABLE_COPY_MOVE(GtkAccessibilityBridgeOff)

private:
    static constexpr const char* Name = "NO_AT_BRIDGE";
    static std::optional<QByteArray> Current() {
        return qEnvironmentVariableIsSet(Name) ? std::optional(qgetenv(Name)) : std::nullopt;
    }
    std::optional<QByteArray> m_before;
};

// The temporary lives until the delegated constructor has finished.
RavelkitApplication::RavelkitApplication(ProgramArguments& arguments)
    : RavelkitApplication(arguments, GtkAccessibilityBridgeOff()) {}

RavelkitApplication::RavelkitApplication(ProgramArguments& arguments, const GtkAccessibilityBridgeOff& /*bridgeOff*/)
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
