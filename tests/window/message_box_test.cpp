#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <stdexcept>

#include "BoxAnswerer.h"
#include "MessageBox.h"
#include "PlatformError.h"
#include "WindowTestMain.h"

using ravelkit::testing::BoxAnswerer;

namespace {

const auto ThrowType = static_cast<QEvent::Type>(QEvent::User + 1);

// An event handler that fails the way the wizard's file and conversion routines do.
class FailingHandler final : public QObject {
public:
    explicit FailingHandler(std::function<void()> fail) : m_fail(std::move(fail)) {}
    int handled = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != ThrowType) {
            return QObject::event(event);
        }
        ++handled;
        m_fail();
        return true;
    }

private:
    std::function<void()> m_fail;
};

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QPoint ScreenCentre() {
    return QGuiApplication::primaryScreen()->geometry().center();
}

}  // namespace

class MessageBoxTest final : public QObject {
    Q_OBJECT

private slots:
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

        QCOMPARE(QString::fromStdString(ravelkit::MessageBox::ErrorBoxText(error.toStdString())), shown);
    }

    void messageBoxIsPlainTitledModalCentredAndWaits() {
        bool returnedWhileOpen = false;
        bool returned = false;
        BoxAnswerer answerer([&](const BoxAnswerer::Box&) { returnedWhileOpen = returned; });

        ravelkit::MessageBox::ShowMessage(QStringLiteral("Please choose an account type."));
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

        ravelkit::MessageBox::ShowError("Cannot create file /nowhere/ravelkit.ini");

        QCOMPARE(answerer.boxes().size(), 1u);
        const auto& box = answerer.boxes().front();
        QCOMPARE(box.title, QStringLiteral("Ravelkit"));
        QCOMPARE(box.text, QStringLiteral("Cannot create file /nowhere/ravelkit.ini."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(box.applicationModal);
    }

    // Whatever leaves an event handler ends in the error box, and the loop goes on
    // delivering the events that follow.
    void errorLeavingAnEventHandlerIsShownAndTheLoopGoesOn_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");

        QTest::newRow("platform error") << 0 << U("'x1' is not a valid integer value.");
        QTest::newRow("standard exception") << 1 << U("bad things happened.");
    }

    void errorLeavingAnEventHandlerIsShownAndTheLoopGoesOn() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        FailingHandler failing([kind] {
            if (kind == 0) {
                throw ravelkit::PlatformError("'x1' is not a valid integer value");
            }
            throw std::runtime_error("bad things happened");
        });
        BoxAnswerer answerer;

        QCoreApplication::postEvent(&failing, new QEvent(ThrowType));
        QCoreApplication::postEvent(&failing, new QEvent(ThrowType));
        QTRY_COMPARE(failing.handled, 2);

        QTRY_COMPARE(answerer.boxes().size(), 2u);
        for (const auto& box : answerer.boxes()) {
            QCOMPARE(box.text, shown);
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.title, QStringLiteral("Ravelkit"));
        }
    }
};

RAVELKIT_WINDOW_TEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
