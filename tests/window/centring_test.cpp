/*
 * Checks CentreOnScreen against a table of screen sizes, each row giving the left and top it must
 * return for the wizard's outer size. The rows fit an outer size of 706 by 586: for example, 1024
 * minus 706 leaves 318, and half of that is 159.
 */
#include <QTest>

#include "placement/Centring.h"
#include "placement/WindowLayout.h"

using ravelkit::CentreOnScreen;
using ravelkit::WindowLayout::OuterSize;

// Where the wizard's window, frame and caption included, lies on screens of various
// sizes; halves go to the even neighbour.
class CentringTest final : public QObject {
    Q_OBJECT

private slots:
    void centresTheWindow_data() {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");

        QTest::newRow("1024 x 768") << 1024 << 768 << 159 << 91;
        QTest::newRow("800 x 600") << 800 << 600 << 47 << 7;
        // A 1023-wide screen leaves 317 spare, and half of that, 158.5, goes to the even neighbour
        // 158. A 1025-wide screen leaves 319, so 159.5 goes up to 160.
        QTest::newRow("1023 wide, half down to even") << 1023 << 768 << 158 << 91;
        QTest::newRow("1025 wide, half up to even") << 1025 << 768 << 160 << 91;
        QTest::newRow("767 high, half up to even") << 1024 << 767 << 159 << 90;
        QTest::newRow("769 high, half down to even") << 1024 << 769 << 159 << 92;
        QTest::newRow("screen as large as the window") << OuterSize.width() << OuterSize.height() << 0 << 0;
        QTest::newRow("one pixel short, half to zero") << OuterSize.width() - 1 << OuterSize.height() - 1 << 0 << 0;
        // A screen smaller than the window gives negative offsets: three pixels short is -1.5,
        // rounded to -2.
        QTest::newRow("three pixels short, half to even")
            << OuterSize.width() - 3 << OuterSize.height() - 3 << -2 << -2;
        QTest::newRow("1920 x 1080") << 1920 << 1080 << 607 << 247;
    }

    void centresTheWindow() {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(int, left);
        QFETCH(int, top);

        const auto place = CentreOnScreen(screenWidth, screenHeight, OuterSize.width(), OuterSize.height());

        QCOMPARE(place.left, left);
        QCOMPARE(place.top, top);
    }
};

QTEST_APPLESS_MAIN(CentringTest)
#include "centring_test.moc"
