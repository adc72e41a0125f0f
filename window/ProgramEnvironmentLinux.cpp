// Linux: GTK's accessibility bridge stays off in the program.
#include <QByteArray>

#include "ProgramEnvironment.h"

namespace ravelkit::ProgramEnvironment {

// On GNOME and the other GTK-based desktops Qt loads its GTK platform theme, for the
// desktop's fonts, icons and settings, and the theme starts GTK inside the program. GTK
// then starts its own accessibility bridge, which registers a second application of the
// program's name on the accessibility bus, with no windows: a screen reader's user would
// meet the program twice, once empty. GTK's bridge stays off when NO_AT_BRIDGE is 1 as GTK
// starts, while the application object is made; everything else the theme gives stays as
// it is. The variable stays set for the whole run; the programs the wizard starts get the
// environment as the user gave it (AsStarted), and so keep their bridges.
void ChangeOwnEnvironment() {
    qputenv("NO_AT_BRIDGE", QByteArrayLiteral("1"));
}

}  // namespace ravelkit::ProgramEnvironment
