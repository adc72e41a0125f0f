#pragma once

#include <QApplication>

#include "ProgramArguments.h"

namespace ravelkit {

// The application object. Every event passes through notify(), so it is the one place
// where an error that leaves an event handler is caught: the error box shows it and
// the message loop goes on. No exception crosses Qt's event loop.
class RavelkitApplication final : public QApplication {
    Q_OBJECT

public:
    // Sets the application name and title "Ravelkit" and the program's icon. Qt sees
    // only the program's name of the command line.
    explicit RavelkitApplication(ProgramArguments& arguments);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ravelkit
