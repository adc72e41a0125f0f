#include "LinkOpener.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace ravelkit::LinkOpener {

namespace {

// On Linux this runs xdg-open, on Windows the shell's open; nothing waits for it and
// its result is not looked at.
void OpenOnDesktop(const std::string& link) {
    QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(link)));
}

Opener& CurrentOpener() {
    static Opener opener = OpenOnDesktop;
    return opener;
}

}  // namespace

void Open(const std::string& link) {
    CurrentOpener()(link);
}

Opener Replace(Opener opener) {
    return std::exchange(CurrentOpener(), std::move(opener));
}

}  // namespace ravelkit::LinkOpener
