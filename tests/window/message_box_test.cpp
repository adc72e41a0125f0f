/*
 * Drives the message box helpers and the wizard window, with a BoxAnswerer answering each box, to
 * check the text, icon, title, buttons, modality, owner and screen position of every box.
 * ErrorBoxText's full-stop rule is tested on its own, then ShowMessage and ShowError are called
 * directly. The wizard is also clicked through its pages so that boxes are raised from inside it.
 * FailingTransport, wrapped in WorkerThreadTransport, makes the account request throw, so the way
 * from a click handler to the error box can be followed; LinkRecorder plays a desktop that opens
 * or refuses links.
 */
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "BoxAnswerer.h"
#include "Endpoints.h"
#include "LinkRecorder.h"
#include "MessageBox.h"
#include "Messages.h"
#include "ServiceAddresses.h"
#include "StoredAccount.h"
#include "TemporaryFolder.h"
#include "WindowTestMain.h"
#include "WizardFixture.h"
#include "WizardParts.h"
#include "WorkerThreadTransport.h"
#include "form/Unit1.h"
#include "net/HttpTransport.h"
#include "settings/SettingsFileError.h"
#include "widgets/PictureButton.h"
#include "widgets/TypingLimitedEdit.h"

using ravelkit::testing::BoxAnswerer;
using ravelkit::testing::StoredAccountFile;
using ravelkit::testing::WizardFixture;

namespace {

// A service client that fails the way a fault inside the wizard would: the error leaves
// the click handler that started the request.
class FailingTransport final : public ravelkit::HttpTransport {
public:
    // The kind picks what FetchPage throws: 0 a SettingsFileError, 1 a std::runtime_error,
    // anything else an int. These match the three rows of the click-handler test.
    explicit FailingTransport(int kind) : m_kind(kind) {}

    // Never returns a result: every call throws, whatever the address.
    ravelkit::FetchResult FetchPage(const std::string& /*url*/, const std::string& /*userAgent*/) override {
        switch (m_kind) {
            case 0:
                throw ravelkit::SettingsFileError("'x1' is not a valid integer value");
            case 1:
                throw std::runtime_error("bad things happened");
            default:
                throw 42;
        }
    }

private:
    int m_kind;
};

void Click(QWidget* control) {
    // Presses at the centre of the control's own rectangle, in the control's coordinates.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Boxes are checked against the primary screen's centre within two pixels of Manhattan length,
// which leaves room for rounding on odd sizes.
QPoint ScreenCentre() {
    return QGuiApplication::primaryScreen()->geometry().center();
}

}  // namespace

class MessageBoxTest final : public QObject {
    Q_OBJECT

private slots:
    // The full stop is added only when the last character's code is above the full stop's. '/' is
    // one above and gets it; '-' is one below and does not, nor do ')' or a blank. An empty text
    // stays empty.
    void errorTextGetsAFullStopAfterACharacterAboveIt_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");

        QTest::newRow("letter") << U("'abc' is not a valid integer value") << U("'abc' is not a valid integer value.");
        QTest::newRow("figure") << U("error 5") << U("error 5.");
        QTest::newRow("full stop already") << U("Cannot open file.") << U("Cannot open file.");
        QTest::newRow("empty") << U("") << U("");
        QTest::newRow("slash, one above the full stop")
            << U("Cannot create file /tmp/") << U("Cannot create file /tmp/.");
        QTest::newRow("hyphen, one below") << U("broken -") << U("broken -");
        QTest::newRow("closing parenthesis, below") << U("failed (x)") << U("failed (x)");
        QTest::newRow("blank, below") << U("trailing blank ") << U("trailing blank ");
        QTest::newRow("non-ASCII byte counts as high") << U("fichier \xC3\xA9") << U("fichier \xC3\xA9.");
    }

    void errorTextGetsAFullStopAfterACharacterAboveIt() {
        QFETCH(QString, error);
        QFETCH(QString, shown);

        // The text passes through toStdString, so ErrorBoxText sees UTF-8 bytes, and a non-ASCII
        // ending ends in a byte above 0x7F.
        QCOMPARE(QString::fromStdString(ravelkit::MessageBox::ErrorBoxText(error.toStdString())), shown);
    }

    void messageBoxIsPlainTitledModalCentredAndWaits() {
        bool returnedWhileOpen = false;
        bool returned = false;
        // The callback runs while the box is open, when returned is still false. So a true
        // returnedWhileOpen would mean ShowMessage came back before the box was answered.
        BoxAnswerer answerer([&](const BoxAnswerer::Box&) { returnedWhileOpen = returned; });

        ravelkit::MessageBox::ShowMessage(nullptr, QStringLiteral("Please choose an account type."));
        returned = true;

        QCOMPARE(answerer.boxes().size(), 1u);
        const auto& box = answerer.boxes().front();
        QCOMPARE(box.title, QStringLiteral("Ravelkit"));
        QCOMPARE(box.text, QStringLiteral("Please choose an account type."));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(box.applicationModal);
        QVERIFY((box.geometry.center() - ScreenCentre()).manhattanLength() <= 2);
        QVERIFY(!returnedWhileOpen);
    }

    void errorBoxHasTheErrorIconAndTheFullStop() {
        BoxAnswerer answerer;

        ravelkit::MessageBox::ShowError(nullptr, "Cannot create file /nowhere/ravelkit.ini");

        QCOMPARE(answerer.boxes().size(), 1u);
        const auto& box = answerer.boxes().front();
        QCOMPARE(box.title, QStringLiteral("Ravelkit"));
        QCOMPARE(box.text, QStringLiteral("Cannot create file /nowhere/ravelkit.ini."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(box.applicationModal);
    }

    // Every box the window shows belongs to it, stays application-modal, and opens
    // centred on the screen, not over the window, wherever the window lies.
    void boxesBelongToTheWindowAndAreCentredOnTheScreen() {
        WizardFixture wizard;
        QVERIFY(wizard.Show());
        // Moved to the corner so that the window's centre and the screen's differ, and a box
        // centred over the window would fail.
        wizard.Form().move(0, 0);
        wizard.Click("but8");
        wizard.Click("but8");  // to the create-account page, its entries empty
        wizard.Find<QLineEdit>("Edit_name")->setText(QStringLiteral("abc"));
        // Made after the page changes, so only the two boxes below are counted.
        BoxAnswerer answerer;

        wizard.Click("but8");  // a name too short
        ravelkit::MessageBox::ShowError(&wizard.Form(), "Cannot create file /nowhere/ravelkit.ini");

        QCOMPARE(answerer.boxes().size(), 2u);
        for (const auto& box : answerer.boxes()) {
            QCOMPARE(box.owner, &wizard.Form());
            QCOMPARE(box.transientParent, wizard.Form().windowHandle());
            QVERIFY(box.applicationModal);
            QVERIFY2((box.geometry.center() - ScreenCentre()).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("box at %1,%2").arg(box.geometry.x()).arg(box.geometry.y())));
        }
    }

    // A link that nothing on the desktop can open is reported with its address, readable;
    // one that opens is not.
    void linkThatCannotOpenIsReportedWithItsAddress_data() {
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("reported");

        // Each expected text is the LinkNotOpened prefix followed by the full address, the mail
        // link with its subject included.
        const QString mail = U(ravelkit::Endpoints::UpdateMailbox);
        QTest::newRow("nothing opens") << false
                                       << QStringList{U(ravelkit::Messages::LinkNotOpened) +
                                                          ravelkit::testing::OnWebHost("/index.html"),
                                                      U(ravelkit::Messages::LinkNotOpened) + U("mailto:") + mail +
                                                          U("?subject=Abc_9, window1, pw1234")};
        QTest::newRow("the desktop opens them") << true << QStringList{};
    }

    void linkThatCannotOpenIsReportedWithItsAddress() {
        QFETCH(bool, opens);
        QFETCH(QStringList, reported);
        WizardFixture wizard;
        wizard.WriteSettings(StoredAccountFile());
        QVERIFY(wizard.Show());
        const ravelkit::testing::LinkRecorder desktop(opens);
        BoxAnswerer answerer;

        wizard.Click("Label7");
        wizard.Click("but4");
        wizard.Click("Label14");

        // Of the three clicks, two hand a link to the desktop, whether or not the desktop opens
        // it.
        QCOMPARE(desktop.links().size(), 2u);
        QCOMPARE(answerer.texts(), reported);
        for (const auto& box : answerer.boxes()) {
            QCOMPARE(box.icon, QMessageBox::NoIcon);
            QCOMPARE(box.owner, &wizard.Form());
        }
        // The boxes change no page: the window ends on page 4.
        QCOMPARE(wizard.VisiblePage(), 4);
    }

    // Whatever leaves a click handler of the window ends in the error box; the window
    // is as before the click and takes the next click.
    void errorLeavingAClickHandlerIsShownAndTheWindowGoesOn_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");

        QTest::newRow("platform error") << 0 << U("'x1' is not a valid integer value.");
        QTest::newRow("standard exception") << 1 << U("bad things happened.");
        QTest::newRow("anything else") << 2 << U("Unknown error.");
    }

    void errorLeavingAClickHandlerIsShownAndTheWindowGoesOn() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        // Settings live in a temporary folder of their own for this test.
        const ravelkit::testing::TemporaryFolder settingsFolder("ravelkit-window");
        // The request runs on a worker thread, as in the program: its error comes back to
        // the GUI thread and leaves the handler there.
        ravelkit::WorkerThreadTransport failing(std::make_unique<FailingTransport>(kind));
        // WizardParts builds the window on that folder and the failing transport, so every account
        // request throws from FetchPage.
        ravelkit::testing::WizardParts wizard(settingsFolder.Path(), failing);
        ravelkit::TForm1& form = wizard.Form();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Click(form.but8);
        Click(form.but8);  // to the create-account page
        // The entries are filled so that the next click reaches the account request.
        QTest::keyClicks(form.Edit_name, QStringLiteral("Abc_9"));
        QTest::keyClicks(form.Edit_pass, QStringLiteral("pw1234"));
        QTest::keyClicks(form.edit_email, QStringLiteral("me@example.org"));
        BoxAnswerer answerer;

        Click(form.but8);  // the account creation's request fails inside the handler
        // A second click shows the window still takes clicks after the first error. It fails the
        // same way and gives a second box.
        Click(form.but8);

        QCOMPARE(answerer.boxes().size(), 2u);
        for (const auto& box : answerer.boxes()) {
            QCOMPARE(box.text, shown);
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.title, QStringLiteral("Ravelkit"));
            QCOMPARE(box.owner, &form);
        }
        // After the error the window is still on the create-account page and the button is
        // enabled. Neither the form's cursor nor an application override cursor is left in place.
        QVERIFY(form.Panel3->isVisible());
        QVERIFY(form.but8->isEnabled());
        QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

RAVELKIT_WINDOW_TEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
