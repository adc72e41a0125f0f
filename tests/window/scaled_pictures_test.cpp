#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "RavelkitApplication.h"
#include "widgets/PictureButton.h"
#include "widgets/Pictures.h"

using ravelkit::PictureButton;

namespace {

struct Difference {
    double mean = 0;
    int worst = 0;
};

// The largest difference of any colour channel, per pixel, over two images of one size.
Difference Compare(const QImage& shown, const QImage& reference) {
    long long sum = 0;
    int worst = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            const int channel =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            sum += channel;
            worst = std::max(worst, channel);
        }
    }
    return {static_cast<double>(sum) / (shown.width() * shown.height()), worst};
}

}  // namespace

// At 125 % and 150 % display scale the double-size pictures are drawn at five eighths or
// three quarters of their size. Scaled without smoothing, every fourth pixel column or
// row of a word's strokes is dropped and the letters come out uneven; smoothly scaled,
// the picture on the screen is the double-size picture smoothly scaled down.
class ScaledPicturesTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const qreal scale = qGuiApp->devicePixelRatio();
        QVERIFY2(scale == 1.25 || scale == 1.5, "the test runs at 125 % or 150 %");
    }

    void pictureMatchesTheSmoothlyScaledOne_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"i3u", "i3d", "next", "login", "thumbnail", "background"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    void pictureMatchesTheSmoothlyScaledOne() {
        QFETCH(QString, name);
        QWidget window;
        auto* box = new PictureButton(PictureButton::Purpose::Picture, &window);
        box->setPicture(ravelkit::Pictures::Load(name));
        box->move(10, 10);
        window.resize(box->size() + QSize(20, 20));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage doubled(QStringLiteral(":/pictures/%1@2x.jpg").arg(name));
        QVERIFY(!doubled.isNull());
        const QImage reference = doubled.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB32);
        const Difference difference = Compare(shown, reference);

        // Dropped strokes differ from the reference by 100 and more where they fall.
        const QByteArray seen =
            "mean " + QByteArray::number(difference.mean) + ", worst " + QByteArray::number(difference.worst);
        QVERIFY2(difference.mean <= 1.0, seen.constData());
        QVERIFY2(difference.worst <= 16, seen.constData());
    }
};

// The scale is read when the application starts: 150 % unless the test's surroundings
// choose another.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        qputenv("QT_SCALE_FACTOR", "1.5");
    }
    ravelkit::ProgramArguments arguments(argc, argv);
    ravelkit::RavelkitApplication application(arguments);
    ScaledPicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scaled_pictures_test.moc"
