#include "LinkOpener.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QMessageLogContext>
#include <QUrl>
#include <QtGlobal>
#include <utility>

#include "Messages.h"

namespace ravelkit::LinkOpener {

namespace {

QUrl UrlOf(const std::string& link) {
    return QUrl::fromEncoded(QByteArray::fromStdString(link));
}

// Qt names the address it was given in some of its messages: on Linux "Unable to detect a
// web browser to launch '<address>'" when nothing opens links, on Windows the shell's
// refusal. The log-in link and the update mail hold the account's password, and a desktop
// session keeps standard error (in its journal, in ~/.xsession-errors). So every message
// that Qt writes on this thread while it hands a link over goes on without its text; the
// box that reports an address that could not be opened is the user's notice.
thread_local bool t_handingOver = false;
QtMessageHandler g_previousHandler = nullptr;

void WithholdAddresses(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (t_handingOver) {
        g_previousHandler(type, context,
                          QStringLiteral("(a message about a link handed to the desktop, withheld: "
                                         "the link may hold a password)"));
        return;
    }
    g_previousHandler(type, context, message);
}

// Installed once, in front of whatever handler was there (Qt's own by default).
void InstallWithholdingHandler() {
    static const bool installed = [] {
        g_previousHandler = qInstallMessageHandler(WithholdAddresses);
        return true;
    }();
    static_cast<void>(installed);
}

// On Linux this starts xdg-open (or, without it, a browser Qt finds), on Windows the
// shell's open; nothing waits for the program it starts. False when there was nothing to
// start, or the shell refused the link.
bool OpenOnDesktop(const std::string& link) {
    InstallWithholdingHandler();
    struct HandingOver final {
        HandingOver() { t_handingOver = true; }
        ~HandingOver() { t_handingOver = false; }
        HandingOver(const HandingOver&) = delete;
        HandingOver& operator=(const HandingOver&) = delete;
    };
    const HandingOver handingOver;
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
