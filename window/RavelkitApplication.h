#pragma once

#include <QApplication>

#include "ProgramArguments.h"

namespace ravelkit {

// The application object, named and titled "Ravelkit", with the program's icon. Errors
// that leave an event handler are caught around each handler (RunGuarded), never here.
class RavelkitApplication final : public QApplication {
public:
    // Sets the application name and title "Ravelkit" and the program's icon, and teaches
    // assistive technology the window's own kinds of controls. Qt sees only the
    // program's name of the command line. The program is one application on the
    // accessibility bus, Qt's, on every desktop (see ProgramEnvironment, which main
    // settles before it makes this object).
    explicit RavelkitApplication(ProgramArguments& arguments);
};

}  // namespace ravelkit
