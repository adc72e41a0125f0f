#include "ProgramEnvironment.h"

namespace ravelkit::ProgramEnvironment {

namespace {

// Less the desktop's token for the program's own start, which Qt takes for the wizard's
// window (and takes away from the environment itself): handed on, it would tie the
// browser's window to a start the desktop has already seen end.
QProcessEnvironment AsTheUserGaveIt() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    return environment;
}

const QProcessEnvironment& Kept() {
    static const QProcessEnvironment kept = AsTheUserGaveIt();
    return kept;
}

}  // namespace

void Settle() {
    static const bool settled = [] {
        static_cast<void>(Kept());
        ChangeOwnEnvironment();
        return true;
    }();
    static_cast<void>(settled);
}

QProcessEnvironment AsStarted() {
    return Kept();
}

}  // namespace ravelkit::ProgramEnvironment
