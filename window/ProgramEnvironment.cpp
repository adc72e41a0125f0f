#include "ProgramEnvironment.h"

namespace ravelkit::ProgramEnvironment {

namespace {

const QProcessEnvironment& Kept() {
    static const QProcessEnvironment kept = QProcessEnvironment::systemEnvironment();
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
