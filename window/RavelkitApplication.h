#pragma once

#include <QApplication>

namespace ravelkit {

// The application object, named and titled "Ravelkit", with the program's icon. Errors
// that leave an event handler are caught around each handler (RunGuarded), never here.
class RavelkitApplication final : public QApplication {
public:
    RavelkitApplication(int& argc, char** argv);
};

}  // namespace ravelkit
