#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "BoxAnswerer.h"
#include "TemporaryFolder.h"
#include "WindowTestMain.h"
#include "WizardFixture.h"
#include "placement/WindowLayout.h"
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

// Whether a span (the window's along one axis) lies centred in an area: as much room
// before it as after it, or one pixel more on one side where the room left is odd.
bool IsCentred(int start, int length, int areaStart, int areaLength) {
    const int before = start - areaStart;
    const int after = areaStart + areaLength - (start + length);
    return qAbs(before - after) == qAbs((before + after) % 2);
}

// The white inside of the area that a picture frames around `inside` (a point of the
// picture, in its device-independent pixels): as far as the picture stays white from
// there to the left, up, to the right and down. Nothing but `inside` where that is not
// white.
QRect FramedAreaAround(const QPixmap& picture, QPoint inside) {
    const QImage image = picture.toImage().scaled(picture.deviceIndependentSize().toSize());
    const auto white = [&image](QPoint point) {
        return image.rect().contains(point) && qGray(image.pixel(point)) >= 230;
    };
    const auto reach = [&white, inside](QPoint step) {
        QPoint point = inside;
        while (white(point) && white(point + step)) {
            point += step;
        }
        return point;
    };
    return {QPoint(reach({-1, 0}).x(), reach({0, -1}).y()), QPoint(reach({1, 0}).x(), reach({0, 1}).y())};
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

        // The outer frame, caption included, has the window's outer size, centred on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect outer = form.frameGeometry();
        QCOMPARE(outer.size(), ravelkit::WindowLayout::OuterSize);
        QVERIFY2(IsCentred(outer.left(), outer.width(), screen.left(), screen.width()) &&
                     IsCentred(outer.top(), outer.height(), screen.top(), screen.height()),
                 qPrintable(QStringLiteral("frame at %1,%2 on a %3 x %4 screen")
                                .arg(outer.left())
                                .arg(outer.top())
                                .arg(screen.width())
                                .arg(screen.height())));
        // The background lies whole in the client area, and every page in the page area the
        // background draws, as far in from its left, top and right edges.
        auto* background = wizard.Find<PictureButton>("Image1");
        const QRect picture(background->pos(), background->picture().deviceIndependentSize().toSize());
        QVERIFY(form.rect().contains(picture));
        for (const char* page : {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5"}) {
            const QRect onPicture = wizard.Find<QWidget>(page)->geometry().translated(-picture.topLeft());
            const QRect area = FramedAreaAround(background->picture(), onPicture.center());
            QVERIFY2(area.contains(onPicture), page);
            const int inset = onPicture.left() - area.left();
            QVERIFY2(onPicture.top() - area.top() == inset && area.right() - onPicture.right() == inset, page);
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
        const QPoint designedPlace = form.pos();  // of the frame
        const QSize designedSize = form.size();   // of the client area
        const QPoint backgroundDesigned = wizard.Find<QWidget>("Image1")->pos();
        const QPoint pageDesigned = wizard.Find<QWidget>("Panel3")->pos();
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

        QCOMPARE(form.pos(), designedPlace);
        QCOMPARE(form.size(), designedSize);
        QCOMPARE(wizard.Find<QWidget>("Image1")->pos(), backgroundDesigned);
        QCOMPARE(wizard.Find<QWidget>("Panel3")->pos(), pageDesigned);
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
