#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "TypingLimitedEdit.h"
#include "WindowTestMain.h"

using ravelkit::TypingLimitedEdit;

namespace {

constexpr int Limit = 14;

QString Repeated(char c, int count) {
    return QString(count, QLatin1Char(c));
}

}  // namespace

class TypingLimitedEditTest final : public QObject {
    Q_OBJECT

private slots:
    void typingStopsAtTheLimit() {
        TypingLimitedEdit edit(Limit);

        QTest::keyClicks(&edit, QStringLiteral("abcdefghijklmnopqrst"));

        QCOMPARE(edit.text(), QStringLiteral("abcdefghijklmn"));
    }

    void textSetByTheProgramIsShownWholeFromItsStart() {
        TypingLimitedEdit edit(Limit);
        const QString snippet = QStringLiteral("<script src=\"http://x/A/b/Abc_9/window1/window1.js\"></script>");

        edit.setText(snippet);

        QCOMPARE(edit.text(), snippet);
        QCOMPARE(edit.cursorPosition(), 0);
    }

    void typingAddsNothingToALongerTextButMayShortenIt() {
        TypingLimitedEdit edit(Limit);
        edit.setText(Repeated('x', 30));

        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClicks(&edit, QStringLiteral("yz"));
        QCOMPARE(edit.text(), Repeated('x', 30));

        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), Repeated('x', 29));
        QTest::keyClicks(&edit, QStringLiteral("y"));
        QCOMPARE(edit.text(), Repeated('x', 29));
    }

    void pasteIsCutToWhatFits() {
        TypingLimitedEdit edit(Limit);
        QTest::keyClicks(&edit, QStringLiteral("abcdefghij"));
        QTest::keyClick(&edit, Qt::Key_Home);
        QApplication::clipboard()->setText(QStringLiteral("123456789"));

        edit.paste();

        QCOMPARE(edit.text(), QStringLiteral("1234abcdefghij"));
        QCOMPARE(edit.cursorPosition(), 4);
    }

    void typingInTheMiddleStopsAtTheLimit() {
        TypingLimitedEdit edit(Limit);
        QTest::keyClicks(&edit, QStringLiteral("abcdefghijklm"));
        QTest::keyClick(&edit, Qt::Key_Home);

        QTest::keyClicks(&edit, QStringLiteral("XYZ"));

        QCOMPARE(edit.text(), QStringLiteral("Xabcdefghijklm"));
    }
};

RAVELKIT_WINDOW_TEST_MAIN(TypingLimitedEditTest)
#include "typing_limited_edit_test.moc"
