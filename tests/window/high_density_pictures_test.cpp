#include <QGuiApplication>
#include <QTest>

#include "RavelkitApplication.h"
#include "WizardFixture.h"
#include "widgets/PictureButton.h"
#include "widgets/Pictures.h"

using ravelkit::PictureButton;
using ravelkit::testing::WizardFixture;

// On a screen of twice the density, as QT_SCALE_FACTOR=2 makes every screen, the
// window's pictures are their double-size versions, drawn at their usual size.
class HighDensityPicturesTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(qGuiApp->devicePixelRatio(), 2.0); }

    void picturesAreTheDoubleSizeOnes() {
        const QPixmap background = ravelkit::Pictures::Load(QStringLiteral("background"));

        QCOMPARE(background.devicePixelRatio(), 2.0);
        QCOMPARE(background.size(), QSize(1362, 1082));
        QCOMPARE(background.deviceIndependentSize().toSize(), QSize(681, 541));
    }

    void windowShowsTheDoubleSizePictures() {
        WizardFixture wizard;
        QVERIFY(wizard.Show());

        for (const char* name : {"Image1", "but1", "but2", "but6", "but8", "imgskeinpostwebsite"}) {
            auto* box = wizard.Find<PictureButton>(name);
            QVERIFY2(box->picture().devicePixelRatio() == 2.0, name);
        }
        QCOMPARE(wizard.Find<PictureButton>("but1")->size(), QSize(149, 37));
        QCOMPARE(wizard.Find<PictureButton>("imgskeinpostwebsite")->size(), QSize(60, 60));
    }
};

// The scale is read when the application starts, so it is set before.
int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    ravelkit::ProgramArguments arguments(argc, argv);
    ravelkit::RavelkitApplication application(arguments);
    HighDensityPicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "high_density_pictures_test.moc"
