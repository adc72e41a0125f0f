#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "AccountTexts.h"
#include "Endpoints.h"
#include "ServiceAddresses.h"
#include "StoredAccount.h"
#include "WindowTestMain.h"
#include "WizardFixture.h"
#include "widgets/PictureButton.h"
#include "widgets/StepPage.h"

using ravelkit::testing::OnWebHost;
using ravelkit::testing::StoredAccountFile;
using ravelkit::testing::WizardFixture;

namespace {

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

// The window's own controls on every page, without the parts Qt builds inside a control.
QList<QWidget*> FormControls(WizardFixture& wizard) {
    QList<QWidget*> controls;
    for (QWidget* control : wizard.Form().findChildren<QWidget*>()) {
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_"))) {
            controls << control;
        }
    }
    return controls;
}

// The page a control lies on; none for the window's own.
QWidget* PageOf(QWidget* control) {
    for (QWidget* parent = control->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (qobject_cast<ravelkit::StepPage*>(parent) != nullptr) {
            return parent;
        }
    }
    return nullptr;
}

// The label a sighted user reads beside a field: the one whose buddy it is.
QLabel* LabelOf(WizardFixture& wizard, QWidget* field) {
    for (QLabel* label : wizard.Form().findChildren<QLabel*>()) {
        if (label->buddy() == field) {
            return label;
        }
    }
    return nullptr;
}

}  // namespace

class AccessibleControlsTest final : public QObject {
    Q_OBJECT

private slots:
    // What a screen reader gets from every control of the window, on every page: buttons
    // and links read as such, with a name, and take a press while they are enabled; a link
    // reads the text it shows; a picture is a graphic without a press; a label reads its
    // text; a field reads the label that stands beside it; a text box is named after its
    // page, and a page after its step's button.
    void everyControlReadsAsWhatItIs() {
        WizardFixture wizard;
        QVERIFY(wizard.Show());
        wizard.BuildEveryPage();
        QSet<QString> stepNames;
        for (const char* step : {"but1", "but2", "but3", "but4", "but5"}) {
            stepNames << Accessible(wizard, step)->text(QAccessible::Name);
        }
        QCOMPARE(int(QAccessible::queryAccessibleInterface(&wizard.Form())->role()), int(QAccessible::Dialog));
        QMap<QString, int> seen;

        for (QWidget* control : FormControls(wizard)) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            const QString name = accessible->text(QAccessible::Name);
            const int role = accessible->role();
            const QByteArray what = control->objectName().toLatin1() + " reads as \"" + name.toUtf8() + "\"";
            const bool pressable =
                accessible->actionInterface() != nullptr &&
                accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
            QWidget* page = PageOf(control);
            if (auto* picture = qobject_cast<ravelkit::PictureButton*>(control)) {
                switch (picture->purpose()) {
                    case ravelkit::PictureButton::Purpose::Button:
                        ++seen[QStringLiteral("button")];
                        QVERIFY2(role == QAccessible::PushButton, what);
                        QVERIFY2(!name.trimmed().isEmpty(), what);
                        QVERIFY2(pressable == control->isEnabled(), what);  // a locked step button offers none
                        break;
                    case ravelkit::PictureButton::Purpose::Link:
                        ++seen[QStringLiteral("link")];
                        QVERIFY2(role == QAccessible::Link && accessible->state().linked, what);
                        QVERIFY2(!name.trimmed().isEmpty(), what);
                        QVERIFY2(picture->text().isEmpty() || name == picture->text(), what);
                        QVERIFY2(pressable == control->isEnabled(), what);
                        break;
                    case ravelkit::PictureButton::Purpose::Picture:
                        ++seen[QStringLiteral("picture")];
                        QVERIFY2(role == QAccessible::Graphic && !pressable, what);
                        break;
                }
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                ++seen[QStringLiteral("label")];
                QVERIFY2(role == QAccessible::StaticText && name == label->text() && !pressable, what);
            } else if (qobject_cast<QLineEdit*>(control) != nullptr) {
                ++seen[QStringLiteral("field")];
                const QLabel* beside = LabelOf(wizard, control);
                QVERIFY2(beside != nullptr && name == beside->text(), what);
            } else if (qobject_cast<QComboBox*>(control) != nullptr) {
                ++seen[QStringLiteral("list")];
                QVERIFY2(LabelOf(wizard, control) != nullptr, what);  // read through a relation, below
            } else if (qobject_cast<QTextEdit*>(control) != nullptr ||
                       qobject_cast<QPlainTextEdit*>(control) != nullptr) {
                ++seen[QStringLiteral("text box")];
                QVERIFY2(page != nullptr && !name.isEmpty() &&
                             name.startsWith(QAccessible::queryAccessibleInterface(page)->text(QAccessible::Name)),
                         what);
            } else if (qobject_cast<ravelkit::StepPage*>(control) != nullptr) {
                ++seen[QStringLiteral("page")];
                QVERIFY2(role == QAccessible::Pane && stepNames.contains(name), what);
            } else {
                QFAIL(qPrintable(QStringLiteral("%1 is a %2, a kind of control this test does not know")
                                     .arg(control->objectName(), QLatin1String(control->metaObject()->className()))));
            }
        }
        for (const char* kind : {"button", "link", "picture", "label", "field", "list", "text box", "page"}) {
            QVERIFY2(seen.value(QLatin1String(kind)) > 0, kind);
        }
    }

    // A screen reader lists what can be reached by its name: within each page, and among
    // the window's own buttons and links, no two share one.
    void namesAreUniqueWhereTheyAreReadTogether() {
        WizardFixture wizard;
        QVERIFY(wizard.Show());
        wizard.BuildEveryPage();
        QMap<QWidget*, QMap<QString, QString>> namesByPage;  // page (none: the window) -> name -> control

        for (QWidget* control : FormControls(wizard)) {
            if (qobject_cast<QLabel*>(control) != nullptr || qobject_cast<ravelkit::StepPage*>(control) != nullptr) {
                continue;  // a label names its field; a page is read as the part holding the rest
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            if (accessible->role() == QAccessible::Graphic) {
                continue;
            }
            const QString name = accessible->text(QAccessible::Name);
            QMap<QString, QString>& names = namesByPage[PageOf(control)];
            QVERIFY2(!names.contains(name), qPrintable(QStringLiteral("%1 and %2 both read as \"%3\"")
                                                           .arg(names.value(name), control->objectName(), name)));
            names.insert(name, control->objectName());
        }
        QCOMPARE(namesByPage.size(), 6);
    }

    // The names a user finds the way by, as they are read.
    void namesToFindTheWayBy_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("window") << QByteArray("Form1") << QStringLiteral("Ravelkit");
        QTest::newRow("step 1") << QByteArray("but1") << QStringLiteral("introduction");
        QTest::newRow("step 2") << QByteArray("but2") << QStringLiteral("demonstration");
        QTest::newRow("step 3") << QByteArray("but3") << QStringLiteral("create account");
        QTest::newRow("step 4") << QByteArray("but4") << QStringLiteral("test account");
        QTest::newRow("step 5") << QByteArray("but5") << QStringLiteral("manage account");
        QTest::newRow("exit") << QByteArray("but6") << QStringLiteral("exit");
        QTest::newRow("previous") << QByteArray("but7") << QStringLiteral("previous");
        QTest::newRow("next") << QByteArray("but8") << QStringLiteral("next");
        QTest::newRow("log in") << QByteArray("but11") << QStringLiteral("log in");
        QTest::newRow("thumbnail") << QByteArray("imgskeinpostwebsite") << QStringLiteral("Jump to ") + WebAddress();
        QTest::newRow("sample page area")
            << QByteArray("Image3") << QStringLiteral("(Click here to view the sample page)");
    }

    void namesToFindTheWayBy() {
        QFETCH(QByteArray, control);
        QFETCH(QString, name);
        WizardFixture wizard;
        QVERIFY(wizard.Show());

        QAccessibleInterface* accessible = control == "Form1" ? QAccessible::queryAccessibleInterface(&wizard.Form())
                                                              : Accessible(wizard, control.constData());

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
