/*
 * Checks that once WithheldLinks is installed, a warning naming a link that LinkOpener has handed
 * over reaches the next message handler as a fixed placeholder. This holds whatever form the link
 * takes and whichever thread writes it, while other warnings pass unchanged. Keep stands in as
 * that next handler and collects what arrives in a mutex-guarded list. initTestCase installs it,
 * then the withholding, then hands over the two links once for all rows. Each row empties the
 * list, writes one warning and expects exactly one entry back.
 */
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "LinkOpener.h"
#include "LinkRecorder.h"
#include "WindowTestMain.h"
#include "WithheldLinks.h"

namespace {

// What reaches the handler behind the withholding: Qt's own in the program.
std::mutex g_writtenMutex;
QStringList g_written;  // guarded by g_writtenMutex

void Keep(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& message) {
    const std::lock_guard lock(g_writtenMutex);
    g_written.append(message);
}

QStringList TakeWritten() {
    const std::lock_guard lock(g_writtenMutex);
    // Returns everything collected so far and leaves the list empty, so a row sees only its own
    // warning.
    return std::exchange(g_written, {});
}

const QString Withheld =
    QStringLiteral("(a message about a link handed to the desktop, withheld: the link may hold a password)");

const std::string LogInLink =
    "https://www.skeinpost.example/cgi-bin/admin.cgi?cmd=login&ui=none&account_name=Abc_9&account_password=pw%201234";
const std::string UpdateMail = "mailto:update@skeinpost.example?subject=Abc_9,%20window1,%20pw%201234";

}  // namespace

// Messages that name a link the wizard has handed to the desktop (the log-in link and the
// update mail hold the password) are written without their text, whatever form the link
// takes in them and whichever thread writes them whenever; other messages pass unchanged.
class WithheldLinksTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Keep goes in first, so that it is the handler the withholding passes messages on to.
        qInstallMessageHandler(Keep);
        ravelkit::WithheldLinks::Install();
        const ravelkit::testing::LinkRecorder desktop;
        // Both links are handed over before any row runs; the rows rely on them being known.
        ravelkit::LinkOpener::Open(LogInLink, [] {});
        ravelkit::LinkOpener::Open(UpdateMail, [] {});
    }

    void messagesNamingAHandedLink_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fromAnotherThread");
        QTest::addColumn<QString>("written");

        const QUrl logIn = QUrl::fromEncoded(QByteArray::fromStdString(LogInLink));
        const QUrl mail = QUrl::fromEncoded(QByteArray::fromStdString(UpdateMail));
        QTest::newRow("the link decoded, as Qt names it")
            << QStringLiteral("Unable to detect a web browser to launch '%1'").arg(logIn.toString()) << false
            << Withheld;
        QTest::newRow("the link encoded, on a command line")
            << QStringLiteral("Launch failed (xdg-open %1)").arg(QString::fromLatin1(logIn.toEncoded())) << false
            << Withheld;
        QTest::newRow("the mail, shown for display")
            << QStringLiteral("ShellExecute '%1' failed (error 31).").arg(mail.toDisplayString()) << false << Withheld;
        QTest::newRow("from another thread, after the hand-over")
            << QStringLiteral("Launch failed (%1)").arg(mail.toString()) << true << Withheld;
        // A message naming no handed link must arrive exactly as written.
        QTest::newRow("about something else") << QStringLiteral("QXcbConnection: XCB error: 3 (BadWindow)") << false
                                              << QStringLiteral("QXcbConnection: XCB error: 3 (BadWindow)");
    }

    void messagesNamingAHandedLink() {
        QFETCH(QString, message);
        QFETCH(bool, fromAnotherThread);
        QFETCH(QString, written);
        TakeWritten();

        if (fromAnotherThread) {
            // The join makes the other thread's warning reach Keep before TakeWritten reads the
            // list; the mutex covers the handler running on that thread.
            std::thread([&message] { qWarning("%s", qPrintable(message)); }).join();
        } else {
            qWarning("%s", qPrintable(message));
        }

        QCOMPARE(TakeWritten(), QStringList{written});
    }
};

RAVELKIT_WINDOW_TEST_MAIN(WithheldLinksTest)
#include "withheld_links_test.moc"
