#include "LinkOpener.h"

#include <QByteArray>
#include <QUrl>
#include <utility>

#include "DesktopOpener.h"
#include "Messages.h"
#include "WithheldLinks.h"

namespace ravelkit::LinkOpener {

namespace {

QUrl UrlOf(const std::string& link) {
    return QUrl::fromEncoded(QByteArray::fromStdString(link));
}

void OpenOnDesktop(const std::string& link, std::function<void()> notOpened) {
    DesktopOpener::Open(UrlOf(link), std::move(notOpened));
}

Opener& CurrentOpener() {
    static Opener opener = OpenOnDesktop;
    return opener;
}

}  // namespace

void Open(const std::string& link, std::function<void()> notOpened) {
    WithheldLinks::Add(UrlOf(link));
    CurrentOpener()(link, std::move(notOpened));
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
