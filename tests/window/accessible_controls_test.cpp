#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "AccountTexts.h"
#include "Endpoints.h"
#include "PictureButton.h"
#include "ServiceAddresses.h"
#include "StoredAccount.h"
#include "WindowTestMain.h"
#include "WizardFixture.h"

using ravelkit::testing::OnWebHost;
using ravelkit::testing::StoredAccountFile;
using ravelkit::testing::WizardFixture;

namespace {

const QString WebHost = QString::fromUtf8(ravelkit::Endpoints::ServiceWebHost);

QString WebAddress() {
    return QString::fromStdString(ravelkit::ServiceWebAddress());
}

// The control as assistive technology reaches it, on whichever page: the pages a run has
// not entered yet are built first.
QAccessibleInterface* Accessible(WizardFixture& wizard, const char* name) {
    wizard.BuildEveryPage();
    auto* control = wizard.Find<QWidget>(name);
    return control == nullptr ? nullptr : QAccessible::queryAccessibleInterface(control);
}

// Presses the control through its accessible press action, as a screen reader does, and
// waits for the click that follows a moment later. A control that takes no press stays
// up.
void PressAccessibly(WizardFixture& wizard, const char* name) {
    QAccessibleInterface* accessible = Accessible(wizard, name);
    QVERIFY(accessible != nullptr);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions != nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    auto* control = wizard.Find<ravelkit::PictureButton>(name);
    QTRY_VERIFY(!control->isDown());
}

}  // namespace

class AccessibleControlsTest final : public QObject {
    Q_OBJECT

private slots:
    void controlsTellWhatTheyAre_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        const int button = QAccessible::PushButton;
        const int link = QAccessible::Link;
        QTest::newRow("window") << QByteArray("Form1") << int(QAccessible::Dialog) << QStringLiteral("Ravelkit");
        QTest::newRow("step 1") << QByteArray("but1") << button << QStringLiteral("introduction");
        QTest::newRow("step 2") << QByteArray("but2") << button << QStringLiteral("demonstration");
        QTest::newRow("step 3") << QByteArray("but3") << button << QStringLiteral("create account");
        QTest::newRow("step 4") << QByteArray("but4") << button << QStringLiteral("test account");
        QTest::newRow("step 5") << QByteArray("but5") << button << QStringLiteral("manage account");
        QTest::newRow("exit") << QByteArray("but6") << button << QStringLiteral("exit");
        QTest::newRow("previous") << QByteArray("but7") << button << QStringLiteral("previous");
        QTest::newRow("next") << QByteArray("but8") << button << QStringLiteral("next");
        QTest::newRow("log in") << QByteArray("but11") << button << QStringLiteral("log in");
        QTest::newRow("thumbnail") << QByteArray("imgskeinpostwebsite") << link
                                   << QStringLiteral("Jump to ") + WebAddress();
        QTest::newRow("sample page area")
            << QByteArray("Image3") << link << QStringLiteral("(Click here to view the sample page)");
        QTest::newRow("web address") << QByteArray("Label7") << link << WebAddress();
        QTest::newRow("demonstration mail")
            << QByteArray("Label1") << link << QStringLiteral("(Click here to pop up your e-mail client)");
        QTest::newRow("terms") << QByteArray("Label19") << link
                               << QStringLiteral(
                                      "* by creating an account you agree to our terms of use (click here to view "
                                      "online)");
        QTest::newRow("update mail") << QByteArray("Label14") << link
                                     << QString::fromUtf8(ravelkit::Endpoints::UpdateMailbox);
        QTest::newRow("background") << QByteArray("Image1") << int(QAccessible::Graphic) << QString();
        QTest::newRow("picture holder") << QByteArray("i3d") << int(QAccessible::Graphic) << QString();
        QTest::newRow("plain label") << QByteArray("Label6") << int(QAccessible::StaticText) << QStringLiteral("Visit");
        QTest::newRow("subject, hand but no handler") << QByteArray("Label17") << int(QAccessible::StaticText)
                                                      << QStringLiteral("account_name, window_name, password");
        const int panel = QAccessible::Pane;
        QTest::newRow("page 1") << QByteArray("Panel1") << panel << QStringLiteral("introduction");
        QTest::newRow("page 2") << QByteArray("Panel2") << panel << QStringLiteral("demonstration");
        QTest::newRow("page 3") << QByteArray("Panel3") << panel << QStringLiteral("create account");
        QTest::newRow("page 4") << QByteArray("Panel4") << panel << QStringLiteral("test account");
        QTest::newRow("page 5") << QByteArray("Panel5") << panel << QStringLiteral("manage account");
    }

    void controlsTellWhatTheyAre() {
        QFETCH(QByteArray, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        WizardFixture wizard;
        QVERIFY(wizard.Show());

        QAccessibleInterface* accessible = control == "Form1" ? QAccessible::queryAccessibleInterface(&wizard.Form())
                                                              : Accessible(wizard, control.constData());

        QVERIFY(accessible != nullptr);
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // A locked step button offers no press until it opens.
        const bool pressable =
            (role == QAccessible::PushButton || role == QAccessible::Link) && !accessible->state().disabled;
        const QStringList actions =
            accessible->actionInterface() ? accessible->actionInterface()->actionNames() : QStringList();
        QCOMPARE(actions.contains(QAccessibleActionInterface::pressAction()), pressable);
    }

    // The text boxes are named after their page's heading, the fields after their labels.
    void textBoxesAndFieldsHaveNames_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("Memo1") << QByteArray("Memo1") << QStringLiteral("introduction");
        QTest::newRow("Memo2") << QByteArray("Memo2") << QStringLiteral("demonstration: send an e-mail");
        QTest::newRow("Memo3") << QByteArray("Memo3") << QStringLiteral("demonstration: view the result");
        QTest::newRow("Memo4") << QByteArray("Memo4") << QStringLiteral("demonstration: done");
        QTest::newRow("RichEdit1") << QByteArray("RichEdit1") << QStringLiteral("create account");
        QTest::newRow("RichEdit2") << QByteArray("RichEdit2") << QStringLiteral("manage account");
        QTest::newRow("RichEdit3") << QByteArray("RichEdit3") << QStringLiteral("test account");
        QTest::newRow("RichEdit4") << QByteArray("RichEdit4") << QStringLiteral("test account: send content");
        QTest::newRow("RichEdit5") << QByteArray("RichEdit5") << QStringLiteral("test account: check the result");
        QTest::newRow("Edit_name") << QByteArray("Edit_name") << QStringLiteral("account name:");
        QTest::newRow("Edit_pass") << QByteArray("Edit_pass") << QStringLiteral("password:");
        QTest::newRow("edit_email") << QByteArray("edit_email") << QStringLiteral("e-mail address:");
        QTest::newRow("Edit3") << QByteArray("Edit3") << QStringLiteral("html code");
        QTest::newRow("Edit1") << QByteArray("Edit1") << QStringLiteral("account name:");
        QTest::newRow("Edit2") << QByteArray("Edit2") << QStringLiteral("password:");
    }

    void textBoxesAndFieldsHaveNames() {
        QFETCH(QByteArray, control);
        QFETCH(QString, name);
        WizardFixture wizard;

        QAccessibleInterface* accessible = Accessible(wizard, control.constData());

        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    // On Linux a drop-down list is named by its selection and labelled through a relation.
    void typeListIsLabelledByItsLabel() {
        WizardFixture wizard;

        const auto labels = Accessible(wizard, "Combo_type")->relations(QAccessible::Label);

        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->object(), wizard.Find<QObject>("Label12"));
        QCOMPARE(labels.front().first->text(QAccessible::Name), QStringLiteral("account type:"));
    }

    void stateFollowsTheControl() {
        WizardFixture wizard;
        QVERIFY(wizard.Show());

        QVERIFY(!Accessible(wizard, "but2")->state().disabled);
        QVERIFY(Accessible(wizard, "but3")->state().disabled);  // a first run has not reached step 2
        QVERIFY(!Accessible(wizard, "but8")->state().invisible);
        QVERIFY(Accessible(wizard, "but7")->state().invisible);  // no previous on step 1
        QVERIFY(Accessible(wizard, "i1u")->state().invisible);
        QVERIFY(Accessible(wizard, "Label7")->state().linked);

        wizard.Click("but8");
        QVERIFY(!Accessible(wizard, "but3")->state().disabled);
        QVERIFY(!Accessible(wizard, "but7")->state().invisible);
    }

    // The press runs the control's handler once, as one click does.
    void pressRunsTheHandlerOnce_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("next") << QByteArray("but8") << 2 << QStringList();
        QTest::newRow("step 2") << QByteArray("but2") << 2 << QStringList();
        QTest::newRow("thumbnail") << QByteArray("imgskeinpostwebsite") << 1 << QStringList{OnWebHost("/")};
        QTest::newRow("web address") << QByteArray("Label7") << 1 << QStringList{OnWebHost("/index.html")};
    }

    void pressRunsTheHandlerOnce() {
        QFETCH(QByteArray, control);
        QFETCH(int, page);
        QFETCH(QStringList, links);
        WizardFixture wizard;
        QVERIFY(wizard.Show());

        PressAccessibly(wizard, control.constData());

        QCOMPARE(wizard.VisiblePage(), page);
        QCOMPARE(wizard.CurrentPictureStep(), page);
        QCOMPARE(wizard.OpenedLinks(), links);
    }

    void pressOnTheLinksOfLaterPages() {
        WizardFixture wizard;
        wizard.WriteSettings(StoredAccountFile());
        QVERIFY(wizard.Show());

        wizard.Click("but2");
        PressAccessibly(wizard, "Image3");
        PressAccessibly(wizard, "Label1");
        wizard.Click("but5");
        PressAccessibly(wizard, "but11");

        QCOMPARE(wizard.OpenedLinks().size(), 3);
        QCOMPARE(wizard.OpenedLinks()[0], OnWebHost(std::string("/") + ravelkit::Endpoints::DemoWindow + ".html"));
        QVERIFY(wizard.OpenedLinks()[1].startsWith(QStringLiteral("mailto:")));
        QCOMPARE(wizard.OpenedLinks()[2], OnWebHost("/bin/adminaccounts.exe?cmd=login&ui=none&account_name=Abc_9"
                                                    "&account_password=pw1234"));
    }

    // A press on a control that a mouse could not click does nothing: a disabled step
    // button, the previous button hidden on step 1 (it would ask for step 0), the log-in
    // picture of a page not on show.
    void pressOnAHiddenOrDisabledControlDoesNothing_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("disabled step button") << QByteArray("but3") << QByteArray();
        QTest::newRow("hidden previous") << QByteArray("but7") << QByteArray();
        QTest::newRow("hidden log in") << QByteArray("but11") << StoredAccountFile();
        QTest::newRow("link of a hidden page") << QByteArray("Label14") << StoredAccountFile();
    }

    void pressOnAHiddenOrDisabledControlDoesNothing() {
        QFETCH(QByteArray, control);
        QFETCH(QByteArray, settings);
        WizardFixture wizard;
        if (!settings.isEmpty()) {
            wizard.WriteSettings(settings);
        }
        QVERIFY(wizard.Show());

        PressAccessibly(wizard, control.constData());

        QCOMPARE(wizard.Form().Wizard().Steps().CurrentStep(), 1);
        QCOMPARE(wizard.VisiblePage(), 1);
        QCOMPARE(wizard.CurrentPictureStep(), 1);
        QVERIFY(wizard.OpenedLinks().isEmpty());
    }

    // While the account is being created the window takes no presses, as it takes no
    // clicks; afterwards it does again.
    void pressDuringARunningRequestIsDropped() {
        WizardFixture wizard;
        QVERIFY(wizard.Show());
        wizard.Click("but8");
        wizard.Click("but8");
        QTest::keyClicks(wizard.Find<QLineEdit>("Edit_name"), QStringLiteral("Abc_9"));
        QTest::keyClicks(wizard.Find<QLineEdit>("Edit_pass"), QStringLiteral("pw1234"));
        QTest::keyClicks(wizard.Find<QLineEdit>("edit_email"), QStringLiteral("me@example.org"));
        wizard.Server().enqueue(ravelkit::testing::LoopbackHttpServer::Answer::Ok(
            "<html><!--message--><input type=\"hidden\" name=\"ui\" value=\"U1\"></html>"));
        wizard.Server().enqueue(ravelkit::testing::LoopbackHttpServer::Answer::Ok("<html>ready</html>"));
        wizard.ActWhileRequestHeld([&] {
            PressAccessibly(wizard, "imgskeinpostwebsite");
            PressAccessibly(wizard, "Label19");
        });
        // The success box: a press while it is open is dropped too.
        QTimer answerBox;
        QObject::connect(&answerBox, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                PressAccessibly(wizard, "Label19");
                box->close();
            }
        });
        answerBox.start(5);

        wizard.Click("but8");

        QVERIFY(wizard.ActedWhileRequestHeld());
        QVERIFY(wizard.OpenedLinks().isEmpty());
        QCOMPARE(wizard.VisiblePage(), 4);
        PressAccessibly(wizard, "imgskeinpostwebsite");
        QCOMPARE(wizard.OpenedLinks(), QStringList{OnWebHost("/")});
    }

    // A message box keeps the window waiting: a press on its controls does nothing then,
    // as a click cannot reach them. Here the box of an exit whose save fails.
    void pressWhileAMessageBoxIsOpenDoesNothing() {
        WizardFixture wizard(WizardFixture::SettingsFolder::NotMade);
        QVERIFY(wizard.Show());
        int pageWhileBoxOpen = -1;
        QTimer answerBox;
        QObject::connect(&answerBox, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget(); box != nullptr && pageWhileBoxOpen < 0) {
                PressAccessibly(wizard, "but1");
                PressAccessibly(wizard, "imgskeinpostwebsite");
                pageWhileBoxOpen = wizard.VisiblePage();
                box->close();
            }
        });
        answerBox.start(5);

        wizard.Click("but6");

        QCOMPARE(pageWhileBoxOpen, 0);  // the exit step shows no page
        QCOMPARE(wizard.Form().Wizard().Steps().CurrentStep(), 6);
        QVERIFY(wizard.OpenedLinks().isEmpty());
        PressAccessibly(wizard, "but1");  // afterwards it does
        QCOMPARE(wizard.VisiblePage(), 1);
    }

    void pressActionNamesItsKey_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("key");
        QTest::newRow("next") << QByteArray("but8") << QStringLiteral("Alt+N");
        QTest::newRow("previous") << QByteArray("but7") << QStringLiteral("Alt+B");
        QTest::newRow("step 4") << QByteArray("but4") << QStringLiteral("Alt+4");
        QTest::newRow("exit") << QByteArray("but6") << QStringLiteral("Alt+6");
        QTest::newRow("log in") << QByteArray("but11") << QStringLiteral("Alt+L");
        QTest::newRow("thumbnail, no key") << QByteArray("imgskeinpostwebsite") << QString();
    }

    void pressActionNamesItsKey() {
        QFETCH(QByteArray, control);
        QFETCH(QString, key);
        WizardFixture wizard;

        const QStringList keys = Accessible(wizard, control.constData())
                                     ->actionInterface()
                                     ->keyBindingsForAction(QAccessibleActionInterface::pressAction());

        QCOMPARE(keys, key.isEmpty() ? QStringList() : QStringList{key});
    }
};

RAVELKIT_WINDOW_TEST_MAIN(AccessibleControlsTest)
#include "accessible_controls_test.moc"
