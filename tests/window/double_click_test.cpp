#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

#include "WindowTestMain.h"
#include "form/FormControls.h"
#include "widgets/PictureButton.h"
#include "widgets/Pictures.h"

using ravelkit::PictureButton;

namespace {

using MakeControl = std::function<PictureButton*(QWidget& window)>;

PictureButton* MakePictureButton(QWidget& window) {
    auto* button = new PictureButton(PictureButton::Purpose::Button, &window);
    button->setPicture(ravelkit::Pictures::Load(QStringLiteral("next")));
    button->move(20, 20);
    return button;
}

PictureButton* MakeLinkText(QWidget& window) {
    return ravelkit::FormControls::Link(&window, "Label1", {20, 20},
                                        QStringLiteral("(Click here to pop up your e-mail client)"),
                                        ravelkit::FormControls::Arial(13, true));
}

// A control on a window of its own, shown, with a count of its clicks. The mouse goes
// through the window as the platform's events do, so that Qt itself makes the
// double-click out of two presses close together.
struct ControlOnWindow {
    QWidget window;
    PictureButton* control;
    std::unique_ptr<QSignalSpy> clicks;

    explicit ControlOnWindow(const MakeControl& make) : control(make(window)) {
        window.resize(400, 100);
        window.show();
        clicks = std::make_unique<QSignalSpy>(control, &PictureButton::clicked);
    }

    QWindow* Handle() const { return window.windowHandle(); }
    QPoint Centre() const { return control->geometry().center(); }
};

}  // namespace

Q_DECLARE_METATYPE(MakeControl)

// On a picture button and on a link text alike, a double-click is one click.
class DoubleClickTest final : public QObject {
    Q_OBJECT

private slots:
    void controls_data() {
        QTest::addColumn<MakeControl>("make");
        QTest::newRow("picture button") << MakeControl(MakePictureButton);
        QTest::newRow("link text") << MakeControl(MakeLinkText);
    }

    void doubleClickIsOneClick_data() { controls_data(); }
    void doubleClickIsOneClick() {
        QFETCH(MakeControl, make);
        ControlOnWindow shown(make);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));

        QTest::mouseDClick(shown.Handle(), Qt::LeftButton, {}, shown.Centre());

        QCOMPARE(shown.clicks->count(), 1);
    }

    // Clicks further apart than a double-click are clicks each; a click after a
    // double-click is one more.
    void separateClicksCountEach_data() { controls_data(); }
    void separateClicksCountEach() {
        QFETCH(MakeControl, make);
        ControlOnWindow shown(make);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));

        QTest::mouseClick(shown.Handle(), Qt::LeftButton, {}, shown.Centre());
        QTest::mouseClick(shown.Handle(), Qt::LeftButton, {}, shown.Centre());
        QCOMPARE(shown.clicks->count(), 2);

        QTest::mouseDClick(shown.Handle(), Qt::LeftButton, {}, shown.Centre());
        QTest::mouseClick(shown.Handle(), Qt::LeftButton, {}, shown.Centre());
        QCOMPARE(shown.clicks->count(), 4);
    }

    // The widget's own events, in the order Qt gives them for a double-click: press,
    // release, double-click, release.
    void doubleClickEventStartsNoClick_data() { controls_data(); }
    void doubleClickEventStartsNoClick() {
        QFETCH(MakeControl, make);
        ControlOnWindow shown(make);

        QTest::mouseClick(shown.control, Qt::LeftButton);
        QTest::mouseDClick(shown.control, Qt::LeftButton);
        QTest::mouseRelease(shown.control, Qt::LeftButton);

        QCOMPARE(shown.clicks->count(), 1);
    }
};

RAVELKIT_WINDOW_TEST_MAIN(DoubleClickTest)
#include "double_click_test.moc"
