#pragma once

#include <QApplication>

namespace ravelkit {

// The application object, named and titled "Ravelkit", with the program's icon. Errors
// that leave an event handler are caught around each handler (RunGuarded), never here.
class RavelkitApplication final : public QApplication {
public:
    // Sets the application name and title "Ravelkit" and the program's icon, and teaches
    // assistive technology the window's own kinds of controls.
    RavelkitApplication(int& argc, char** argv);
};

}  // namespace ravelkit
