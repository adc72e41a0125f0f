/*
 * Checks PictureButton in its two purposes. As Button it sizes itself to its picture, decodes a
 * named picture lazily and keeps its look when disabled. It shows a hand only while enabled,
 * clicks on a left press released over it, and answers Space, Return and keypad Enter once reached
 * by Tab. As Picture it takes no click and no focus. FormControls builds the link and picture
 * controls, and a link's text must match, pixel for pixel, a label made from the same text, font
 * and bounds.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "WindowTestMain.h"
#include "form/FormControls.h"
#include "widgets/PictureButton.h"
#include "widgets/Pictures.h"

using ravelkit::PictureButton;
using Purpose = ravelkit::PictureButton::Purpose;

namespace {

// A window holding a field and one step button with its picture, as the wizard shows
// them, active so that it takes the keyboard.
struct ButtonOnWindow {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    PictureButton* button = new PictureButton(Purpose::Button, &window);

    ButtonOnWindow() {
        window.resize(300, 100);
        field->setGeometry(170, 10, 100, 21);
        button->setGeometry(10, 10, 149, 37);
        button->setPicture(ravelkit::Pictures::Load(QStringLiteral("i2u")));
        window.show();
        // Made active so that key events and Tab moves go to this window; Ready waits until the
        // window really is active.
        QApplication::setActiveWindow(&window);
    }

    bool Ready() { return QTest::qWaitForWindowActive(&window); }
    QImage Look() const { return button->grab().toImage(); }
};

}  // namespace

class PictureButtonTest final : public QObject {
    Q_OBJECT

private slots:
    void sizesItselfToItsPictureWhichIsShared() {
        // The sizing and decoding tests use the Picture purpose and expect the same results as
        // PictureBox does.
        PictureButton box(Purpose::Picture);
        box.resize(5, 5);
        const QPixmap picture = ravelkit::Pictures::Load(QStringLiteral("login"));

        box.setPicture(picture);

        QCOMPARE(box.size(), QSize(188, 26));
        // Equal cache keys: the button holds the very pixmap it was given, shared rather than
        // converted.
        QCOMPARE(box.picture().cacheKey(), picture.cacheKey());
    }

    void keepsItsBoundsWhenAskedTo() {
        PictureButton box(Purpose::Picture);
        box.setAutoSize(false);
        box.resize(689, 545);

        box.setPicture(ravelkit::Pictures::Load(QStringLiteral("background")));

        QCOMPARE(box.size(), QSize(689, 545));
        QCOMPARE(box.picture().size(), QSize(681, 541));
    }

    // Given by name, a picture is decoded when first asked for, once, and is the same
    // picture as one loaded outright.
    void namedPictureIsDecodedWhenAskedFor() {
        PictureButton box(Purpose::Picture);
        box.resize(5, 5);

        box.setPictureName(QStringLiteral("login"));
        QCOMPARE(box.size(), QSize(5, 5));  // nothing decoded yet
        // picture() is what decodes: the size stays 5 by 5 until this call, then becomes the
        // picture's 188 by 26.
        const qint64 decoded = box.picture().cacheKey();

        QCOMPARE(box.size(), QSize(188, 26));
        QCOMPARE(box.picture().cacheKey(), decoded);
        QCOMPARE(box.picture().toImage(), ravelkit::Pictures::Load(QStringLiteral("login")).toImage());
    }

    // A hidden box decodes nothing; shown, it has its picture and size before it paints.
    void namedPictureIsDecodedWhenShown() {
        QWidget window;
        window.resize(300, 100);
        auto* box = new PictureButton(Purpose::Picture, &window);
        box->setGeometry(10, 10, 5, 5);
        box->setPictureName(QStringLiteral("next"));
        box->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(box->size(), QSize(5, 5));

        box->show();

        QCOMPARE(box->size(), QSize(149, 37));
        // Grabbed with no call to picture() before it, so the show itself must have decoded the
        // picture and resized the box.
        QCOMPARE(box->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 ravelkit::Pictures::Load(QStringLiteral("next")).toImage().convertToFormat(QImage::Format_RGB32));
    }

    void namedPictureThatIsMissingLeavesTheBoxEmpty() {
        PictureButton box(Purpose::Picture);
        box.resize(5, 5);

        box.setPictureName(QStringLiteral("no-such-picture"));

        QVERIFY(box.picture().isNull());
        QCOMPARE(box.size(), QSize(5, 5));
    }

    void pictureGivenLaterReplacesANamedOne() {
        PictureButton box(Purpose::Picture);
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
        QCOMPARE(disabled, enabled);
    }

    void showsTheHandOnlyWhileEnabled() {
        ButtonOnWindow shown;
        // ButtonOnWindow sets no cursor, so the hand comes with the Button purpose.
        QCOMPARE(shown.button->cursor().shape(), Qt::PointingHandCursor);

        shown.button->setEnabled(false);
        QVERIFY(!shown.button->testAttribute(Qt::WA_SetCursor));  // the window's pointer shows

        shown.window.setEnabled(false);
        shown.window.setEnabled(true);
        QVERIFY(!shown.button->testAttribute(Qt::WA_SetCursor));

        shown.button->setEnabled(true);
        QCOMPARE(shown.button->cursor().shape(), Qt::PointingHandCursor);
    }

    void clicksOnlyWhenEnabledAndReleasedOnIt() {
        ButtonOnWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        QSignalSpy clicks(shown.button, &PictureButton::clicked);

        QTest::mouseClick(shown.button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);

        QTest::mouseClick(shown.button, Qt::RightButton);
        QCOMPARE(clicks.count(), 1);

        QTest::mousePress(shown.button, Qt::LeftButton, {}, QPoint(5, 5));
        // Pressed inside at 5,5 and released at 200,5, beyond the 149-pixel width, so there is no
        // click.
        QTest::mouseRelease(shown.button, Qt::LeftButton, {}, QPoint(200, 5));
        QCOMPARE(clicks.count(), 1);

        shown.button->setEnabled(false);
        QTest::mouseClick(shown.button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
    }

    // A picture to look at takes no click: the press goes to what lies beneath it.
    void pictureTakesNoClick() {
        QWidget window;
        window.resize(300, 100);
        // Builds a look-only control named Image1 at the given bounds, with the picture named i2u.
        auto* picture =
            ravelkit::FormControls::Picture(&window, "Image1", QRect(10, 10, 149, 37), QStringLiteral("i2u"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicks(picture, &PictureButton::clicked);

        QTest::mouseClick(picture, Qt::LeftButton);

        // No clicked signal and no focus policy: the picture does not take the press.
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
    }

    // Reached by Tab, not by a click: the mouse user never sees a focus mark, the keyboard
    // user sees one over the picture, and Space or Return presses the button.
    void focusMarkAndKeysOnlyFromTheKeyboard() {
        ButtonOnWindow shown;
        QVERIFY(shown.Ready());
        QSignalSpy clicks(shown.button, &PictureButton::clicked);
        // Focus starts in the field, so the click below shows whether a mouse press moves it.
        shown.field->setFocus();
        const QImage plain = shown.Look();

        QTest::mouseClick(shown.button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // A click leaves focus where it was and draws no focus mark.
        QCOMPARE(QApplication::focusWidget(), shown.field);
        QCOMPARE(shown.Look(), plain);

        // With only the field and the button taking focus, Backtab from the field lands on the
        // button.
        QTest::keyClick(shown.field, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), shown.button);
        // Reached from the keyboard, the button draws a focus mark, so its grab differs from the
        // plain one.
        QVERIFY(shown.Look() != plain);

        QTest::keyClick(shown.button, Qt::Key_Space);
        QCOMPARE(clicks.count(), 2);
        QTest::keyClick(shown.button, Qt::Key_Return);
        QCOMPARE(clicks.count(), 3);
        // The keypad's Enter comes as Key_Enter with KeypadModifier and also clicks; a letter key
        // does not.
        QTest::keyClick(shown.button, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicks.count(), 4);
        QTest::keyClick(shown.button, Qt::Key_A);
        QCOMPARE(clicks.count(), 4);

        shown.button->setEnabled(false);  // a locked button is passed over
        shown.field->setFocus();
        // The disabled button is skipped, and with no other control taking focus, Tab comes back
        // to the field.
        QTest::keyClick(shown.field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shown.field);
    }

    // A link's text looks exactly as a label of the same text, font and place does.
    void linkTextLooksLikeALabel_data() {
        QTest::addColumn<bool>("fixedBounds");
        QTest::newRow("sized to its text") << false;
        QTest::newRow("fixed bounds, top-left") << true;
    }

    void linkTextLooksLikeALabel() {
        QFETCH(bool, fixedBounds);
        using namespace ravelkit::FormControls;
        QWidget window;
        window.resize(460, 80);
        // Black text on a white window, so the link and the label are drawn in the same fixed
        // colours.
        window.setPalette(QPalette(Qt::black, Qt::white));
        const QString text = QStringLiteral("(Click here to pop up your e-mail client)");
        const QFont font = Arial(13, true);
        // The label sits at these bounds and the link 30 pixels above, so the two do not overlap
        // when grabbed.
        const QRect bounds(8, 40, 392, 14);
        // Label and Link size themselves from the text at a point; FixedLabel and FixedLink keep
        // the given rectangle.
        QLabel* label = fixedBounds ? FixedLabel(&window, "label", bounds, text, font)
                                    : Label(&window, "label", bounds.topLeft(), text, font);
        PictureButton* link = fixedBounds ? FixedLink(&window, "link", bounds.translated(0, -30), text, font)
                                          : Link(&window, "link", bounds.topLeft() - QPoint(0, 30), text, font);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(link->size(), label->size());
        // Same size and identical grabbed pixels: the link draws its text as the label does.
        QCOMPARE(link->grab().toImage(), label->grab().toImage());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->focusPolicy(), Qt::NoFocus);  // the pages keep their tab order
    }
};

RAVELKIT_WINDOW_TEST_MAIN(PictureButtonTest)
#include "picture_button_test.moc"
