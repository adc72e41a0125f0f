#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BoxAnswerer.h"
#include "Endpoints.h"
#include "StoredAccount.h"
#include "TlsLoopbackServer.h"
#include "WindowTestMain.h"
#include "WizardFixture.h"
#include "widgets/PictureButton.h"
#include "widgets/TypingLimitedEdit.h"

using ravelkit::CurlTransport;
using ravelkit::PictureButton;
using ravelkit::testing::BoxAnswerer;
using ravelkit::testing::LoopbackHttpServer;
using ravelkit::testing::StoredAccountFile;
using ravelkit::testing::TlsLoopbackServer;
using ravelkit::testing::WizardFixture;

namespace {

const std::string WebHost = ravelkit::Endpoints::ServiceWebHost;

// The service's answer to the first request: the message marker and the hidden ui field.
LoopbackHttpServer::Answer SignupOpened() {
    return LoopbackHttpServer::Answer::Ok(
        "<html><!--message--><form><input type=\"hidden\" name=\"ui\" value=\"U123\"></form></html>");
}

LoopbackHttpServer::Answer SignupClosed() {
    return LoopbackHttpServer::Answer::Ok("<html>Your window is ready.</html>");
}

bool Enabled(WizardFixture& wizard, const char* name) {
    return wizard.Find<QWidget>(name)->isEnabled();
}

bool Visible(WizardFixture& wizard, const char* name) {
    return wizard.Find<QWidget>(name)->isVisible();
}

// Types the text key by key, letters beyond ASCII (of the Latin-1 range) included, as a
// keyboard that has them sends them.
void TypeText(QWidget* field, const QString& text) {
    for (const QChar character : text) {
        const auto key = static_cast<Qt::Key>(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, field, key, QString(character), Qt::NoModifier);
    }
}

void TypeAccount(WizardFixture& wizard, const QString& name, const QString& password, const QString& email,
                 int typeDowns) {
    TypeText(wizard.Find<QLineEdit>("Edit_name"), name);
    TypeText(wizard.Find<QLineEdit>("Edit_pass"), password);
    TypeText(wizard.Find<QLineEdit>("edit_email"), email);
    for (int i = 0; i < typeDowns; ++i) {
        QTest::keyClick(wizard.Find<QComboBox>("Combo_type"), Qt::Key_Down);
    }
}

// Shows the window of a first run and walks to the create-account page.
bool OpenCreateAccountPage(WizardFixture& wizard) {
    if (!wizard.Show()) {
        return false;
    }
    wizard.Click("but8");
    wizard.Click("but8");
    return wizard.VisiblePage() == 3;
}

// One click of a run through the steps and what the window shows afterwards. The button
// "type" stands for typing an account into the create-account page on show.
struct StepClick {
    QByteArray button;
    int step;            // the step whose page and current picture are on show
    QList<int> open;     // the step buttons that take a click
    qsizetype requests;  // sent to the service since the start
};
using StepClicks = QList<StepClick>;

QList<int> OpenStepButtons(WizardFixture& wizard) {
    QList<int> open;
    for (int step = 1; step <= 6; ++step) {
        if (Enabled(wizard, ("but" + QByteArray::number(step)).constData())) {
            open << step;
        }
    }
    return open;
}

// The widget that holds the focus after Tab has been pressed in `from`.
QWidget* AfterTab(QWidget* from) {
    from->setFocus(Qt::TabFocusReason);
    QTest::keyClick(from, Qt::Key_Tab);
    return QApplication::focusWidget();
}

}  // namespace

Q_DECLARE_METATYPE(StepClick)

class WizardFlowTest final : public QObject {
    Q_OBJECT

private slots:
    void stepsOpenOneAfterTheOther() {
        WizardFixture wizard;
        QVERIFY(wizard.Show());

        QCOMPARE(wizard.VisiblePage(), 1);
        QVERIFY(Enabled(wizard, "but2"));
        QVERIFY(!Enabled(wizard, "but3"));
        QVERIFY(!Visible(wizard, "but7"));
        QVERIFY(Visible(wizard, "but8"));

        wizard.Click("but8");
        QCOMPARE(wizard.VisiblePage(), 2);
        QCOMPARE(wizard.CurrentPictureStep(), 2);
        QVERIFY(Enabled(wizard, "but3"));
        QVERIFY(!Enabled(wizard, "but4"));
        QVERIFY(Visible(wizard, "but7"));

        wizard.Click("but7");
        QCOMPARE(wizard.VisiblePage(), 1);

        wizard.Click("but3");
        QCOMPARE(wizard.VisiblePage(), 3);
        QVERIFY(Enabled(wizard, "but4"));
        QVERIFY(!Enabled(wizard, "but5"));
        QCOMPARE(wizard.Find<QLineEdit>("Edit_pass")->echoMode(), QLineEdit::Normal);

        wizard.Click("but5");  // enabled by nothing yet: a disabled button takes no click
        QCOMPARE(wizard.VisiblePage(), 3);

        for (const char* holder :
             {"i1u", "i2u", "i3u", "i4u", "i5u", "i6u", "i1d", "i2d", "i3d", "i4d", "i5d", "i6d"}) {
            QVERIFY2(!Visible(wizard, holder), holder);
        }
    }

    // Which step buttons take a click and where each click leads, as the user clicks
    // them: without a settings file the step buttons open as the steps are first entered;
    // with one they are all open, and the steps after the create-account page need an
    // account, created on leaving that page.
    void stepButtonsOpenAsTheStepsAreEntered_data() {
        QTest::addColumn<QByteArray>("settings");  // none when empty
        QTest::addColumn<StepClicks>("clicks");
        const QList<int> all{1, 2, 3, 4, 5, 6};
        QTest::newRow("no file") << QByteArray()
                                 << StepClicks{{"but3", 1, {1, 2, 6}, 0},
                                               {"but2", 2, {1, 2, 3, 6}, 0},
                                               {"but8", 3, {1, 2, 3, 4, 6}, 0},
                                               {"but5", 3, {1, 2, 3, 4, 6}, 0},
                                               {"type", 3, {1, 2, 3, 4, 6}, 0},
                                               {"but4", 4, all, 2},
                                               {"but5", 5, all, 2},
                                               {"but7", 4, all, 2},
                                               {"but3", 3, all, 2},
                                               {"but8", 4, all, 2}};
        QTest::newRow("file without an account")
            << StoredAccountFile("0") << StepClicks{{"but4", 1, all, 0}, {"but5", 1, all, 0}, {"but2", 2, all, 0},
                                                    {"but4", 2, all, 0}, {"but3", 3, all, 0}, {"but5", 3, all, 0},
                                                    {"type", 3, all, 0}, {"but4", 4, all, 2}, {"but5", 5, all, 2}};
        QTest::newRow("file with an account") << StoredAccountFile()
                                              << StepClicks{{"but4", 4, all, 0},
                                                            {"but5", 5, all, 0},
                                                            {"but3", 3, all, 0},
                                                            {"but4", 4, all, 0},
                                                            {"but8", 5, all, 0}};
    }

    void stepButtonsOpenAsTheStepsAreEntered() {
        QFETCH(QByteArray, settings);
        QFETCH(StepClicks, clicks);
        WizardFixture wizard;
        if (!settings.isEmpty()) {
            wizard.WriteSettings(settings);
        }
        wizard.Server().enqueue(SignupOpened());
        wizard.Server().enqueue(SignupClosed());
        BoxAnswerer answerer;
        QVERIFY(wizard.Show());
        QCOMPARE(wizard.VisiblePage(), 1);

        for (const StepClick& click : clicks) {
            if (click.button == "type") {
                TypeAccount(wizard, QStringLiteral("Abc_9"), QStringLiteral("pw1234"), QStringLiteral("me@example.org"),
                            2);
            } else {
                wizard.Click(click.button.constData());
            }
            const QByteArray where = "after " + click.button + " to step " + QByteArray::number(click.step);
            QVERIFY2(wizard.CurrentPictureStep() == click.step, where.constData());
            QVERIFY2(wizard.VisiblePage() == click.step, where.constData());
            QVERIFY2(OpenStepButtons(wizard) == click.open, where.constData());
            QVERIFY2(qsizetype(wizard.Server().requests().size()) == click.requests, where.constData());
        }
    }

    void mainRoadCreatesTheAccountAndShowsSnippetAndSubject() {
        WizardFixture wizard;
        QVERIFY(OpenCreateAccountPage(wizard));
        TypeAccount(wizard, QStringLiteral("Abc_9"), QStringLiteral("pw1234"), QStringLiteral("me@example.org"), 2);
        wizard.Server().enqueue(SignupOpened());
        wizard.Server().enqueue(SignupClosed());
        int pageWhileBoxOpen = 0;
        bool createdWhileBoxOpen = false;
        QByteArray fileWhileBoxOpen;
        BoxAnswerer answerer([&](const BoxAnswerer::Box&) {
            pageWhileBoxOpen = wizard.VisiblePage();
            createdWhileBoxOpen = wizard.Form().Wizard().Settings().AccountCreated;
            fileWhileBoxOpen = wizard.SettingsExist() ? wizard.ReadSettings() : QByteArray();
        });

        wizard.Click("but8");

        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("The account was created sucessfully!")});
        QCOMPARE(answerer.boxes().front().title, QStringLiteral("Ravelkit"));
        QCOMPARE(answerer.boxes().front().icon, QMessageBox::NoIcon);
        QCOMPARE(answerer.boxes().front().owner, &wizard.Form());
        QCOMPARE(pageWhileBoxOpen, 3);  // the flow waited for the box
        // Recorded and written before the box opened: nothing is lost if the program ends then.
        QVERIFY(createdWhileBoxOpen);
        QCOMPARE(fileWhileBoxOpen, StoredAccountFile());

        const auto requests = wizard.Server().requests();
        QCOMPARE(requests.size(), 2u);
        QVERIFY(requests[0].rfind("GET /bin/adminaccounts.exe?cmd=new_account&account_creator=ravelkit&", 0) == 0);
        QVERIFY(requests[0].find("&account_type=business_m&account_name=Abc_9&account_password=pw1234&") !=
                std::string::npos);
        QVERIFY(requests[1].rfind("GET /bin/adminaccounts.exe?cmd=signup_close&account_name=Abc_9&ui=U123&", 0) == 0);

        QCOMPARE(wizard.VisiblePage(), 4);
        QCOMPARE(wizard.CurrentPictureStep(), 4);
        QCOMPARE(wizard.Find<QLabel>("Label17")->text(), QStringLiteral("Abc_9, window1, pw1234"));
        QCOMPARE(wizard.Find<QLineEdit>("Edit3")->text(),
                 QString::fromStdString(std::string("<script src=\"") + ravelkit::Endpoints::ServiceContentHost +
                                        "/A/b/Abc_9/window1/window1.js\"></script>"));
        QVERIFY(Enabled(wizard, "but5"));
        QVERIFY(Enabled(wizard, "but8"));
        QCOMPARE(wizard.Form().cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(wizard.ReadSettings(), StoredAccountFile());

        wizard.Click("but8");
        QCOMPARE(wizard.VisiblePage(), 5);
        QCOMPARE(wizard.Find<QLineEdit>("Edit1")->text(), QStringLiteral("Abc_9"));
        QCOMPARE(wizard.Find<QLineEdit>("Edit2")->displayText(), QStringLiteral("******"));

        QTimer::singleShot(0, [&] { wizard.Click("but6"); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(wizard.ReadSettings(), StoredAccountFile());
    }

    // The account exists on the service whatever happens to the file: the failing write
    // shows the error box after the success box, step 4 opens, and the exit writes it.
    void createdAccountWhoseWriteFailsIsShownAndWrittenOnExit() {
        WizardFixture wizard(WizardFixture::SettingsFolder::NotMade);
        QVERIFY(OpenCreateAccountPage(wizard));
        TypeAccount(wizard, QStringLiteral("Abc_9"), QStringLiteral("pw1234"), QStringLiteral("me@example.org"), 2);
        wizard.Server().enqueue(SignupOpened());
        wizard.Server().enqueue(SignupClosed());
        QList<int> pagesWhileBoxesOpen;
        BoxAnswerer answerer([&](const BoxAnswerer::Box&) { pagesWhileBoxesOpen << wizard.VisiblePage(); });

        wizard.Click("but8");

        QCOMPARE(pagesWhileBoxesOpen, (QList<int>{3, 3}));  // step 4 opens once both boxes are closed
        QCOMPARE(answerer.texts(),
                 (QStringList{QStringLiteral("The account was created sucessfully!"),
                              QStringLiteral("Cannot create file ") + wizard.SettingsPath() + QLatin1Char('.')}));
        QCOMPARE(answerer.boxes().at(1).icon, QMessageBox::Critical);
        QCOMPARE(answerer.boxes().at(1).title, QStringLiteral("Ravelkit"));
        QCOMPARE(wizard.VisiblePage(), 4);
        QCOMPARE(wizard.Find<QLabel>("Label17")->text(), QStringLiteral("Abc_9, window1, pw1234"));

        // While the account is on no disk, closing the window shows the error and is refused.
        QVERIFY(!wizard.Form().close());
        QCOMPARE(answerer.texts().size(), 3);
        QCOMPARE(answerer.texts().back(),
                 QStringLiteral("Cannot create file ") + wizard.SettingsPath() + QLatin1Char('.'));
        QVERIFY(wizard.Form().isVisible());

        QVERIFY(std::filesystem::create_directory(wizard.SettingsFolderPath()));
        QTimer::singleShot(0, [&] { wizard.Click("but6"); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(wizard.ReadSettings(), StoredAccountFile());
    }

    // A save that fails on the way out is shown in the error box; the program ends all the
    // same unless an account created in this run would be lost with it. The file cannot
    // be made: a folder stands at its place.
    void exitWithAFailingSaveEndsUnlessANewAccountWouldBeLost_data() {
        QTest::addColumn<QByteArray>("settings");  // none when empty
        QTest::addColumn<bool>("createAccount");
        QTest::addColumn<bool>("writableWhenCreated");
        QTest::addColumn<bool>("ends");
        QTest::newRow("stored account already on disk") << StoredAccountFile() << false << true << true;
        QTest::newRow("new account written when created") << QByteArray() << true << true << true;
        QTest::newRow("new account on no disk") << QByteArray() << true << false << false;
    }

    void exitWithAFailingSaveEndsUnlessANewAccountWouldBeLost() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, createAccount);
        QFETCH(bool, writableWhenCreated);
        QFETCH(bool, ends);
        WizardFixture wizard;
        const std::filesystem::path file = wizard.SettingsFolderPath() / "ravelkit.ini";
        const auto blockTheFile = [&] {
            std::filesystem::remove(file);
            std::filesystem::create_directory(file);
        };
        if (!settings.isEmpty()) {
            wizard.WriteSettings(settings);
        }
        BoxAnswerer answerer;
        if (createAccount) {
            QVERIFY(OpenCreateAccountPage(wizard));
            TypeAccount(wizard, QStringLiteral("Abc_9"), QStringLiteral("pw1234"), QStringLiteral("me@example.org"), 2);
            wizard.Server().enqueue(SignupOpened());
            wizard.Server().enqueue(SignupClosed());
            if (!writableWhenCreated) {
                blockTheFile();
            }
            wizard.Click("but8");
            QCOMPARE(wizard.VisiblePage(), 4);
        } else {
            QVERIFY(wizard.Show());
        }
        blockTheFile();
        const qsizetype boxesBefore = answerer.texts().size();
        const QString error = QStringLiteral("Cannot create file ") + wizard.SettingsPath() + QLatin1Char('.');
        // Reached only if the exit step did not end the program; gone with the test.
        QTimer notEnded;
        notEnded.setSingleShot(true);
        QObject::connect(&notEnded, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        const auto exitStep = [&] {
            wizard.Click("but6");
            notEnded.start(0);
        };

        QTimer::singleShot(0, exitStep);
        const int status = QCoreApplication::exec();
        notEnded.stop();
        QCOMPARE(status, ends ? 0 : 7);

        QCOMPARE(answerer.texts().mid(boxesBefore), QStringList{error});
        if (!ends) {
            // Once the file can be written, the exit writes the account and ends.
            std::filesystem::remove(file);
            wizard.Click("but1");
            QTimer::singleShot(0, exitStep);
            QCOMPARE(QCoreApplication::exec(), 0);
            QCOMPARE(wizard.ReadSettings(), StoredAccountFile());
        }
    }

    // Typed into the real fields, as a user of any language types them: the rules count
    // characters, not the bytes of their UTF-8 form.
    void invalidEntriesAreToldAndTheStepStays_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("field");
        const QString tooShort = QStringLiteral("The account name has to be longer than 3 characters.");
        const QString invalidEmail = QStringLiteral("Please fill in a valid e-mail address.");
        QTest::newRow("name of three letters")
            << QStringLiteral("abc") << QStringLiteral("me@example.org") << tooShort << QByteArray("Edit_name");
        QTest::newRow("name of three letters, one accented")
            << QStringLiteral("äbc") << QStringLiteral("me@example.org") << tooShort << QByteArray("Edit_name");
        QTest::newRow("e-mail of five characters, one accented")
            << QStringLiteral("Abc_9") << QStringLiteral("é@b.c") << invalidEmail << QByteArray("edit_email");
        QTest::newRow("name with a blank")
            << QStringLiteral("Abc 9") << QStringLiteral("me@example.org")
            << QStringLiteral(
                   "There are illegal characters in your account name or password. The account name and "
                   "password should be composed of the characters a-z, A-Z, 0-9 and _")
            << QByteArray("Edit_name");
    }

    // The box names the rule, and the focus then is on the field to correct, not on the
    // one used last (here the account type, as after Tab through the page).
    void invalidEntriesAreToldAndTheStepStays() {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, message);
        QFETCH(QByteArray, field);
        WizardFixture wizard;
        QVERIFY(OpenCreateAccountPage(wizard));
        TypeAccount(wizard, name, QStringLiteral("pw1234"), email, 0);
        wizard.Find<QWidget>("Combo_type")->setFocus(Qt::TabFocusReason);
        BoxAnswerer answerer;

        wizard.Click("but8");

        QCOMPARE(answerer.texts(), QStringList{message});
        QCOMPARE(wizard.VisiblePage(), 3);
        QVERIFY(wizard.Server().requests().empty());
        QCOMPARE(wizard.Find<QLineEdit>("Edit_name")->text(), name);
        QVERIFY(Enabled(wizard, "but8"));
        // Once what the box and the busy time left pending has run.
        QCoreApplication::processEvents();
        QCOMPARE(wizard.Form().focusWidget(), wizard.Find<QWidget>(field.constData()));
    }

    // A service that takes the connection and never answers is told as such once the
    // request's time limit (here a short one) has run out, not as an unreachable service.
    void serviceThatNeverAnswersIsToldAsATimeOut() {
        CurlTransport::Limits impatient;
        impatient.whole = std::chrono::milliseconds(300);
        WizardFixture wizard(WizardFixture::SettingsFolder::Made, impatient);
        QVERIFY(OpenCreateAccountPage(wizard));
        TypeAccount(wizard, QStringLiteral("Abc_9"), QStringLiteral("pw1234"), QStringLiteral("me@example.org"), 2);
        LoopbackHttpServer::Answer never = SignupOpened();
        never.delay = std::chrono::seconds(60);  // cut short as the server stops
        wizard.Server().enqueue(never);
        BoxAnswerer answerer;

        wizard.Click("but8");

        QCOMPARE(answerer.texts(),
                 QStringList{QStringLiteral(
                     "The Skeinpost service did not answer in time. Please try again in a few minutes.")});
        QCOMPARE(wizard.Server().requests().size(), 1u);
        QCOMPARE(wizard.VisiblePage(), 3);
        QVERIFY(!wizard.Form().Wizard().Settings().AccountCreated);
    }

    // A server whose certificate nobody trusts (as a hotel's or a cafe's network shows its
    // sign-in page in place of the service) is told as such, and no request leaves.
    void untrustedCertificateIsToldAsSuch() {
        TlsLoopbackServer untrusted;
        WizardFixture wizard(WizardFixture::SettingsFolder::Made, {}, untrusted.baseUrl());
        QVERIFY(OpenCreateAccountPage(wizard));
        TypeAccount(wizard, QStringLiteral("Abc_9"), QStringLiteral("pw1234"), QStringLiteral("me@example.org"), 2);
        BoxAnswerer answerer;

        wizard.Click("but8");

        QCOMPARE(answerer.texts(),
                 QStringList{QStringLiteral(
                     "Could not connect securely to the Skeinpost service: its certificate was refused. If you are "
                     "on the network of a hotel or a cafe, sign in to it in your web browser first, then try again.")});
        QCOMPARE(untrusted.handshakes(), 1);
        QCOMPARE(untrusted.requestBytes(), 0);
        QCOMPARE(wizard.VisiblePage(), 3);
    }

    // Both requests of a sign-up go over one connection where the service keeps it open,
    // each from its own worker thread, and over two where it closes it; the service gets
    // the same request lines either way.
    void signUpSharesOneConnectionWhereTheServiceKeepsIt_data() {
        QTest::addColumn<bool>("keepOpen");
        QTest::addColumn<int>("connections");
        QTest::newRow("service keeps its connections") << true << 1;
        QTest::newRow("service closes each connection") << false << 2;
    }

    void signUpSharesOneConnectionWhereTheServiceKeepsIt() {
        QFETCH(bool, keepOpen);
        QFETCH(int, connections);
        WizardFixture wizard;
        QVERIFY(OpenCreateAccountPage(wizard));
        TypeAccount(wizard, QStringLiteral("Abc_9"), QStringLiteral("pw1234"), QStringLiteral("me@example.org"), 2);
        LoopbackHttpServer::Answer opened = SignupOpened();
        LoopbackHttpServer::Answer closed = SignupClosed();
        opened.keepOpen = keepOpen;
        closed.keepOpen = keepOpen;
        wizard.Server().enqueue(opened);
        wizard.Server().enqueue(closed);
        BoxAnswerer answerer;

        wizard.Click("but8");

        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("The account was created sucessfully!")});
        const auto requests = wizard.Server().requests();
        QCOMPARE(requests.size(), 2u);
        QVERIFY(requests[0].rfind("GET /bin/adminaccounts.exe?cmd=new_account&", 0) == 0);
        QVERIFY(requests[1].rfind("GET /bin/adminaccounts.exe?cmd=signup_close&", 0) == 0);
        for (const std::string& head : requests) {
            const std::string lines = head.substr(head.find("\r\n"));
            QCOMPARE(lines,
                     "\r\nHost: " + wizard.Server().baseUrl().substr(7) +
                         "\r\nAccept: text/html, */*\r\nUser-Agent: Ravelkit\r\nContent-Type: text/html\r\n\r\n");
        }
        QCOMPARE(wizard.Server().connections(), connections);
    }

    // An address with letters beyond ASCII is valid; it reaches the service as UTF-8,
    // percent-encoded, and is recorded as typed.
    void accentedEmailReachesTheServiceAsUtf8() {
        WizardFixture wizard;
        QVERIFY(OpenCreateAccountPage(wizard));
        TypeAccount(wizard, QStringLiteral("Abc_9"), QStringLiteral("pw1234"), QStringLiteral("jösé@b.cd"), 0);
        wizard.Server().enqueue(SignupOpened());
        wizard.Server().enqueue(SignupClosed());
        BoxAnswerer answerer;

        wizard.Click("but8");

        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("The account was created sucessfully!")});
        const auto requests = wizard.Server().requests();
        QCOMPARE(requests.size(), 2u);
        QVERIFY(requests[0].find("&account_email_address=j%C3%B6s%C3%A9@b.cd HTTP/1.1\r\n") != std::string::npos);
        QCOMPARE(wizard.Form().Wizard().Settings().EmailAddress, std::string("j\xC3\xB6s\xC3\xA9@b.cd"));
    }

    // While the request runs, the window drops keys, clicks and the close; the request
    // goes on and its outcome arrives as usual.
    void inputDuringARunningRequestIsIgnored() {
        WizardFixture wizard;
        QVERIFY(OpenCreateAccountPage(wizard));
        TypeAccount(wizard, QStringLiteral("Abc_9"), QStringLiteral("pw1234"), QStringLiteral("me@example.org"), 0);
        wizard.Server().enqueue(SignupOpened());
        wizard.Server().enqueue(SignupClosed());
        bool closedWhileBusy = true;
        bool savedWhileBusy = true;
        // The pointer over the window, the next button, a step button and a text field.
        const std::array<QWidget*, 4> places{&wizard.Form(), wizard.Find<QWidget>("but8"), wizard.Find<QWidget>("but1"),
                                             wizard.Find<QLineEdit>("edit_email")};
        std::vector<Qt::CursorShape> pointersWhileBusy;
        QWidget* page = wizard.Find<QWidget>("Panel3");
        if (QWidget* focus = wizard.Form().focusWidget()) {
            focus->clearFocus();  // no caret: a blocked window has none
        }
        const QImage lookBefore = page->grab().toImage();
        QImage lookWhileBusy;
        wizard.ActWhileRequestHeld([&] {
            lookWhileBusy = page->grab().toImage();
            for (QWidget* place : places) {
                pointersWhileBusy.push_back(place->cursor().shape());
            }
            QTest::keyClicks(wizard.Find<QLineEdit>("edit_email"), QStringLiteral("xyz"));
            wizard.Click("imgskeinpostwebsite");
            wizard.Click("but1");
            closedWhileBusy = wizard.Form().close();
            savedWhileBusy = wizard.SettingsExist();
        });
        BoxAnswerer answerer;

        wizard.Click("but8");

        QVERIFY(wizard.ActedWhileRequestHeld());
        QCOMPARE(lookWhileBusy, lookBefore);
        QCOMPARE(pointersWhileBusy, std::vector<Qt::CursorShape>(places.size(), Qt::WaitCursor));
        QCOMPARE(wizard.Find<QLineEdit>("edit_email")->text(), QStringLiteral("me@example.org"));
        QVERIFY(wizard.OpenedLinks().isEmpty());
        QVERIFY(!closedWhileBusy);
        QVERIFY(!savedWhileBusy);
        QVERIFY(wizard.Form().isVisible());
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("The account was created sucessfully!")});
        QCOMPARE(wizard.Server().requests().size(), 2u);
        QCOMPARE(wizard.VisiblePage(), 4);

        // The window's pointers are back: the default, the hand over the buttons, the I-beam
        // over the field.
        std::vector<Qt::CursorShape> pointersAfter;
        for (QWidget* place : places) {
            pointersAfter.push_back(place->cursor().shape());
        }
        QCOMPARE(pointersAfter, (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::PointingHandCursor,
                                                              Qt::PointingHandCursor, Qt::IBeamCursor}));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QTest::keyClicks(wizard.Find<QLineEdit>("Edit3"), QStringLiteral("x"));  // input works again
        wizard.Click("imgskeinpostwebsite");
        QCOMPARE(wizard.OpenedLinks().size(), 1);
    }

    void storedAccountLocksTheCreateAccountPage_data() {
        QTest::addColumn<QByteArray>("typeLine");
        QTest::addColumn<int>("selection");
        QTest::newRow("type 2") << QByteArray("2") << 2;
        QTest::newRow("type 4") << QByteArray("4") << 4;
        QTest::newRow("no type") << QByteArray("-1") << -1;
        QTest::newRow("type beyond the list") << QByteArray("5") << -1;
    }

    void storedAccountLocksTheCreateAccountPage() {
        QFETCH(QByteArray, typeLine);
        QFETCH(int, selection);
        WizardFixture wizard;
        wizard.WriteSettings("Abc_9\r\npw1234\r\n1\r\n" + typeLine + "\r\nme@example.org\r\n");
        QVERIFY(wizard.Show());
        for (const char* button : {"but2", "but3", "but4", "but5"}) {
            QVERIFY(Enabled(wizard, button));
        }

        wizard.Click("but3");

        auto* password = wizard.Find<QLineEdit>("Edit_pass");
        QCOMPARE(wizard.Find<QLineEdit>("Edit_name")->text(), QStringLiteral("Abc_9"));
        QCOMPARE(password->text(), QStringLiteral("pw1234"));
        QCOMPARE(password->displayText(), QStringLiteral("******"));
        QCOMPARE(wizard.Find<QLineEdit>("edit_email")->text(), QStringLiteral("me@example.org"));
        QCOMPARE(wizard.Find<QComboBox>("Combo_type")->currentIndex(), selection);
        for (const char* entry : {"Edit_name", "Edit_pass", "edit_email", "Combo_type"}) {
            QVERIFY2(!Enabled(wizard, entry), entry);
        }

        wizard.Click("but4");
        QCOMPARE(wizard.VisiblePage(), 4);
        QVERIFY(wizard.Server().requests().empty());
    }

    void linksOpenTheirPages() {
        WizardFixture wizard;
        wizard.WriteSettings(StoredAccountFile());
        QVERIFY(wizard.Show());
        auto* window = wizard.Form().windowHandle();
        auto clickAt = [&](const char* name) {
            auto* control = wizard.Find<QWidget>(name);
            // Through the window, so that whatever lies on top of the point takes the click.
            QTest::mouseClick(window, Qt::LeftButton, {}, control->mapTo(&wizard.Form(), control->rect().center()));
        };

        clickAt("Label7");
        clickAt("imgskeinpostwebsite");
        wizard.Click("but2");
        clickAt("Label1");
        clickAt("Label2");  // Image3 lies over it
        wizard.Click("but3");
        clickAt("Label19");
        wizard.Click("but4");
        clickAt("Label14");
        wizard.Click("but5");
        QTest::keyClick(wizard.Find<QLineEdit>("Edit2"), Qt::Key_End);
        QTest::keyClicks(wizard.Find<QLineEdit>("Edit2"), QStringLiteral("&x"));
        clickAt("but11");

        const std::string mail = std::string("mailto:") + ravelkit::Endpoints::UpdateMailbox + "?subject=";
        const std::vector<std::string> opened = {
            WebHost + "/index.html",
            WebHost + "/",
            mail + ravelkit::Endpoints::DemoAccount + "," + ravelkit::Endpoints::DemoWindow + "," +
                ravelkit::Endpoints::DemoPassword,
            WebHost + "/" + ravelkit::Endpoints::DemoWindow + ".html",
            WebHost + "/terms.html",
            mail + "Abc_9,%20window1,%20pw1234",
            WebHost + "/bin/adminaccounts.exe?cmd=login&ui=none&account_name=Abc_9&account_password=pw1234%26x",
        };
        QStringList expected;
        for (const std::string& link : opened) {
            expected << QString::fromStdString(link);
        }
        QCOMPARE(wizard.OpenedLinks(), expected);
    }

    void pagesKeepTheirTabOrder_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("order");
        // Step 3 of a first run: a stored account would lock its fields.
        QTest::newRow("create account") << 3
                                        << QStringList{QStringLiteral("Edit_name"), QStringLiteral("Edit_pass"),
                                                       QStringLiteral("edit_email"), QStringLiteral("Combo_type"),
                                                       QStringLiteral("RichEdit1")};
        QTest::newRow("test account") << 4
                                      << QStringList{QStringLiteral("Edit3"), QStringLiteral("RichEdit3"),
                                                     QStringLiteral("RichEdit4"), QStringLiteral("RichEdit5")};
        QTest::newRow("manage account") << 5
                                        << QStringList{QStringLiteral("Edit1"), QStringLiteral("Edit2"),
                                                       QStringLiteral("RichEdit2")};
    }

    void pagesKeepTheirTabOrder() {
        QFETCH(int, step);
        QFETCH(QStringList, order);
        WizardFixture wizard;
        if (step != 3) {
            wizard.WriteSettings(StoredAccountFile());
        } else {
            wizard.WriteSettings("\r\n\r\n0\r\n0\r\n\r\n");  // opens the step buttons, no account
        }
        QVERIFY(wizard.Show());
        QApplication::setActiveWindow(&wizard.Form());
        QVERIFY(QTest::qWaitForWindowActive(&wizard.Form()));
        const QByteArray button = "but" + QByteArray::number(step);
        wizard.Click(button.constData());

        for (qsizetype i = 1; i < order.size(); ++i) {
            auto* from = wizard.Find<QWidget>(order[i - 1].toLatin1().constData());
            QWidget* to = AfterTab(from);
            QVERIFY(to != nullptr);
            QCOMPARE(to->objectName(), order[i]);
        }
    }

    // Every step change gives the focus to the new page, so that a screen reader reads it
    // at once: to the first field of a create-account page that takes input, otherwise to
    // the page's text. (A stored account opens every step button.)
    void stepChangeGivesTheFocusToTheNewPage_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("focus");
        const QByteArray unlocked = "\r\n\r\n0\r\n0\r\n\r\n";  // step buttons open, no account
        QTest::newRow("introduction") << unlocked << QByteArray("but1") << QByteArray("Memo1");
        QTest::newRow("demonstration") << unlocked << QByteArray("but2") << QByteArray("Memo2");
        QTest::newRow("create account") << unlocked << QByteArray("but3") << QByteArray("Edit_name");
        QTest::newRow("create account, locked") << StoredAccountFile() << QByteArray("but3") << QByteArray("RichEdit1");
        QTest::newRow("test account") << StoredAccountFile() << QByteArray("but4") << QByteArray("RichEdit3");
        QTest::newRow("manage account") << StoredAccountFile() << QByteArray("but5") << QByteArray("RichEdit2");
    }

    void stepChangeGivesTheFocusToTheNewPage() {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, focus);
        WizardFixture wizard;
        wizard.WriteSettings(settings);
        QVERIFY(wizard.Show());
        QApplication::setActiveWindow(&wizard.Form());
        QVERIFY(QTest::qWaitForWindowActive(&wizard.Form()));
        QCOMPARE(QApplication::focusWidget(), wizard.Find<QWidget>("Memo1"));
        wizard.Click(button == "but2" ? "but3" : "but2");
        wizard.BuildEveryPage();
        wizard.Find<QWidget>("Edit1")->setFocus();  // a field of a hidden page: nowhere

        wizard.Click(button.constData());

        QCOMPARE(QApplication::focusWidget(), wizard.Find<QWidget>(focus.constData()));
    }

    // After the page's own controls Tab goes on to the buttons on show, previous, next,
    // log in, then the open step buttons, and from the last of them back to the page.
    void tabGoesOnToTheButtonsOnShow_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("introduction, first run")
            << QByteArray() << QByteArray("but1") << QByteArray("Memo1")
            << QStringList{QStringLiteral("but8"), QStringLiteral("but1"), QStringLiteral("but2"),
                           QStringLiteral("but6"), QStringLiteral("Memo1")};
        QTest::newRow("create account, first run")
            << QByteArray("\r\n\r\n0\r\n0\r\n\r\n") << QByteArray("but3") << QByteArray("RichEdit1")
            << QStringList{QStringLiteral("but7"), QStringLiteral("but8"), QStringLiteral("but1"),
                           QStringLiteral("but2"), QStringLiteral("but3"), QStringLiteral("but4"),
                           QStringLiteral("but5"), QStringLiteral("but6"), QStringLiteral("Edit_name")};
        QTest::newRow("manage account") << StoredAccountFile() << QByteArray("but5") << QByteArray("RichEdit2")
                                        << QStringList{QStringLiteral("but7"), QStringLiteral("but11"),
                                                       QStringLiteral("but1"), QStringLiteral("but2"),
                                                       QStringLiteral("but3"), QStringLiteral("but4"),
                                                       QStringLiteral("but5"), QStringLiteral("but6"),
                                                       QStringLiteral("Edit1")};
    }

    void tabGoesOnToTheButtonsOnShow() {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, from);
        QFETCH(QStringList, order);
        WizardFixture wizard;
        if (!settings.isEmpty()) {
            wizard.WriteSettings(settings);
        }
        QVERIFY(wizard.Show());
        QApplication::setActiveWindow(&wizard.Form());
        QVERIFY(QTest::qWaitForWindowActive(&wizard.Form()));
        wizard.Click(button.constData());
        wizard.Find<QWidget>(from.constData())->setFocus(Qt::TabFocusReason);

        QStringList walked;
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }

        QCOMPARE(walked, order);
    }

    // Reached with Tab, a field has its text selected, so that typing replaces it; with
    // Alt, a key types nothing into it.
    void fieldReachedWithTabSelectsItsText() {
        WizardFixture wizard;
        wizard.WriteSettings(StoredAccountFile());
        QVERIFY(wizard.Show());
        QApplication::setActiveWindow(&wizard.Form());
        QVERIFY(QTest::qWaitForWindowActive(&wizard.Form()));
        wizard.Click("but5");
        auto* name = wizard.Find<QLineEdit>("Edit1");
        auto* password = wizard.Find<QLineEdit>("Edit2");

        name->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(name, Qt::Key_Tab);

        QCOMPARE(QApplication::focusWidget(), password);
        QTRY_COMPARE(password->selectedText(), QStringLiteral("pw1234"));
        QTest::keyClick(password, Qt::Key_Backtab);
        QTRY_COMPARE(name->selectedText(), QStringLiteral("Abc_9"));
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClick(name, Qt::Key_X, Qt::AltModifier);
        QCOMPARE(name->text(), QStringLiteral("Abc_9"));
    }

    // Space on the focused next button moves on, as a click does.
    void spaceOnTheFocusedButtonPressesIt() {
        WizardFixture wizard;
        QVERIFY(wizard.Show());
        QApplication::setActiveWindow(&wizard.Form());
        QVERIFY(QTest::qWaitForWindowActive(&wizard.Form()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), wizard.Find<QWidget>("but8"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

        QCOMPARE(wizard.VisiblePage(), 2);
        QCOMPARE(QApplication::focusWidget(), wizard.Find<QWidget>("Memo2"));
    }

    void priceColumnLinesUp() {
        WizardFixture wizard;
        QVERIFY(OpenCreateAccountPage(wizard));
        auto* prices = wizard.Find<QTextEdit>("RichEdit1");

        QList<int> columns;
        for (QTextBlock line = prices->document()->begin(); line.isValid(); line = line.next()) {
            const int lastTab = static_cast<int>(line.text().lastIndexOf(QLatin1Char('\t')));
            if (lastTab < 0) {
                continue;
            }
            QTextCursor afterTab(line);
            afterTab.setPosition(line.position() + lastTab + 1);
            columns << prices->cursorRect(afterTab).left();
        }

        QCOMPARE(columns.size(), 5);
        for (const int column : columns) {
            QCOMPARE(column, columns.front());
        }
    }

    void nameFieldsTakeFourteenTypedCharacters() {
        WizardFixture wizard;
        QVERIFY(OpenCreateAccountPage(wizard));
        auto* name = wizard.Find<QLineEdit>("Edit_name");

        QTest::keyClicks(name, QStringLiteral("abcdefghijklmnopqrst"));

        QCOMPARE(name->text(), QStringLiteral("abcdefghijklmn"));
    }
};

RAVELKIT_WINDOW_TEST_MAIN(WizardFlowTest)
#include "wizard_flow_test.moc"
