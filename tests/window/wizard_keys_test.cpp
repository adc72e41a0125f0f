#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "BoxAnswerer.h"
#include "Endpoints.h"
#include "ServiceAddresses.h"
#include "StoredAccount.h"
#include "WindowTestMain.h"
#include "WizardFixture.h"
#include "widgets/PictureButton.h"

using ravelkit::testing::BoxAnswerer;
using ravelkit::testing::LoopbackHttpServer;
using ravelkit::testing::OnWebHost;
using ravelkit::testing::StoredAccountFile;
using ravelkit::testing::WizardFixture;

namespace {

// Shows the window as the active one, so that its keys work.
bool ShowActive(WizardFixture& wizard) {
    if (!wizard.Show()) {
        return false;
    }
    QApplication::setActiveWindow(&wizard.Form());
    return QTest::qWaitForWindowActive(&wizard.Form());
}

// Presses Alt and the key where the focus is, as a person at the keyboard does, and waits
// for the click: a key presses its button for a moment, as Qt shows a button's key.
void PressAlt(WizardFixture& wizard, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &wizard.Form(), key, Qt::AltModifier);
    const auto buttons = wizard.Form().findChildren<ravelkit::PictureButton*>();
    QTRY_VERIFY(std::none_of(buttons.begin(), buttons.end(), [](auto* button) { return button->isDown(); }));
}

int Step(WizardFixture& wizard) {
    return wizard.Form().Wizard().Steps().CurrentStep();
}

}  // namespace

class WizardKeysTest final : public QObject {
    Q_OBJECT

private slots:
    // A key held down repeats: the keyboard sends the press again and again, each marked
    // as a repeat. The wizard moves one step, as for a single press.
    void heldKeyMovesOneStep() {
        WizardFixture wizard;
        QVERIFY(ShowActive(wizard));
        QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &wizard.Form();
        const QString n = QStringLiteral("n");

        QTest::simulateEvent(focus, true, Qt::Key_N, Qt::AltModifier, n, false);
        const auto buttons = wizard.Form().findChildren<ravelkit::PictureButton*>();
        for (int repeat = 0; repeat < 3; ++repeat) {
            // Each repeat comes once the click before has ended, so none is lost to it.
            QTRY_VERIFY(std::none_of(buttons.begin(), buttons.end(), [](auto* button) { return button->isDown(); }));
            QTest::simulateEvent(focus, true, Qt::Key_N, Qt::AltModifier, n, true);
        }
        QTest::simulateEvent(focus, false, Qt::Key_N, Qt::AltModifier, n, false);
        QTRY_VERIFY(std::none_of(buttons.begin(), buttons.end(), [](auto* button) { return button->isDown(); }));
        QCOMPARE(Step(wizard), 2);

        // The next press of the key, let go in between, moves on again.
        PressAlt(wizard, Qt::Key_N);
        QCOMPARE(Step(wizard), 3);
    }

    void keysWalkTheWizard() {
        WizardFixture wizard;
        QVERIFY(ShowActive(wizard));

        PressAlt(wizard, Qt::Key_N);
        QCOMPARE(wizard.VisiblePage(), 2);
        QCOMPARE(wizard.CurrentPictureStep(), 2);
        PressAlt(wizard, Qt::Key_N);
        QCOMPARE(wizard.VisiblePage(), 3);
        PressAlt(wizard, Qt::Key_B);
        QCOMPARE(wizard.VisiblePage(), 2);
        PressAlt(wizard, Qt::Key_1);
        QCOMPARE(wizard.VisiblePage(), 1);
        PressAlt(wizard, Qt::Key_3);
        QCOMPARE(wizard.VisiblePage(), 3);

        // Plain letters and digits are typed, not taken as keys of the wizard.
        auto* name = wizard.Find<QLineEdit>("Edit_name");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("nb16L"));
        QCOMPARE(name->text(), QStringLiteral("nb16L"));
        QCOMPARE(wizard.VisiblePage(), 3);

        QTimer::singleShot(0, [&] { PressAlt(wizard, Qt::Key_6); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(wizard.ReadSettings(), QByteArray("\r\n\r\n0\r\n-1\r\n\r\n"));
    }

    void logInKeyOpensTheLogin() {
        WizardFixture wizard;
        wizard.WriteSettings(StoredAccountFile());
        QVERIFY(ShowActive(wizard));

        PressAlt(wizard, Qt::Key_5);
        QCOMPARE(wizard.VisiblePage(), 5);
        PressAlt(wizard, Qt::Key_L);

        QCOMPARE(wizard.OpenedLinks(),
                 QStringList{OnWebHost("/bin/adminaccounts.exe?cmd=login&ui=none&account_name=Abc_9"
                                       "&account_password=pw1234")});
    }

    // A key whose control is hidden or disabled does nothing, and is not typed either.
    void keysOfHiddenOrDisabledControlsDoNothing_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("key");
        QTest::newRow("previous on step 1") << QByteArray() << 1 << int(Qt::Key_B);
        QTest::newRow("disabled step 3") << QByteArray() << 1 << int(Qt::Key_3);
        QTest::newRow("disabled step 5") << QByteArray() << 1 << int(Qt::Key_5);
        QTest::newRow("log in off step 5") << StoredAccountFile() << 4 << int(Qt::Key_L);
        QTest::newRow("next on step 5") << StoredAccountFile() << 5 << int(Qt::Key_N);
    }

    void keysOfHiddenOrDisabledControlsDoNothing() {
        QFETCH(QByteArray, settings);
        QFETCH(int, step);
        QFETCH(int, key);
        WizardFixture wizard;
        if (!settings.isEmpty()) {
            wizard.WriteSettings(settings);
        }
        QVERIFY(ShowActive(wizard));
        // Every page built, as after a run through all of them: a hidden page's controls
        // are there and still take no key.
        wizard.BuildEveryPage();
        const QByteArray button = "but" + QByteArray::number(step);
        wizard.Click(button.constData());
        auto* name = wizard.Find<QLineEdit>("Edit1");
        if (step == 5) {
            name->setFocus();
        }
        const QString nameBefore = name->text();

        PressAlt(wizard, static_cast<Qt::Key>(key));

        QCOMPARE(Step(wizard), step);
        QCOMPARE(wizard.VisiblePage(), step);
        QCOMPARE(wizard.CurrentPictureStep(), step);
        QVERIFY(wizard.OpenedLinks().isEmpty());
        QCOMPARE(name->text(), nameBefore);
    }

    // While the account is being created the keys are dropped with all other input; the
    // key of the next button then creates no second account.
    void keysDuringARunningRequestAreDropped() {
        WizardFixture wizard;
        QVERIFY(ShowActive(wizard));
        PressAlt(wizard, Qt::Key_N);
        PressAlt(wizard, Qt::Key_N);
        QTest::keyClicks(wizard.Find<QLineEdit>("Edit_name"), QStringLiteral("Abc_9"));
        QTest::keyClicks(wizard.Find<QLineEdit>("Edit_pass"), QStringLiteral("pw1234"));
        QTest::keyClicks(wizard.Find<QLineEdit>("edit_email"), QStringLiteral("me@example.org"));
        wizard.Server().enqueue(LoopbackHttpServer::Answer::Ok(
            "<html><!--message--><input type=\"hidden\" name=\"ui\" value=\"U1\"></html>"));
        wizard.Server().enqueue(LoopbackHttpServer::Answer::Ok("<html>ready</html>"));
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (auto* button : wizard.Form().findChildren<ravelkit::PictureButton*>()) {
            spies.push_back(std::make_unique<QSignalSpy>(button, &ravelkit::PictureButton::clicked));
        }
        QVERIFY(!spies.empty());
        wizard.ActWhileRequestHeld([&] {
            for (const Qt::Key key : {Qt::Key_1, Qt::Key_N, Qt::Key_4}) {
                QTest::keyClick(&wizard.Form(), key, Qt::AltModifier);
            }
        });
        BoxAnswerer answerer;

        PressAlt(wizard, Qt::Key_N);

        QVERIFY(wizard.ActedWhileRequestHeld());
        int clicks = 0;
        for (const auto& spy : spies) {
            clicks += static_cast<int>(spy->count());
        }
        QCOMPARE(clicks, 1);  // the Alt+N that started the creation
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("The account was created sucessfully!")});
        QCOMPARE(wizard.Server().requests().size(), 2u);
        QCOMPARE(wizard.VisiblePage(), 4);
    }
};

RAVELKIT_WINDOW_TEST_MAIN(WizardKeysTest)
#include "wizard_keys_test.moc"
