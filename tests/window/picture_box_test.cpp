/*
 * Checks PictureBox as a picture holder and as a button. It takes a pixmap at once, or a name that
 * is decoded later, on the first call to picture() or on being shown. It resizes itself to the
 * picture unless auto-size is off. ButtonOnWindow gives the look, cursor and click tests a shown
 * window holding one button, with a picture and a hand cursor for while it is enabled.
 */
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "PictureBox.h"
#include "Pictures.h"
#include "WindowTestMain.h"

using ravelkit::PictureBox;

namespace {

// A window holding one step button with its picture, as the wizard shows it.
struct ButtonOnWindow {
    QWidget window;
    // Parented to window, so the window deletes it.
    PictureBox* button = new PictureBox(&window);

    ButtonOnWindow() {
        window.resize(300, 100);
        button->setGeometry(10, 10, 149, 37);
        button->setPicture(ravelkit::Pictures::Load(QStringLiteral("i2u")));
        button->setEnabledCursor(Qt::PointingHandCursor);
        window.show();
    }
};

}  // namespace

class PictureBoxTest final : public QObject {
    Q_OBJECT

private slots:
    void sizesItselfToItsPictureWhichIsShared() {
        PictureBox box;
        // Starts at a size the picture cannot have, so the resize done by setPicture shows.
        box.resize(5, 5);
        const QPixmap picture = ravelkit::Pictures::Load(QStringLiteral("login"));

        box.setPicture(picture);

        QCOMPARE(box.size(), QSize(188, 26));
        // Equal cache keys mean the box holds the same pixmap data, not a converted copy.
        QCOMPARE(box.picture().cacheKey(), picture.cacheKey());
    }

    void keepsItsBoundsWhenAskedTo() {
        PictureBox box;
        box.setAutoSize(false);
        box.resize(689, 545);

        box.setPicture(ravelkit::Pictures::Load(QStringLiteral("background")));

        QCOMPARE(box.size(), QSize(689, 545));
        // The picture keeps its own 681 by 541 inside the larger fixed bounds.
        QCOMPARE(box.picture().size(), QSize(681, 541));
    }

    // Given by name, a picture is decoded when first asked for, once, and is the same
    // picture as one loaded outright.
    void namedPictureIsDecodedWhenAskedFor() {
        PictureBox box;
        box.resize(5, 5);

        box.setPictureName(QStringLiteral("login"));
        QCOMPARE(box.size(), QSize(5, 5));  // nothing decoded yet
        // The first picture() call decodes and resizes the box. The second returns the same pixmap
        // rather than decoding again.
        const qint64 decoded = box.picture().cacheKey();

        QCOMPARE(box.size(), QSize(188, 26));
        QCOMPARE(box.picture().cacheKey(), decoded);
        QCOMPARE(box.picture().toImage(), ravelkit::Pictures::Load(QStringLiteral("login")).toImage());
    }

    // A hidden box decodes nothing; shown, it has its picture and size before it paints.
    void namedPictureIsDecodedWhenShown() {
        QWidget window;
        window.resize(300, 100);
        auto* box = new PictureBox(&window);
        box->setGeometry(10, 10, 5, 5);
        box->setPictureName(QStringLiteral("next"));
        // Hidden before the window shows, so showing the window does not show the box.
        box->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(box->size(), QSize(5, 5));

        box->show();

        QCOMPARE(box->size(), QSize(149, 37));
        // Both sides are converted to RGB32, so only the pixels are compared, not the image
        // formats.
        QCOMPARE(box->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 ravelkit::Pictures::Load(QStringLiteral("next")).toImage().convertToFormat(QImage::Format_RGB32));
    }

    void namedPictureThatIsMissingLeavesTheBoxEmpty() {
        PictureBox box;
        box.resize(5, 5);

        box.setPictureName(QStringLiteral("no-such-picture"));

        QVERIFY(box.picture().isNull());
        // An unknown name yields a null picture, and the box keeps its size.
        QCOMPARE(box.size(), QSize(5, 5));
    }

    void pictureGivenLaterReplacesANamedOne() {
        PictureBox box;
        box.setPictureName(QStringLiteral("login"));
        const QPixmap thumbnail = ravelkit::Pictures::Load(QStringLiteral("thumbnail"));

        box.setPicture(thumbnail);

        QCOMPARE(box.picture().cacheKey(), thumbnail.cacheKey());
        QCOMPARE(box.size(), QSize(60, 60));
    }

    void looksTheSameWhenDisabled() {
        ButtonOnWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        const QImage enabled = shown.button->grab().toImage();

        shown.button->setEnabled(false);
        const QImage disabled = shown.button->grab().toImage();

        QVERIFY(!enabled.isNull());
        // Disabling changes no pixel: there is no greyed-out look.
        QCOMPARE(disabled, enabled);
    }

    void showsTheHandOnlyWhileEnabled() {
        ButtonOnWindow shown;
        QCOMPARE(shown.button->cursor().shape(), Qt::PointingHandCursor);

        shown.button->setEnabled(false);
        // With WA_SetCursor cleared the box has no cursor of its own, so the window's shows
        // through.
        QVERIFY(!shown.button->testAttribute(Qt::WA_SetCursor));  // the window's pointer shows

        // Disabling and enabling the parent must not bring back the hand while the box itself
        // stays disabled.
        shown.window.setEnabled(false);
        shown.window.setEnabled(true);
        QVERIFY(!shown.button->testAttribute(Qt::WA_SetCursor));

        shown.button->setEnabled(true);
        QCOMPARE(shown.button->cursor().shape(), Qt::PointingHandCursor);
    }

    void clicksOnlyWhenEnabledAndReleasedOnIt() {
        ButtonOnWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        QSignalSpy clicks(shown.button, &PictureBox::clicked);

        QTest::mouseClick(shown.button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);

        QTest::mouseClick(shown.button, Qt::RightButton);
        QCOMPARE(clicks.count(), 1);

        QTest::mousePress(shown.button, Qt::LeftButton, {}, QPoint(5, 5));
        // Released at x 200, past the 149-pixel width, so the press ends off the box and makes no
        // click.
        QTest::mouseRelease(shown.button, Qt::LeftButton, {}, QPoint(200, 5));
        QCOMPARE(clicks.count(), 1);

        shown.button->setEnabled(false);
        QTest::mouseClick(shown.button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
    }
};

RAVELKIT_WINDOW_TEST_MAIN(PictureBoxTest)
#include "picture_box_test.moc"
