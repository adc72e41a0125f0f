#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "BoxAnswerer.h"
#include "TemporaryFolder.h"
#include "WindowTestMain.h"
#include "WizardFixture.h"
#include "placement/Centring.h"
#include "settings/NativePaths.h"
#include "settings/SettingsLocation.h"
#include "widgets/PictureButton.h"

using ravelkit::PictureButton;
using ravelkit::testing::BoxAnswerer;
using ravelkit::testing::WizardFixture;

namespace {

const QByteArray DefaultSettings = "\r\n\r\n0\r\n-1\r\n\r\n";

// Counts the close events that reach the window.
class CloseCounter final : public QObject {
public:
    int closes = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            ++closes;
        }
        return false;
    }
};

// Runs the application's message loop until the program ends it, or gives up after a
// while with status -1; `start` runs once the loop is running.
int RunLoop(const std::function<void()>& start) {
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    giveUp.start(20000);
    QTimer::singleShot(0, start);
    return QCoreApplication::exec();
}

}  // namespace

class StartupTest final : public QObject {
    Q_OBJECT

private slots:
    void windowAtCreationHasItsDesignState() {
        WizardFixture wizard;
        auto& form = wizard.Form();

        QCOMPARE(form.objectName(), QStringLiteral("Form1"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Ravelkit"));
        QCOMPARE(form.pos(), QPoint(34, 88));     // of the frame
        QCOMPARE(form.size(), QSize(1085, 782));  // of the client area
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(form.windowIcon().availableSizes().contains(QSize(16, 16)));
        QVERIFY(QGuiApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
        for (int step = 1; step <= 6; ++step) {
            const QByteArray name = "but" + QByteArray::number(step);
            auto* button = wizard.Find<PictureButton>(name.constData());
            QVERIFY(button->picture().isNull());
            QCOMPARE(button->isEnabled(), step == 1 || step == 6);
        }
    }

    // Where "MS Sans Serif" and "Arial" are not installed (Linux), the texts are drawn in
    // the installed face of the same metrics, Liberation Sans, not in whatever sans serif
    // fontconfig's fallback search would offer.
    void textsAreDrawnInTheInstalledFaceOfTheDescribedFonts() {
        const QStringList installed = QFontDatabase::families();
        if (installed.contains(QStringLiteral("MS Sans Serif")) || installed.contains(QStringLiteral("Arial")) ||
            !installed.contains(QStringLiteral("Liberation Sans"))) {
            QSKIP("the described fonts are installed here, or Liberation Sans is not");
        }
        WizardFixture wizard;
        wizard.BuildEveryPage();  // the entry and the text box lie on the create-account page
        auto& form = wizard.Form();
        const auto drawnIn = [](const QWidget& control) { return QFontInfo(control.font()).family(); };
        QCOMPARE(drawnIn(form), QStringLiteral("Liberation Sans"));  // the window's own font, MS Sans Serif
        // An entry (MS Sans Serif, bold), a link (Arial, underlined), a text box (Arial).
        for (const char* name : {"Edit_name", "Label7", "RichEdit1"}) {
            const QString family = drawnIn(*wizard.Find<QWidget>(name));
            QVERIFY2(family == QStringLiteral("Liberation Sans"),
                     qPrintable(QStringLiteral("%1 is drawn in %2").arg(QLatin1String(name), family)));
        }
    }

    // The per-user folder is named after the application, as the packages and the README
    // say: ~/.config/Ravelkit, wherever the configuration folder lies.
    void perUserSettingsFolderIsNamedAfterTheApplication() {
        const ravelkit::testing::TemporaryFolder config("ravelkit-config");
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path().native()));
        const QString folder = ravelkit::ToQString(ravelkit::PerUserSettingsFolder());
        qputenv("XDG_CONFIG_HOME", previous);
        QCOMPARE(folder, ravelkit::ToQString(config.Path() / "Ravelkit"));
    }

    void firstShowLoadsCentresAndEntersStepOne() {
        WizardFixture wizard;
        QVERIFY(wizard.Show());
        auto& form = wizard.Form();

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const auto place = ravelkit::CentreOnScreen(screen.width(), screen.height(), 706, 586);
        QCOMPARE(form.frameGeometry(), QRect(place.left, place.top, 706, 586));
        QCOMPARE(wizard.Find<QWidget>("Image1")->pos(), QPoint(8, 8));
        for (const char* page : {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5"}) {
            QCOMPARE(wizard.Find<QWidget>(page)->pos(), QPoint(208, 128));
        }
        QCOMPARE(wizard.VisiblePage(), 1);
        QCOMPARE(wizard.CurrentPictureStep(), 1);
        QCOMPARE(form.Wizard().Steps().CurrentStep(), 1);
        QVERIFY(!wizard.SettingsExist());  // loading writes nothing
    }

    // The window is made with the introduction's controls alone; the other pages are built
    // once the first frame has been painted, hidden, and entering one shows it with the
    // focus on its text.
    void pagesTwoToFiveAreBuiltAfterTheFirstFrame() {
        WizardFixture wizard;
        QVERIFY(wizard.Find<QWidget>("Memo1") != nullptr);
        for (const char* control : {"Memo2", "Edit_name", "Edit3", "Edit1", "but11"}) {
            QVERIFY2(wizard.Find<QWidget>(control) == nullptr, control);
        }

        QVERIFY(wizard.Show());
        QTRY_VERIFY(wizard.Find<QWidget>("but11") != nullptr);
        for (const char* control : {"Memo2", "Edit_name", "Edit3", "Edit1"}) {
            QVERIFY2(wizard.Find<QWidget>(control) != nullptr, control);
            QVERIFY2(!wizard.Find<QWidget>(control)->isVisible(), control);
        }

        QApplication::setActiveWindow(&wizard.Form());
        QVERIFY(QTest::qWaitForWindowActive(&wizard.Form()));
        wizard.Click("but8");
        auto* text = wizard.Find<QWidget>("Memo2");
        QVERIFY(text->isVisible());
        QCOMPARE(QApplication::focusWidget(), text);
        QCOMPARE(text->accessibleName(), QStringLiteral("demonstration: send an e-mail"));
        QCOMPARE(wizard.Form().findChildren<QWidget*>(QStringLiteral("Memo2")).size(), 1);
    }

    void aFailedLoadShowsItsErrorBeforeTheWindowAndLeavesItAsDesigned() {
        WizardFixture wizard;
        wizard.WriteSettings("Abc_9\r\nsecret\r\n1\r\nabc\r\nme@example.org\r\n");
        auto& form = wizard.Form();
        bool windowOnScreenDuringBox = true;
        BoxAnswerer answerer([&](const BoxAnswerer::Box&) {
            windowOnScreenDuringBox = form.windowHandle() != nullptr && form.windowHandle()->isVisible();
        });

        QVERIFY(wizard.Show());

        QCOMPARE(answerer.boxes().size(), 1u);
        const auto& box = answerer.boxes().front();
        QCOMPARE(box.text, QStringLiteral("'abc' is not a valid integer value."));
        QCOMPARE(box.title, QStringLiteral("Ravelkit"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY(!windowOnScreenDuringBox);

        QCOMPARE(form.pos(), QPoint(34, 88));
        QCOMPARE(form.size(), QSize(1085, 782));
        QCOMPARE(wizard.Find<QWidget>("Image1")->pos(), QPoint(640, 520));
        QCOMPARE(wizard.Find<QWidget>("Panel3")->pos(), QPoint(608, 16));
        QCOMPARE(wizard.VisiblePage(), 0);
        QCOMPARE(wizard.CurrentPictureStep(), 0);
        QVERIFY(wizard.Find<PictureButton>("but1")->picture().isNull());
        QCOMPARE(form.Wizard().Steps().CurrentStep(), 0);
        for (const char* locked : {"but2", "but3", "but4", "but5"}) {
            QVERIFY(!wizard.Find<QWidget>(locked)->isEnabled());
        }

        wizard.Click("but1");  // the step buttons still work
        QCOMPARE(wizard.VisiblePage(), 1);
    }

    void closingSavesTheSettings_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("on step 1 of a first run") << 1;
        QTest::newRow("on step 3") << 3;
    }

    void closingSavesTheSettings() {
        QFETCH(int, step);
        WizardFixture wizard;
        QVERIFY(wizard.Show());
        for (int next = 2; next <= step; ++next) {
            wizard.Click("but8");
        }

        QVERIFY(wizard.Form().close());

        QVERIFY(!wizard.Form().isVisible());
        QCOMPARE(wizard.ReadSettings(), DefaultSettings);
    }

    // With nothing to keep (no account created in this run), a folder that cannot take the
    // file does not hold the user: the error box, then the window closes.
    void aFailedSaveOnCloseShowsTheErrorAndCloses() {
        WizardFixture wizard(WizardFixture::SettingsFolder::NotMade);
        QVERIFY(wizard.Show());
        BoxAnswerer answerer;

        QVERIFY(wizard.Form().close());

        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Cannot create file %1.").arg(wizard.SettingsPath())});
        QCOMPARE(answerer.boxes().front().icon, QMessageBox::Critical);
        QVERIFY(!wizard.Form().isVisible());
    }

    void theExitStepSavesOnceAndEndsWithoutClosingTheWindow() {
        WizardFixture wizard;
        QVERIFY(wizard.Show());
        CloseCounter counter;
        wizard.Form().installEventFilter(&counter);

        const int status = RunLoop([&] { wizard.Click("but6"); });

        QCOMPARE(status, 0);
        QCOMPARE(counter.closes, 0);  // FormClose did not run: one save, the exit step's
        QCOMPARE(wizard.ReadSettings(), DefaultSettings);
        QCOMPARE(wizard.CurrentPictureStep(), 6);
    }

    void aFailedSaveOnTheExitStepShowsTheErrorAndEnds() {
        WizardFixture wizard(WizardFixture::SettingsFolder::NotMade);
        QVERIFY(wizard.Show());
        BoxAnswerer answerer;

        const int status = RunLoop([&] {
            wizard.Click("but6");
            QTimer::singleShot(0, [] { QCoreApplication::exit(7); });  // reached only if the exit step did not end it
        });

        QCOMPARE(status, 0);
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Cannot create file %1.").arg(wizard.SettingsPath())});
        QCOMPARE(wizard.CurrentPictureStep(), 6);
    }
};

RAVELKIT_WINDOW_TEST_MAIN(StartupTest)
#include "startup_test.moc"
