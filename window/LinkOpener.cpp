#include "LinkOpener.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>
#include <utility>

#include "Messages.h"

namespace ravelkit::LinkOpener {

namespace {

QUrl UrlOf(const std::string& link) {
    return QUrl::fromEncoded(QByteArray::fromStdString(link));
}

// On Linux this starts xdg-open (or, without it, a browser Qt finds), on Windows the
// shell's open; nothing waits for the program it starts. False when there was nothing to
// start, or the shell refused the link.
bool OpenOnDesktop(const std::string& link) {
    return QDesktopServices::openUrl(UrlOf(link));
}

Opener& CurrentOpener() {
    static Opener opener = OpenOnDesktop;
    return opener;
}

}  // namespace

bool Open(const std::string& link) {
    return CurrentOpener()(link);
}

// A mailto: link shows its address and subject, a web address the page; both decoded
// where that keeps them readable, as the address bar of a browser shows them.
QString NotOpenedText(const std::string& link) {
    return QString::fromUtf8(Messages::LinkNotOpened) + UrlOf(link).toDisplayString();
}

Opener Replace(Opener opener) {
    return std::exchange(CurrentOpener(), std::move(opener));
}

}  // namespace ravelkit::LinkOpener
